/*
 * Exercises the UI root, its elements, windows and buttons against a live scene, with each test
 * building its own ShellScene. Objects are added first, then either Reload() refreshes the root's
 * element list or the test sets the root's window fields directly. Taps are scripted through
 * Script() and take effect as RunFrames() advances the engine, so the checks follow the frames.
 * Layer names, text resources and the default tween manager are reached through static calls
 * rather than through the scene, so they are not tied to one test's ShellScene.
 */
#include "ShellTestScene.h"

#include "engine/scene/Layers.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/OrbitButton.h"
#include "ui/OrbitImage.h"
#include "ui/OrbitUIElement.h"
#include "ui/OrbitWindow.h"
#include "ui/TextResources.h"
#include "ui/UIBuildFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using shell_test::ShellScene;
using namespace OrbitUI;

namespace {

// Builds a rect object without adding an image and puts a T on it, under the UI object when parent
// is null. The id is set after the component is added and no reload happens here, so tests that
// look elements up by id call Reload() afterwards.
template <class T>
T* AddElement(ShellScene& s, const std::string& name, std::string id,
              engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = s.Scene().CreateRectObject(name, parent ? parent : s.uiObject);
    T* element = o->AddComponent<T>();
    element->id = std::move(id);
    return element;
}

/// A window with a button inside it that closes it, as the level-end windows are wired.
struct WindowWithButton {
    // The listener captures this, so the struct has to stay at the same address for as long as the
    // button can be clicked. Tests declare it after the scene and do not copy it.
    explicit WindowWithButton(ShellScene& s) {
        engine::SceneObject* w = s.AddBox("success", 0, 0, 1080, 1920);
        window = w->AddComponent<SuccessWindow>();
        engine::SceneObject* b = s.AddBox("ok", 400, 300, 280, 120, w);
        b->AddComponent<PressButton>();
        orbitButton = b->AddComponent<OrbitButton>();
        // Must run before the next line reads the button field, because this call is what fills
        // the link from the object's own components.
        orbitButton->SetButtonLink();
        window->button = orbitButton->button;
        window->button->OnClick().AddListener([this] {
            ++clicks;
            window->Close();
        });
    }
    SuccessWindow* window = nullptr;
    OrbitButton* orbitButton = nullptr;
    int clicks = 0;
};

} // namespace

TEST(GameUITest, ElementsFoundByIdAndReloadedWhenOneIsGone) {
    ShellScene s;
    auto* first = s.AddBox("a", 0, 0, 10, 10)->AddComponent<OrbitUIElement>();
    first->id = "goal";
    auto* hidden = AddElement<OrbitUIElement>(s, "b", "board");
    hidden->GetObject().SetActive(false);
    // Shares the id "goal" with the first element and is itself active, but sits under an inactive
    // parent. The count of three below therefore shows that Reload() also collects elements hidden
    // by themselves or by an ancestor.
    auto* second = AddElement<OrbitUIElement>(s, "c", "goal", &hidden->GetObject());
    s.ui->Reload();

    EXPECT_EQ(s.ui->allOrbitElements.size(), 3u);
    EXPECT_EQ(s.ui->GetElement("board"), hidden);
    EXPECT_EQ(s.ui->GetElement("nothing"), nullptr);
    EXPECT_EQ(s.ui->GetElement("goal"), first);
    EXPECT_NE(first->rectTransform, nullptr);
    EXPECT_NE(first->uiImage, nullptr) << "the object's own image is the element's image";

    first->Destroy();
    // No Reload() is called after the destroy. The lookup has to notice the dead entry and refresh
    // the list itself, which is why the size is checked after it: three elements become two.
    EXPECT_EQ(s.ui->GetElement("goal"), second);
    EXPECT_EQ(s.ui->allOrbitElements.size(), 2u);
}

TEST(GameUITest, ImageOfAnImageHolderComesFirst) {
    ShellScene s;
    engine::SceneObject* o = s.AddBox("icon", 0, 0, 10, 10);
    auto* element = o->AddComponent<OrbitUIElement>();
    engine::SceneObject* child = s.AddBox("child", 0, 0, 5, 5, o);
    // The element's object has its own image too, so this sets up a real choice: the holder's
    // image, taken from the child, must win over the one beside the element.
    auto* holder = o->AddComponent<OrbitImage>();
    holder->image = child->GetComponent<engine::Image>();
    s.ui->Reload();
    EXPECT_EQ(element->uiImage, holder->image);

    engine::SceneObject* bare = s.Scene().CreateRectObject("bare", s.uiObject);
    auto* plain = bare->AddComponent<OrbitUIElement>();
    engine::SceneObject* inner = s.AddBox("inner", 0, 0, 5, 5, bare);
    inner->SetActive(false);
    s.ui->Reload();
    EXPECT_EQ(plain->uiImage, inner->GetComponent<engine::Image>())
        << "an inactive child's image still counts";

    // Without a holder, an image the element was given is kept.
    engine::SceneObject* given = s.AddBox("given", 0, 0, 5, 5);
    auto* kept = given->AddComponent<OrbitUIElement>();
    // The object has an image of its own, yet the one assigned here belongs to another object. If
    // Reload() overwrote a field that is already set, the check would see the object's own image
    // instead.
    kept->uiImage = inner->GetComponent<engine::Image>();
    s.ui->Reload();
    EXPECT_EQ(kept->uiImage, inner->GetComponent<engine::Image>());
}

TEST(GameUITest, ToggleTwiceRestoresAndSparesTheMenuAndTheHidden) {
    ShellScene s;
    const int menuLayer = 8;
    engine::Layers::SetName(menuLayer, "Menu");
    auto* goals = AddElement<OrbitUIElement>(s, "goals", "goals");
    auto* menu = AddElement<MainMenuWindow>(s, "menu", "menu");
    menu->GetObject().SetLayer(menuLayer);
    engine::SceneObject* plainMenuLayer = s.Scene().CreateRectObject("deco", s.uiObject);
    plainMenuLayer->SetLayer(menuLayer);
    auto* closed = AddElement<FailedWindow>(s, "failed", "failed");
    closed->GetObject().SetActive(false);

    // The first call hides what is active and remembers it; the second restores that set. The
    // failed window is already inactive here, so it never enters the set.
    s.facade->ToggleActiveUIElements(menuLayer);
    EXPECT_FALSE(goals->GetObject().ActiveSelf());
    EXPECT_TRUE(menu->GetObject().ActiveSelf()) << "an element on the ignored layer stays";
    EXPECT_FALSE(plainMenuLayer->ActiveSelf()) << "only elements are spared by their layer";
    EXPECT_FALSE(closed->GetObject().ActiveSelf());

    // Opened in between: not in the snapshot, so the next toggle leaves it open.
    closed->Show();
    s.facade->ToggleActiveUIElements(menuLayer);
    EXPECT_TRUE(goals->GetObject().ActiveSelf());
    EXPECT_TRUE(menu->GetObject().ActiveSelf());
    EXPECT_TRUE(plainMenuLayer->ActiveSelf());
    EXPECT_TRUE(closed->GetObject().ActiveSelf());
}

TEST(WindowsTest, OpenOnlyWhenTheWholeHierarchyIsActive) {
    ShellScene s;
    engine::SceneObject* parent = s.Scene().CreateRectObject("panel", s.uiObject);
    auto* window = AddElement<OrbitWindow>(s, "w", "w", parent);
    EXPECT_TRUE(window->IsOpen());
    parent->SetActive(false);
    EXPECT_FALSE(window->IsOpen());
    // Deactivating the parent leaves the window's own flag set, so IsOpen() cannot rely on
    // ActiveSelf() alone.
    EXPECT_TRUE(window->GetObject().ActiveSelf());
    parent->SetActive(true);

    // Showing an open window and closing a closed one change nothing.
    window->Show();
    EXPECT_TRUE(window->IsOpen());
    window->Close();
    window->Close();
    EXPECT_FALSE(window->IsOpen());
    window->Show();
    EXPECT_TRUE(window->IsOpen());
}

TEST(WindowsTest, RootAnswersForItsFourWindows) {
    ShellScene s;
    s.ui->windowSplashScreen = AddElement<OrbitWindow>(s, "splash", "splash");
    s.ui->windowMainMenu = AddElement<MainMenuWindow>(s, "menu", "menu");
    s.ui->windowMissionFailed = AddElement<FailedWindow>(s, "failed", "failed");
    s.ui->windowMissionSuccess = AddElement<SuccessWindow>(s, "success", "success");
    auto* other = AddElement<OrbitWindow>(s, "other", "other");
    EXPECT_TRUE(s.ui->IsWindowOpen());
    s.ui->CloseAllWindows();
    EXPECT_FALSE(s.ui->IsWindowOpen());
    EXPECT_TRUE(other->IsOpen()) << "a window outside the list is not closed";
    // One open window out of the four is enough for the root to report true.
    s.ui->windowMissionFailed->Show();
    EXPECT_TRUE(s.ui->IsWindowOpen());
}

TEST(WindowsTest, ATapOnItsButtonClosesTheWindowOnce) {
    ShellScene s;
    WindowWithButton w(s);
    s.engine->RunFrames(1);
    ASSERT_TRUE(w.window->IsOpen());

    // The button covers x 400 to 680 and y 300 to 420, so (500, 350) lands inside it.
    s.Script().Tap(500, 350);
    s.engine->RunFrames(3);
    EXPECT_FALSE(w.window->IsOpen());
    EXPECT_EQ(w.clicks, 1) << "the press clicks; the release adds no second click";

    // A press that slides off the button before the release still counts.
    w.window->Show();
    // (900, 1500) is outside the button but still within the window's 1080 by 1920 box. The count
    // goes from 1 to 2, so the click comes from the press, wherever the release happens.
    s.Script().Down(500, 350).Wait(1).Move(900, 1500).Wait(1).Up(900, 1500);
    s.engine->RunFrames(4);
    EXPECT_EQ(w.clicks, 2);
    EXPECT_FALSE(w.window->IsOpen());

    // Closed, it takes no taps.
    s.Script().Tap(500, 350);
    s.engine->RunFrames(3);
    EXPECT_EQ(w.clicks, 2);
}

TEST(WindowsTest, AToggleFlipsOncePerTap) {
    ShellScene s;
    engine::SceneObject* w = s.AddBox("settings", 0, 0, 1080, 1920);
    auto* settings = w->AddComponent<SettingsWindow>();
    engine::SceneObject* t = s.AddBox("sound", 100, 100, 200, 100, w);
    auto* toggle = t->AddComponent<PressToggle>();
    settings->toggleSounds = t->AddComponent<OrbitButtonToggle>();
    settings->toggleSounds->toggle = toggle;
    std::vector<bool> changes;
    // Records each change in order, so a toggle that flipped on both press and release would leave
    // four entries after two taps instead of two. The toggle starts on, hence false first and then
    // true.
    toggle->OnValueChanged().AddListener([&](bool on) { changes.push_back(on); });
    s.engine->RunFrames(1);

    s.Script().Tap(150, 150);
    s.engine->RunFrames(3);
    EXPECT_FALSE(toggle->IsOn());
    s.Script().Tap(150, 150);
    s.engine->RunFrames(3);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    // Flips through the wrapper rather than by touch, and takes effect without running a frame.
    settings->toggleSounds->Toggle();
    EXPECT_FALSE(toggle->IsOn());
}

TEST(WindowsTest, LinksTakeTheObjectsOwnParts) {
    ShellScene s;
    engine::SceneObject* o = s.AddBox("icon", 0, 0, 10, 10);
    auto* holder = o->AddComponent<OrbitImage>();
    holder->SetImage();
    EXPECT_EQ(holder->image, o->GetComponent<engine::Image>());

    engine::SceneObject* b = s.AddBox("button", 0, 0, 10, 10);
    auto* button = b->AddComponent<engine::Button>();
    auto* orbitButton = b->AddComponent<OrbitButton>();
    orbitButton->SetButtonLink();
    EXPECT_EQ(orbitButton->button, button);
    EXPECT_EQ(orbitButton->rectTransform, b->GetRectTransform());
}

TEST(GameUITest, RebuildPlacesElementsFromTheClosestLayoutFile) {
    ShellScene s;
    // The resources are shared between tests, so they are cleared here and again at the end to
    // keep this layout from reaching another test.
    OrbitUI::TextResources::Main().Clear();
    OrbitUI::TextResources::Main().Add("ui_files/9_16_6", "9_16_6:\ngoals,10,20,90,30\n");
    auto* goals = s.AddBox("goals", 0, 0, 1, 1)->AddComponent<OrbitUIElement>();
    goals->id = "goals";
    s.ui->Reload();

    // Before the first build there is no builder to lay anything out with.
    s.ui->RebuildUI();
    EXPECT_FLOAT_EQ(goals->GetRectTransform()->Size().x, 1.0f);

    s.facade->uiBuildFactory = std::make_unique<UIBuildFactory>("ui_files/", s.canvas);
    s.facade->uiBuildFactory->Init();
    s.engine->RunFrames(1);
    s.ui->RebuildUI();
    const engine::Rect placed = goals->screenSpaceRect;
    // The layout row gives left, top, right and bottom as percentages of a 1080 by 1920 area. For
    // 10,20,90,30, x is 10% of 1080 = 108 and the width is (90 - 10)% of 1080 = 864; y is 20% of
    // 1920 = 384 and the height is (30 - 20)% of 1920 = 192.
    EXPECT_NEAR(placed.x, 108.0f, 1.0f);
    EXPECT_NEAR(placed.width, 864.0f, 1.0f);
    EXPECT_NEAR(placed.y, 384.0f, 1.0f);
    EXPECT_NEAR(placed.height, 192.0f, 1.0f);
    OrbitUI::TextResources::Main().Clear();
}

TEST(WindowsTest, ClosingTheMainMenuStopsTheStartButtonsPulse) {
    ShellScene s;
    engine::SceneObject* m = s.AddBox("menu", 0, 0, 1080, 1920);
    auto* menu = m->AddComponent<MainMenuWindow>();
    engine::SceneObject* start = s.AddBox("start", 400, 300, 280, 120, m);
    menu->buttonStart = start->AddComponent<engine::Button>();
    // A loop count of -1 repeats forever, so the tween cannot finish by itself during the test.
    // When it is gone at the end, closing the menu must have stopped it.
    engine::TransformTweens::Scale(start->GetTransform(), 1.2f, 0.5f)
        .SetLoops(-1, engine::LoopType::YOYO);
    s.engine->RunFrames(2);
    ASSERT_TRUE(engine::TweenManager::Default().IsTweening(&start->GetTransform()));

    // Hidden with its parent, the menu counts as gone all the same.
    s.uiObject->SetActive(false);
    s.engine->RunFrames(1);
    EXPECT_FALSE(engine::TweenManager::Default().IsTweening(&start->GetTransform()));
}
