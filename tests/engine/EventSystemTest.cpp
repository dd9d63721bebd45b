/*
 * Feeds scripted pointer input to a fresh UI scene in each test and checks which objects the event
 * system picks and which events they receive, in what order. Recorded objects append "name:Event"
 * strings to a log shared by the scene, and taking the log empties it, so each expectation covers
 * only what happened since the previous one. Down, move and up calls each play input through the
 * event system, while direct raycast queries answer from the current layout and leave no log
 * entries. The cases go from choosing a target, through press, drag and click sequences, to input
 * being switched off or objects destroyed in the middle of a press.
 */
#include "UITestScene.h"

#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerCollider.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using engine::Image;
using ui_test::UIScene;
using Log = std::vector<std::string>;

TEST(EventSystem, PressGoesToTheTopMostTarget) {
    // One layout change and the image that must get the press afterwards. The arrange step runs
    // when both images exist and are recorded, but before any pointer input, so the press sees the
    // final layout.
    struct Case {
        const char* name;
        std::function<void(UIScene&, Image& back, Image& front)> arrange;
        const char* pressed;
    };
    const std::vector<Case> cases = {
        {"later sibling draws on top", [](UIScene&, Image&, Image&) {}, "front"},
        {"moved to first sibling it draws behind",
         [](UIScene&, Image&, Image& front) { front.GetObject().SetAsFirstSibling(); }, "back"},
        {"not a raycast target lets the press through",
         [](UIScene&, Image&, Image& front) { front.SetRaycastTarget(false); }, "back"},
        {"disabled image is not hit",
         [](UIScene&, Image&, Image& front) { front.SetEnabled(false); }, "back"},
        {"canvas group that does not block lets it through",
         [](UIScene&, Image&, Image& front) {
             // The group sits on the front image itself, so only that image stops blocking and the
             // press falls through to the one behind it.
             front.GetObject().AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
         },
         "back"},
        {"canvas with a higher sorting order is on top",
         [](UIScene& ui, Image& back, Image&) {
             // Order 5 lifts the new canvas over the one that keeps the front image. The back
             // image must still cover the press point after the move, or the case would find
             // nothing there.
             engine::SceneObject* top = ui.scene.CreateRectObject("TopCanvas");
             top->AddComponent<engine::Canvas>()->SetSortingOrder(5);
             back.GetObject().SetParent(top, true);
         },
         "back"},
        {"an overlay is above a camera canvas whatever its order",
         [](UIScene& ui, Image&, Image& front) {
             // The camera is set up so that one world unit equals one screen pixel: a half height
             // of 960 around y 960 shows y 0..1920, and x 540 is the middle of the 1080 wide
             // screen. The front image therefore stays under the press point, and only the canvas
             // kind decides the result.
             engine::SceneObject* cam = ui.scene.CreateObject("Camera");
             cam->SetTag("MainCamera");
             auto* camera = cam->AddComponent<engine::Camera>();
             camera->SetOrthographicSize(960);
             cam->GetTransform().SetPosition({540, 960, -10});
             engine::SceneObject* world = ui.scene.CreateRectObject("CameraCanvas");
             auto* canvas = world->AddComponent<engine::Canvas>();
             canvas->SetRenderMode(engine::RenderMode::SCREEN_SPACE_CAMERA);
             canvas->SetWorldCamera(camera);
             // Order 100 would win if sorting orders were compared across render modes, so the
             // press reaching the back image shows that the mode is compared first.
             canvas->SetSortingOrder(100);
             front.GetObject().SetParent(world, false);
             // Anchored to the camera canvas's lower-left corner, like the overlay one.
         },
         "back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps canvases, cameras and groups added by one arrangement
        // out of the next.
        UIScene ui;
        // The back image covers 100..300 on both axes and the front one 150..350, so the press at
        // 175,175 lies inside both and stacking has to decide.
        Image* back = ui.AddImage("back", 100, 100, 200, 200);
        Image* front = ui.AddImage("front", 150, 150, 200, 200);
        ui.Record(back);
        ui.Record(front);
        c.arrange(ui, *back, *front);
        ui.Down(175, 175);
        const Log log = ui.TakeLog();
        // Looking for the expected name alone would miss a press delivered to both images, so the
        // number of Down entries is checked as well. Enter entries may be in the log and are
        // ignored.
        EXPECT_NE(std::find(log.begin(), log.end(), std::string(c.pressed) + ":Down"), log.end())
            << ::testing::PrintToString(log);
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& s) { return s.ends_with(":Down"); }),
                  1);
    }
}

TEST(EventSystem, HitsFollowRotationAndEdges) {
    UIScene ui;
    // The box covers x 100..300 and y 100..200. Its corners 100,100 and 300,200 still count as
    // hits, while half a pixel past the right edge does not.
    Image* image = ui.AddImage("box", 100, 100, 200, 100);
    // Edges belong to the box; just outside does not.
    EXPECT_EQ(ui.events->RaycastTopMost({100, 100}), &image->GetObject());
    EXPECT_EQ(ui.events->RaycastTopMost({300, 200}), &image->GetObject());
    EXPECT_EQ(ui.events->RaycastTopMost({300.5f, 150}), nullptr);
    // Turned a quarter about its lower-left corner it covers x 0..100, y 100..300.
    image->GetTransform().SetLocalEulerAngles({0, 0, 90});
    // The 200 wide side now runs upwards, so 50,250 lies 150 along it and 50 across it. The point
    // 250,150 was inside before the turn and must miss now, which fails if only the unrotated
    // rectangle is tested.
    EXPECT_EQ(ui.events->RaycastTopMost({50, 250}), &image->GetObject());
    EXPECT_EQ(ui.events->RaycastTopMost({250, 150}), nullptr);
}

TEST(EventSystem, PressDragReleaseOrder) {
    // Both cases share the same press and first move and differ only in where the pointer ends up,
    // so any difference in the log comes from the release position.
    struct Case {
        const char* name;
        float releaseX;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"released over the pressed target clicks",
         150,
         {"a:Enter", "a:Down", "a:BeginDrag", "a:Drag", "a:Drag", "a:Up", "a:Click", "a:EndDrag"}},
        // Drag and release stay with the press target; enter/exit follow the pointer.
        {"released elsewhere does not click",
         450,
         {"a:Enter", "a:Down", "a:BeginDrag", "a:Drag", "a:Exit", "b:Enter", "a:Drag", "a:Up",
          "a:EndDrag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIScene ui;
        // Target a covers x 100..200 and b covers x 400..500. Releasing at 150 is therefore still
        // over a, and releasing at 450 is over b.
        ui.Record(ui.AddImage("a", 100, 100, 100, 100));
        ui.Record(ui.AddImage("b", 400, 100, 100, 100));
        ui.Down(120, 120);
        // Ten pixels are enough to start a drag, and BeginDrag and the first Drag arrive in the
        // same frame. The next move adds one more Drag, with exit and enter reported before it
        // when the pointer changes objects.
        ui.Move(130, 120);
        ui.Move(c.releaseX, 120);
        ui.Up(c.releaseX, 120);
        EXPECT_EQ(ui.TakeLog(), c.expected);
        // The press target is cleared on release whether or not a click followed, so a later move
        // cannot go on dragging it.
        EXPECT_EQ(ui.events->PressTarget(), nullptr);
    }
}

TEST(EventSystem, QuickTapStillPressesBeforeReleasing) {
    UIScene ui;
    ui.Record(ui.AddImage("a", 0, 0, 100, 100));
    // Press and release arrive in one frame, yet a handler must see both. The release is held back
    // for the following frame, which is why an empty frame has to run before the log is read.
    ui.Frame([](engine::InputState& in) {
        in.PointerDown(50, 50);
        in.PointerUp(50, 50);
    });
    ui.Frame();
    EXPECT_EQ(ui.TakeLog(), (Log{"a:Enter", "a:Down", "a:Up", "a:Click"}));
}

TEST(EventSystem, CanceledTouchEndsThePressWithoutAClick) {
    UIScene ui;
    ui.Record(ui.AddImage("a", 0, 0, 100, 100));
    ui.Down(50, 50);
    // A cancel still delivers Up, so a handler can undo its pressed state, but no Click follows
    // even though the pointer never left the target.
    ui.Frame([](engine::InputState& in) { in.PointerCancel(); });
    EXPECT_EQ(ui.TakeLog(), (Log{"a:Enter", "a:Down", "a:Up"}));
    EXPECT_EQ(ui.events->PressTarget(), nullptr);
}

TEST(EventSystem, EventsBubbleToTheNearestHandler) {
    UIScene ui;
    // The recorder and the button share the panel's object, so a single click has to reach both of
    // them. The label is not recorded and gets no handler of its own.
    Image* panel = ui.AddImage("panel", 0, 0, 400, 400);
    auto* button = panel->GetObject().AddComponent<engine::Button>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    ui.Record(panel);
    // A label on the button takes the hit; the button above it takes the click.
    Image* label = ui.AddImage("label", 100, 100, 100, 100, &panel->GetObject());
    ui.Tap(150, 150);
    EXPECT_EQ(clicks, 1);
    // Hover names the object that was hit, the label, and not the ancestor that handled the
    // events.
    EXPECT_EQ(ui.events->HoveredObject(), &label->GetObject());
    // Moving from the label onto its parent leaves nothing: the parent was entered already.
    ui.Move(300, 300);
    EXPECT_EQ(ui.TakeLog(), (Log{"panel:Enter", "panel:Down", "panel:Up", "panel:Click"}));
}

TEST(EventSystem, InactiveEventSystemDeliversNothing) {
    UIScene ui;
    ui.Record(ui.AddImage("a", 0, 0, 100, 100));

    ui.eventObject->SetActive(false);
    ui.Tap(50, 50);
    EXPECT_TRUE(ui.TakeLog().empty());

    // Switched off in the middle of a press: the hovered object is left, the release is lost,
    // and it does not arrive after the input comes back either.
    ui.eventObject->SetActive(true);
    // Switching off sends Exit and drops the press. When input returns the pointer is still over
    // the image, so it is entered again, but the late release finds no press and yields neither Up
    // nor Click.
    ui.Down(50, 50);
    ui.eventObject->SetActive(false);
    ui.Move(60, 60);
    ui.eventObject->SetActive(true);
    ui.Up(60, 60);
    EXPECT_EQ(ui.TakeLog(), (Log{"a:Enter", "a:Down", "a:Exit", "a:Enter"}));

    // A disabled component counts the same as an inactive object.
    ui.events->SetEnabled(false);
    ui.Tap(50, 50);
    ui.events->SetEnabled(true);
    ui.Frame();
    EXPECT_EQ(ui.TakeLog(), (Log{"a:Exit", "a:Enter"}));

    // Destroying it is not switching it off: nobody is told, as their objects may be going too.
    ui.eventObject->DestroyImmediate();
    EXPECT_TRUE(ui.TakeLog().empty());
    EXPECT_EQ(engine::EventSystem::Current(), nullptr);
}

namespace {

// Turns the input off from its release handler, as the board's pieces do.
class InputOffOnRelease : public engine::Component, public engine::IPointerUpHandler {
public:
    explicit InputOffOnRelease(engine::SceneObject* input) : mInput(input) {}
    // This runs while the event system is still delivering the release, so the system must notice
    // that it was switched off before it goes on to the click.
    void OnPointerUp(engine::PointerEventData&) override { mInput->SetActive(false); }

private:
    // Borrowed and not deleted here; the object has to outlive any release this handler may
    // receive.
    engine::SceneObject* mInput;
};

} // namespace

TEST(EventSystem, HandlersMaySwitchInputOffOrDestroyTargets) {
    UIScene ui;
    Image* a = ui.AddImage("a", 0, 0, 100, 100);
    ui.Record(a);
    // The image has two release handlers, the recorder and this one, so the log shows the Up and
    // then the Exit caused by switching off.
    a->GetObject().AddComponent<InputOffOnRelease>(ui.eventObject);
    ui.Tap(50, 50);
    // Nothing after the release: no click while the input is off.
    EXPECT_EQ(ui.TakeLog(), (Log{"a:Enter", "a:Down", "a:Up", "a:Exit"}));

    ui.eventObject->SetActive(true);
    Image* b = ui.AddImage("b", 200, 0, 100, 100);
    ui.Record(b);
    ui.Down(250, 50);
    // The pressed and hovered object goes away between press and release. Neither Up nor Exit may
    // be sent to it, and the press target must read as null instead of pointing at a dead object.
    b->GetObject().DestroyImmediate();
    ui.Move(260, 50);
    ui.Up(260, 50);
    EXPECT_EQ(ui.events->PressTarget(), nullptr);
    EXPECT_EQ(ui.TakeLog(), (Log{"b:Enter", "b:Down"}));
}

TEST(EventSystem, ControlsThatCannotInteract) {
    // The expected clicks value serves two checks: the number of listener calls after a tap, and
    // whether a direct press on the button is accepted.
    struct Case {
        const char* name;
        std::function<void(engine::Button&)> arrange;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"interactable", [](engine::Button&) {}, 1},
        {"not interactable", [](engine::Button& b) { b.SetInteractable(false); }, 0},
        {"group above not interactable",
         [](engine::Button& b) {
             // The parent here is the panel, so the button is blocked by an ancestor although its
             // own settings are untouched.
             b.GetObject().Parent()->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
         },
         0},
        {"group ignoring its parents brings it back",
         [](engine::Button& b) {
             b.GetObject().Parent()->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
             // The parent's group still says not interactable, but a group on the button that
             // ignores its parents stops the search there, so the click goes through.
             b.GetObject().AddComponent<engine::CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         1},
        {"disabled button", [](engine::Button& b) { b.SetEnabled(false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIScene ui;
        Image* panel = ui.AddImage("panel", 0, 0, 500, 500);
        Image* image = ui.AddImage("button", 0, 0, 100, 100, &panel->GetObject());
        auto* button = image->GetObject().AddComponent<engine::Button>();
        int clicks = 0;
        button->OnClick().AddListener([&] { ++clicks; });
        c.arrange(*button);
        ui.Tap(50, 50);
        // The count is compared before the direct press below, so that call cannot influence it.
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(button->Press(), c.clicks == 1);
    }
}

TEST(EventSystem, WorldCollidersTakeThePointerBelowTheCanvases) {
    UIScene ui;
    // An orthographic camera showing world x -5.4..5.4, y -9.6..9.6 on the 1080 x 1920 screen:
    // 100 pixels per unit, the world origin at the screen centre.
    engine::SceneObject* eye = ui.scene.CreateObject("Camera");
    eye->GetTransform().SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    // Half the view height is 9.6 units, so 19.2 units fill 1920 pixels. A world point x,y appears
    // at 540 + 100x, 960 + 100y.
    camera->SetOrthographicSize(9.6f);

    engine::SceneObject* wheel = ui.scene.CreateObject("wheel");
    wheel->GetTransform().SetLocalScale({2, 2, 1});
    auto* round = wheel->AddComponent<engine::PointerCollider>();
    round->SetShape(engine::PointerCollider::Shape::CIRCLE);
    round->SetRadius(1); // 2 units across the world, 200 pixels from the centre
    ui.Record(round);
    engine::SceneObject* peg = ui.scene.CreateObject("peg");
    // The peg's centre lands at screen x 690 and its 0.2 unit box covers x 680..700 and y
    // 950..970, entirely within the wheel's circle.
    peg->GetTransform().SetPosition({1.5f, 0, 0});
    peg->AddComponent<engine::PointerCollider>()->SetSize({0.2f, 0.2f});
    auto* pegSprite = peg->AddComponent<engine::SpriteRenderer>();
    ui.Record(pegSprite);

    EXPECT_EQ(ui.events->RaycastTopMost({540 + 190, 960}), wheel);
    // This point is about 212 pixels from the centre, outside the 200 pixel radius, though a
    // square of the same width would contain it.
    EXPECT_EQ(ui.events->RaycastTopMost({540 + 150, 960 + 150}), nullptr); // off the circle
    EXPECT_EQ(ui.events->RaycastTopMost({540 + 150, 960 + 5}), peg);       // later in the hierarchy
    pegSprite->SetSortingOrder(-1); // drawn behind the wheel now
    EXPECT_EQ(ui.events->RaycastTopMost({540 + 150, 960 + 5}), wheel);
    // The overlay UI lies above the world; a camera that does not show the layer sees nothing.
    Image* button = ui.AddImage("button", 540, 900, 100, 100);
    EXPECT_EQ(ui.events->RaycastTopMost({560, 960}), &button->GetObject());
    camera->SetCullingMask(~engine::Layers::Mask(engine::Layers::DEFAULT));
    EXPECT_EQ(ui.events->RaycastTopMost({540 + 190, 960}), nullptr);
    // The mask must be restored before the press below, or the wheel would stay invisible to the
    // pointer.
    camera->SetCullingMask(engine::Layers::ALL_MASK);

    // The points 190 and 195 pixels from the centre are both on the wheel and clear of the peg and
    // the button. A world collider thus gets the same event sequence as a UI image.
    ui.Down(540 + 190, 960);
    ui.Move(540 + 195, 960);
    ui.Up(540 + 195, 960);
    EXPECT_EQ(ui.TakeLog(), (Log{"wheel:Enter", "wheel:Down", "wheel:BeginDrag", "wheel:Drag",
                                 "wheel:Up", "wheel:Click", "wheel:EndDrag"}));
}
