/*
 * Builds what the player meets around the board: the main menu, the splash band, the settings
 * button and the settings window, all under the shared UI object. Each builder stores what it made
 * in the game UI, where later steps pick it up, so the order in BuildFrontDoor matters. The panel,
 * side button and settings row helpers are also open to other scene builders, and they find the
 * settings panel's parts by object name. The windows are built inactive, and presses reach them
 * through listeners added here.
 */
#include "content/FrontDoor.h"

#include "content/Art.h"
#include "content/GameScene.h"
#include "content/SceneKit.h"

#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/OrbitAPI.h"
#include "shell/SplashScreenManager.h"
#include "stage/GameUI.h"
#include "ui/OrbitButton.h"
#include "ui/OrbitWindow.h"

using namespace engine;

namespace content {

namespace {

const Color SWITCH_ON = Color::FromBytes(90, 210, 120);
const Color SWITCH_OFF = Color::FromBytes(110, 105, 150);

// AddSettingsToggle uses this both to place a row and to grow the panel, so the two stay in step.
constexpr float ROW_HEIGHT = 150;
constexpr float ROW_WIDTH = 700;
constexpr float LABEL_LEFT = 120;
constexpr float LABEL_GAP = 24;
constexpr float SWITCH_WIDTH = 250;
constexpr float PANEL_WIDTH = 820;
/// The panel without rows: title, rating button and margins.
constexpr float PANEL_BASE_HEIGHT = 420;
// With a 250 wide track and a 96 wide knob, the knob's outer edge stops at 62 + 48 = 110 from the
// middle, 15 short of the track's end.
constexpr float SWITCH_TRAVEL = 62;
// The word goes to the side the knob has left. When on, its 110 wide box spans -103 to 7 and the
// knob begins at 14, so they do not overlap.
constexpr float WORD_OFFSET = 48;

/// The knob slides and the track and its word follow the toggle's state, however it was set.
class SwitchLook : public Component {
public:
    // These four are filled in by AddSettingsToggle right after the component is added. Apply
    // copes with a missing toggle, but uses the other three without a check.
    Toggle* toggle = nullptr;
    Image* track = nullptr;
    RectTransform* knob = nullptr;
    Text* word = nullptr;

protected:
    // The first look has to be forced: a toggle that is off already equals the initial mShown, so
    // Update would leave the row with the lit track and "ON" it was built with.
    void Start() override { Apply(); }
    void Update() override {
        // Compared every frame rather than on a click, so a state set from code, such as a loaded
        // setting, shows as well.
        if (toggle && toggle->IsOn() != mShown) {
            Apply();
        }
    }

private:
    void Apply() {
        // Recorded before drawing, so that Update stays idle until the toggle changes again. No
        // toggle counts as off.
        mShown = toggle && toggle->IsOn();
        track->SetColor(mShown ? SWITCH_ON : SWITCH_OFF);
        knob->SetAnchoredPosition({mShown ? SWITCH_TRAVEL : -SWITCH_TRAVEL, 0});
        word->SetText(mShown ? "ON" : "OFF");
        word->GetObject().GetRectTransform()->SetAnchoredPosition(
            {mShown ? -WORD_OFFSET : WORD_OFFSET, 0});
    }
    // The state last drawn, not the setting itself.
    bool mShown = false;
};

// Two texts under one holder, the dark copy first so that the coloured one draws over it. Only the
// front text is returned: changing its words later would leave the shadow with the old ones.
Text* ShadowedLabel(Scene& scene, SceneObject* parent, const std::string& name,
                    const std::string& text, Vector2 anchor, Vector2 position, Vector2 size,
                    float fontSize, Color color) {
    SceneObject* holder = Place(scene, name, parent, anchor, position, size);
    SceneObject* shadow = Fill(scene, "Shadow", holder);
    shadow->GetRectTransform()->SetAnchoredPosition({5, -6});
    Label(shadow, text, fontSize, Color(0, 0, 0, 0.55f));
    return Label(Fill(scene, "Text", holder), text, fontSize, color);
}

// Builder for the splash animals' prefab. The root needs its RectTransform before anchors can be
// set, and piece 0 is just the picture a new copy starts with.
void BuildAnimal(SceneObject& root) {
    RectTransform& rect = root.MakeRectTransform();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({96, 96});
    Picture(&root, Art::PieceName(0))->SetPreserveAspect(true);
}

void BuildSplash(Scene& scene, GameScene& parts) {
    // A band across the lower screen: the animals hop along its middle line, under the start
    // button, and the pointer passes through them.
    SceneObject* band =
        Place(scene, "SplashScreen", parts.uiObject, {0.5f, 0.25f}, {0, 0}, {REFERENCE_WIDTH, 300});
    PutOnMenuLayer(*band);
    auto* window = band->AddComponent<OrbitUI::OrbitWindow>();
    window->id = "splash";
    auto* cg = band->AddComponent<CanvasGroup>();
    // The band is built after the menu and so lies over it; without this it could take presses
    // meant for what is below.
    cg->SetBlocksRaycasts(false);
    cg->SetInteractable(false);
    // The band is one reference width wide, so a full width left of its middle is half a width
    // beyond its left edge: the hop ends out of sight.
    SceneObject* end = Place(scene, "HopEnd", band, {0.5f, 0.5f}, {-REFERENCE_WIDTH, 0}, {0, 0});
    auto* splash = band->AddComponent<SplashScreenManager>();
    splash->cg = cg;
    splash->go = band;
    splash->endTarget = &end->GetTransform();
    splash->animalTemplate = scene.RegisterPrefab("splash_animal", BuildAnimal, true);
    band->SetActive(false);
    // The window and the splash manager sit on the same object but are handed over separately, as
    // the game UI has a field for each.
    parts.ui->windowSplashScreen = window;
    parts.ui->splashScreen = splash;
}

/// A full-screen window on the "Menu" layer, left alone when the in-game UI is hidden.
template <class W> W* MenuWindow(Scene& scene, GameScene& parts, const char* name, const char* id) {
    SceneObject* root = Fill(scene, name, parts.uiObject);
    PutOnMenuLayer(*root);
    W* window = root->AddComponent<W>();
    window->id = id;
    return window;
}

// Children are added from back to front: sky, glow, planet and ship, then the titles and the start
// button. The window stays inactive until other code shows it.
void BuildMainMenu(Scene& scene, GameScene& parts) {
    auto* menu = MenuWindow<OrbitUI::MainMenuWindow>(scene, parts, "MainMenu", "main_menu");
    SceneObject* root = &menu->GetObject();
    menu->cg = root->AddComponent<CanvasGroup>();
    // The menu hides the game being set up behind it, and takes every touch.
    menu->background = Picture(root, Art::SKY);
    menu->background->SetRaycastTarget(true);
    menu->uiImage = menu->background;
    Picture(Place(scene, "Glow", root, {0.5f, 0.5f}, {0, 380}, {1300, 1100}), Art::NEBULA,
            Color::FromBytes(150, 110, 255, 120));
    Picture(Place(scene, "Planet", root, {0.5f, 0.5f}, {290, 660}, {330, 330}), Art::PlanetName(0))
        ->SetPreserveAspect(true);
    Picture(Place(scene, "Ship", root, {0.5f, 0.5f}, {-300, 150}, {260, 130}), Art::SHIP)
        ->SetPreserveAspect(true);
    ShadowedLabel(scene, root, "Title", "Orbit Garden", {0.5f, 0.5f}, {0, 420}, {1000, 200}, 140,
                  TEXT_GOLD);
    ShadowedLabel(scene, root, "Subtitle", "match, rescue, explore", {0.5f, 0.5f}, {0, 290},
                  {1000, 90}, 54, TEXT_LIGHT);

    // The start button sits on a holder of its own: leaving, the holder and the window move
    // apart.
    SceneObject* holder = Place(scene, "StartHolder", root, {0.5f, 0.5f}, {0, -60}, {0, 0});
    SceneObject* start = Place(scene, "Start", holder, {0.5f, 0.5f}, {0, 0}, {520, 180});
    Image* face = Picture(start, Art::BUTTON);
    face->SetRaycastTarget(true);
    menu->buttonStart = start->AddComponent<Button>();
    // Pressable only once the start-up has the board ready.
    menu->buttonStart->SetInteractable(false);
    Label(Fill(scene, "Label", start), "PLAY", 88, TEXT_DARK);
    // The instance is looked up at the moment of the press, so the menu can be built before it
    // exists; a press without one does nothing.
    menu->buttonStart->OnClick().AddListener([] {
        if (OrbitAPI::Instance) {
            OrbitAPI::Instance->AnimateCloseMainMenu();
        }
    });
    root->SetActive(false);
    parts.ui->windowMainMenu = menu;
}

// The click is not wired here, because the settings window does not exist yet; BuildFrontDoor does
// that at the end.
void BuildSettingsButton(Scene& scene, GameScene& parts) {
    parts.ui->buttonShowSettings =
        AddSideButton(scene, parts, "ButtonShowSettings", "settings_button", 5, Art::GEAR);
}

void BuildSettingsWindow(Scene& scene, GameScene& parts) {
    // The id names the window, while the child names "Panel" and "Rows" are what AddSettingsToggle
    // searches for, so renaming those objects would make it return null.
    auto* window = MenuWindow<OrbitUI::SettingsWindow>(scene, parts, "Settings", "settings");
    SceneObject* root = &window->GetObject();
    SceneObject* panel =
        AddClosablePanel(scene, *window, "Settings", {PANEL_WIDTH, PANEL_BASE_HEIGHT}, {700, 110});

    // The rows stack from under the title; AddSettingsToggle grows the panel for each one.
    Place(scene, "Rows", panel, {0.5f, 1}, {0, -170}, {ROW_WIDTH, 0});

    // Anchored to the panel's bottom edge while the rows hang from the top, so it keeps clear of
    // them as the panel grows.
    SceneObject* rating = Place(scene, "Rating", panel, {0.5f, 0}, {0, 60}, {560, 140});
    Picture(rating, Art::BUTTON)->SetRaycastTarget(true);
    window->ratingButton = rating->AddComponent<Button>();
    Label(Fill(scene, "Label", rating), "Rate the game", 56, TEXT_DARK);

    parts.ui->settingsWindow = window;
    // The "Rows" object must exist by now. Two rows bring the panel to 420 + 2 * 150 = 720 high.
    window->toggleMusic = AddSettingsToggle(scene, *window, "Music", "Music", Art::NOTE);
    window->toggleSounds = AddSettingsToggle(scene, *window, "Sounds", "Sounds", Art::SPEAKER);
    root->SetActive(false);
}

} // namespace

// The listener holds a plain reference to the window, which may be destroyed before the button is.
// The watch is therefore asked first, and a press after that does nothing.
void ClosesWindow(Button& button, OrbitUI::OrbitWindow& window) {
    button.OnClick().AddListener([&window, watch = window.Watch()] {
        if (watch.Alive()) {
            window.Close();
        }
    });
}

// The layer is found by its name, so this string has to match the name in the engine's layer list.
void PutOnMenuLayer(SceneObject& object) {
    object.SetLayer(Layers::FromName("Menu"));
}

// Gives the window three ways to close: Escape, a press on the dimmed screen and the cross. The
// dim is made before the panel so that it lies behind it. The returned panel is for the caller to
// fill.
SceneObject* AddClosablePanel(Scene& scene, OrbitUI::OrbitWindow& window, const std::string& title,
                              Vector2 size, Vector2 titleSize) {
    window.closesOnEscape = true;
    SceneObject* root = &window.GetObject();
    // A press on the dimmed screen around the panel closes the window.
    SceneObject* dim = Fill(scene, "Dim", root);
    window.background = Picture(dim, "", Color(0.02f, 0.01f, 0.08f, 0.7f));
    window.background->SetRaycastTarget(true);
    window.uiImage = window.background;
    ClosesWindow(*dim->AddComponent<Button>(), window);

    SceneObject* panel = Place(scene, "Panel", root, {0.5f, 0.5f}, {0, 0}, size);
    // Presses on the panel stop there instead of reaching the dimmed screen.
    Picture(panel, Art::WINDOW)->SetRaycastTarget(true);
    Label(Place(scene, "Title", panel, {0.5f, 1}, {0, -40}, titleSize), title, 76, TEXT_GOLD);
    // Anchored to the panel's top right corner and set in by 24, so it keeps its place when the
    // panel changes height.
    SceneObject* close = Place(scene, "Close", panel, {1, 1}, {-24, -24}, {110, 110});
    Picture(close, Art::TILE, Color::FromBytes(200, 70, 100, 230))->SetRaycastTarget(true);
    Picture(Place(scene, "Cross", close, {0.5f, 0.5f}, {0, 0}, {80, 80}), Art::CROSS);
    ClosesWindow(*close->AddComponent<Button>(), window);
    return panel;
}

// Places a square-looking button by percentages of the UI area: minX is the left edge and the
// width is always 13, so 5 gives 5 to 18. Two buttons in this strip need values at least 13 apart.
OrbitUI::OrbitButton* AddSideButton(Scene& scene, GameScene& parts, const std::string& name,
                                    const std::string& id, float minX, const std::string& icon) {
    SceneObject* object = PlaceByPercent(scene, name, parts.uiObject, minX, 8.5f, minX + 13, 15.8f);
    PutOnMenuLayer(*object);
    Image* face = Picture(object, Art::TILE, Color::FromBytes(70, 60, 150, 220));
    face->SetRaycastTarget(true);
    Picture(Place(scene, "Icon", object, {0.5f, 0.5f}, {0, 0}, {100, 100}), icon);
    object->AddComponent<OrbitUI::PressButton>();
    auto* button = object->AddComponent<OrbitUI::OrbitButton>();
    button->id = id;
    button->uiImage = face;
    // Comes after the PressButton has been added to the object; BuildFrontDoor then reaches the
    // click event through this element's button field.
    button->SetButtonLink();
    return button;
}

// Adds one row below the existing ones and returns its element, or null if the window has no
// "Panel" with "Rows" in it. Rows appear in the order of the calls, and the name also makes the
// element's id: "Music" becomes "toggle_Music".
OrbitUI::OrbitButtonToggle* AddSettingsToggle(Scene& scene, OrbitUI::SettingsWindow& window,
                                              const std::string& name, const std::string& label,
                                              const std::string& icon) {
    SceneObject* panel = window.GetObject().FindChild("Panel");
    SceneObject* rows = panel ? panel->FindChild("Rows") : nullptr;
    if (!rows) {
        return nullptr;
    }
    // Read before the new row is added, so it is the new row's index. With two rows present the
    // third goes to -300, and the panel becomes 420 + 150 * 3 = 870 high.
    const float count = static_cast<float>(rows->ChildCount());
    const float at = -ROW_HEIGHT * count;
    SceneObject* row = Place(scene, name, rows, {0.5f, 1}, {0, at}, {ROW_WIDTH, ROW_HEIGHT});
    if (!icon.empty()) {
        Picture(Place(scene, "Icon", row, {0, 0.5f}, {0, 0}, {90, 90}), icon);
    }
    // The label ends a gap short of the switch; a long one shrinks to fit.
    Label(Place(scene, "Label", row, {0, 0.5f}, {LABEL_LEFT, 0},
                {ROW_WIDTH - LABEL_LEFT - SWITCH_WIDTH - LABEL_GAP, 100}),
          label, 58, TEXT_LIGHT, TextAlignH::LEFT);

    // The switch: a track the whole control, with a knob that slides to the lit side.
    SceneObject* control = Place(scene, "Switch", row, {1, 0.5f}, {0, 0}, {SWITCH_WIDTH, 110});
    // The "on" colour is only a starting value; SwitchLook sets the real one when it starts.
    Image* track = Picture(control, Art::TRACK, SWITCH_ON);
    track->SetRaycastTarget(true);
    SceneObject* wordObject = Place(scene, "Word", control, {0.5f, 0.5f}, {0, 0}, {110, 80});
    Text* word = Label(wordObject, "ON", 40, Color::White());
    SceneObject* knob = Place(scene, "Knob", control, {0.5f, 0.5f}, {0, 0}, {96, 96});
    Picture(knob, Art::KNOB);
    auto* toggle = control->AddComponent<OrbitUI::PressToggle>();
    toggle->SetTargetGraphic(track);
    auto* element = control->AddComponent<OrbitUI::OrbitButtonToggle>();
    element->id = "toggle_" + name;
    element->toggle = toggle;
    element->uiImage = track;
    auto* look = control->AddComponent<SwitchLook>();
    look->toggle = toggle;
    look->track = track;
    look->knob = knob->GetRectTransform();
    look->word = word;

    RectTransform* panelRect = panel->GetRectTransform();
    // Worked out afresh from the row count, not added to the current height, so any other height
    // given to the panel is overwritten by the next row.
    panelRect->SetSizeDelta({PANEL_WIDTH, PANEL_BASE_HEIGHT + ROW_HEIGHT * (count + 1)});
    return element;
}

// Later siblings draw over earlier ones: the splash band and settings button lie above the menu,
// and the settings window above them all. The listener comes last, since it needs both the button
// and the window, and it checks that the window is still alive before showing it.
void BuildFrontDoor(Scene& scene, GameScene& parts) {
    BuildMainMenu(scene, parts);
    BuildSplash(scene, parts);
    BuildSettingsButton(scene, parts);
    BuildSettingsWindow(scene, parts);
    OrbitUI::SettingsWindow* window = parts.ui->settingsWindow;
    parts.ui->buttonShowSettings->button->OnClick().AddListener([window, watch = window->Watch()] {
        if (watch.Alive()) {
            window->Show();
        }
    });
}

} // namespace content
