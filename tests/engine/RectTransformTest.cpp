/*
 * Checks rectangle layout, canvas scaling and camera projection by building small scenes and
 * comparing positions with values worked out by hand. Anchors, pivot, anchored position and size
 * delta give a local position, which the parents' transforms turn into world corners; a canvas
 * adds a scale taken from the screen, and a camera maps world points to pixels. Screen size is
 * global, so the canvas and camera tests use a fixture that saves and restores it. Where the
 * screen is resized under an existing canvas, Scene::Update runs before the new layout is read.
 */
#include "engine/scene/RectTransform.h"
#include "engine/Math.h"
#include "engine/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Compares by component with an absolute tolerance, so a failure names the axis that is off.
// Two-component sizes and positions can be passed too, as they convert to Vector3.
void ExpectNear(Vector3 got, Vector3 want, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what << " (x)";
    EXPECT_NEAR(got.y, want.y, tolerance) << what << " (y)";
    EXPECT_NEAR(got.z, want.z, tolerance) << what << " (z)";
}

/// Screen size is global; each test sets its own and puts the old one back.
class ScreenTest : public ::testing::Test {
protected:
    // The old values are read before the new size is set, or TearDown would restore the test's own
    // size. The tests start from a 1080 x 1920 portrait screen at 96 dpi.
    void SetUp() override {
        mWidth = Screen::Width();
        mHeight = Screen::Height();
        mDpi = Screen::Dpi();
        Screen::SetSize(1080, 1920, 96);
    }
    void TearDown() override { Screen::SetSize(mWidth, mHeight, mDpi); }

    int mWidth = 0, mHeight = 0;
    float mDpi = 0;
};

// The euler order check tells the orders apart: turning up by 90 about x gives +z, and then 90
// about y gives +x. With y first, up would not move in that step and would end at +z.
TEST(MathTest, InverseEulerAndLookRotation) {
    // Translation, rotation and a different scale on each axis are combined, so an inverse that
    // handled only rotation or uniform scale would not give the identity.
    Matrix4x4 m = Matrix4x4::TRS({3, -4, 5}, Quaternion::Euler(10, 20, 30), {2, 0.5f, 3});
    Matrix4x4 id = m * m.Inverse();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(id.Get(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
        }
    }
    for (Vector3 euler :
         {Vector3{0, 0, 90}, Vector3{10, 20, 30}, Vector3{350, 180, 45}, Vector3{0, 270, 0},
          Vector3{45, 0, 300}, Vector3{90, 30, 0}, Vector3{270, 10, 0}}) {
        // Rotations are compared, not angle triples, because one rotation can have several
        // triples. At 90 and 270 about x the y and z turns share an axis, so the angles read back
        // may differ from those put in.
        Quaternion back = Quaternion::Euler(Quaternion::Euler(euler).EulerAngles());
        EXPECT_LT(Quaternion::Angle(back, Quaternion::Euler(euler)), 0.1f)
            << euler.x << " " << euler.y << " " << euler.z;
    }
    // z first, then x, then y
    ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::Up(), {1, 0, 0}, "euler order", 1e-5f);
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up(), "z turns x to y");
    // The directions include straight up, straight back and one that is not of unit length; the
    // last is why the expected value is normalized.
    for (Vector3 f : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{-1, 2, -3}, Vector3{0, 0, -1}}) {
        ExpectNear(Quaternion::LookRotation(f) * Vector3::Forward(), f.Normalized(),
                   "look rotation turns +z onto forward");
    }
}

/// A 200 x 100 parent, pivot in the middle, at the world origin.
struct RectFixture {
    // Members are initialised in the order declared: the scene must exist before its objects, and
    // the objects before the references to their transforms.
    Scene scene;
    SceneObject* parent = scene.CreateRectObject("parent");
    SceneObject* child = scene.CreateRectObject("child", parent);
    RectTransform& p = *parent->GetRectTransform();
    RectTransform& c = *child->GetRectTransform();
    RectFixture() { p.SetSizeDelta({200, 100}); }
};

// Each row is laid out in the 200 x 100 parent, which spans -100 to 100 and -50 to 50. In the last
// row the anchors cover x -50 to 50 and y -50 to 0, so the size is 100 x 50; the upper-right pivot
// sits at (50, 0) plus (5, 5), which is (55, 5), and the lower-left corner at (-45, -45).
TEST(RectTransformTest, AnchorsPivotsAndCorners) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        // The anchors' span in the parent plus sizeDelta: stretched over 200 x 100 with (-20,
        // -10), this is 180 x 90.
        Vector2 size;
        // The local position is where the child's pivot lies, measured from the parent's pivot,
        // here the middle of the parent.
        Vector3 local, lowerLeft, upperRight;
    };
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {50, 20},
         {50, 20},
         {0, 0, 0},
         {-25, -10, 0},
         {25, 10, 0}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {180, 90},
         {0, 0, 0},
         {-90, -45, 0},
         {90, 45, 0}},
        {"top-left anchor, lower-left pivot",
         {0, 1},
         {0, 1},
         {0, 0},
         {10, -30},
         {40, 20},
         {40, 20},
         {-90, 20, 0},
         {-90, 20, 0},
         {-50, 40, 0}},
        {"partial stretch, upper-right pivot",
         {0.25f, 0},
         {0.75f, 0.5f},
         {1, 1},
         {5, 5},
         {0, 0},
         {100, 50},
         {55, 5, 0},
         {-45, -45, 0},
         {55, 5, 0}},
    };
    for (const Case& k : cases) {
        RectFixture f;
        f.c.SetAnchors(k.anchorMin, k.anchorMax);
        f.c.SetPivot(k.pivot);
        f.c.SetAnchoredPosition(k.anchored);
        f.c.SetSizeDelta(k.sizeDelta);
        ExpectNear(f.c.Size(), k.size, std::string(k.what) + ": size");
        ExpectNear(f.c.LocalPosition(), k.local, std::string(k.what) + ": local position");
        // Corners run clockwise from the lower left: lower left, upper left, upper right, lower
        // right. Corners 1 and 3 are therefore built by mixing the coordinates of the other two.
        auto corners = f.c.WorldCorners();
        ExpectNear(corners[0], k.lowerLeft, std::string(k.what) + ": corner 0");
        ExpectNear(corners[1], {k.lowerLeft.x, k.upperRight.y, 0}, std::string(k.what) + ": 1");
        ExpectNear(corners[2], k.upperRight, std::string(k.what) + ": corner 2");
        ExpectNear(corners[3], {k.upperRight.x, k.lowerLeft.y, 0}, std::string(k.what) + ": 3");
        // moving the pivot in the world and reading it back lands on the same anchored position
        f.p.SetLocalPosition({7, 3, 0});
        Vector3 world = f.c.Position();
        // The parent has been moved but neither turned nor scaled, so a world step of (1, 2) must
        // show up as the same step in the anchored position.
        f.c.SetPosition(world + Vector3{1, 2, 0});
        ExpectNear(f.c.AnchoredPosition(), k.anchored + Vector2{1, 2},
                   std::string(k.what) + ": world move");
    }
}

TEST(RectTransformTest, NestedRotationAndScale) {
    Scene scene;
    // Going up from the child, the parent halves y and turns by 90 degrees, giving (-y/2, x); this
    // object doubles that and adds 100, giving (100 - y, 100 + 2x).
    SceneObject* grand = scene.CreateObject("grand");
    grand->GetTransform().SetLocalPosition({100, 100, 0});
    grand->GetTransform().SetLocalScale({2, 2, 1});
    SceneObject* parent = scene.CreateRectObject("parent", grand);
    parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
    parent->GetTransform().SetLocalScale({1, 0.5f, 1});
    SceneObject* child = scene.CreateRectObject("child", parent);
    child->GetRectTransform()->SetSizeDelta({10, 20});

    // child (x, y) lands on (100 - y, 100 + 2x)
    auto corners = child->GetRectTransform()->WorldCorners();
    // The child's lower-left corner is (-5, -10) in its own space, so it lands on (100 + 10, 100 -
    // 10). The turn puts it at the lower right as seen in the world.
    ExpectNear(corners[0], {110, 90, 0}, "corner 0");
    ExpectNear(corners[1], {90, 90, 0}, "corner 1");
    ExpectNear(corners[2], {90, 110, 0}, "corner 2");
    ExpectNear(corners[3], {110, 110, 0}, "corner 3");
    // The parent's y scale of 0.5 and the grandparent's 2 cancel to 1, while x keeps the 2.
    ExpectNear(child->GetTransform().LossyScale(), {2, 1, 1}, "lossy scale");
    ExpectNear(child->GetTransform().InverseTransformPoint(corners[2]), {5, 10, 0}, "inverse");
}

TEST(RectTransformTest, SizingAlongAnchorsAndEdges) {
    RectFixture f;
    f.c.SetAnchors({0, 0}, {1, 1});
    f.c.SetPivot({0, 0.5f});
    f.c.SetSizeDelta({0, 0});
    Vector3 pivotBefore = f.c.Position();
    // The anchors span the parent's full 200, so a width of 150 is stored as a size delta of -50.
    // With the pivot on the left edge, that edge stays and the right one moves in.
    f.c.SetSizeWithCurrentAnchors(RectAxis::HORIZONTAL, 150);
    EXPECT_FLOAT_EQ(f.c.Size().x, 150);
    EXPECT_FLOAT_EQ(f.c.SizeDelta().x, -50);
    ExpectNear(f.c.Position(), pivotBefore, "pivot stays put");

    // The parent's top edge is at 50, so an inset of 10 puts the child's top at 40, and a height
    // of 30 puts its bottom at 10.
    f.c.SetInsetAndSizeFromParentEdge(RectEdge::TOP, 10, 30);
    auto corners = f.c.WorldCorners();
    EXPECT_FLOAT_EQ(corners[2].y, 40) << "10 below the parent's top edge";
    EXPECT_FLOAT_EQ(corners[0].y, 10);
    // The left edge is at -100 + 5 = -95 and the right one 20 further on, at -75.
    f.c.SetInsetAndSizeFromParentEdge(RectEdge::LEFT, 5, 20);
    corners = f.c.WorldCorners();
    EXPECT_FLOAT_EQ(corners[0].x, -95);
    EXPECT_FLOAT_EQ(corners[2].x, -75);

    // margins of 10 all round follow the parent when it grows
    f.c.SetAnchors({0, 0}, {1, 1});
    // The offsets are measured from the anchor corners, so the margin at the upper right is
    // negative.
    f.c.SetOffsetMin({10, 10});
    f.c.SetOffsetMax({-10, -10});
    ExpectNear(f.c.OffsetMin(), {10, 10, 0}, "offset min");
    ExpectNear(f.c.OffsetMax(), {-10, -10, 0}, "offset max");
    // Only the parent changes. Its half size becomes 200 x 150, and the margins of 10 leave 190 x
    // 140 for the child.
    f.p.SetSizeDelta({400, 300});
    corners = f.c.WorldCorners();
    ExpectNear(corners[0], {-190, -140, 0}, "grown parent, corner 0");
    ExpectNear(corners[2], {190, 140, 0}, "grown parent, corner 2");
}

TEST(RectTransformTest, MakeRectTransformKeepsThePlacement) {
    Scene scene;
    SceneObject* parent = scene.CreateRectObject("parent");
    parent->GetRectTransform()->SetSizeDelta({300, 300});
    SceneObject* o = scene.CreateObject("o", parent);
    // The depth and the scale differ from the defaults, so a conversion that rebuilt them from the
    // rectangle alone would be noticed.
    o->GetTransform().SetLocalPosition({12, -7, 3});
    o->GetTransform().SetLocalScale({2, 2, 2});
    RectTransform& rt = o->MakeRectTransform();
    EXPECT_EQ(o->GetRectTransform(), &rt);
    ExpectNear(rt.LocalPosition(), {12, -7, 3}, "local position");
    ExpectNear(rt.LocalScale(), {2, 2, 2}, "scale");
}

// Rectangles and world matrices are kept between reads: every kind of change must still reach
// a descendant that was read before it, whatever changed and however far up.
TEST(RectTransformTest, ReadValuesFollowEveryLaterChangeAbove) {
    Scene scene;
    SceneObject* grand = scene.CreateObject("grand");
    SceneObject* parent = scene.CreateRectObject("parent", grand);
    parent->GetRectTransform()->SetSizeDelta({200, 100});
    SceneObject* child = scene.CreateRectObject("child", parent);
    RectTransform& c = *child->GetRectTransform();
    // Stretched with no margins, the child covers its parent exactly, so its lower-left corner is
    // the parent's until its own margins change.
    c.SetAnchors({0, 0}, {1, 1});
    c.SetSizeDelta({0, 0});
    SceneObject* other = scene.CreateObject("other");
    other->GetTransform().SetLocalPosition({1000, 0, 0});

    // The changes add up: a row's expected corner depends on the rows before it, so rows cannot be
    // reordered or removed without working out the later ones again.
    struct Change {
        const char* what;
        std::function<void()> apply;
        Vector3 corner0; // the child's lower-left corner afterwards
    };
    RectTransform& p = *parent->GetRectTransform();
    const std::vector<Change> changes = {
        {"parent resized",
         [&] {
             p.SetSizeDelta({400, 100});
         },
         {-200, -50, 0}},
        {"parent moved",
         [&] {
             p.SetAnchoredPosition({10, 0});
         },
         {-190, -50, 0}},
        {"parent pivot",
         [&] {
             // The anchored position of 10 now places the left edge instead of the middle, so the
             // left edge moves from -190 to 10.
             p.SetPivot({0, 0.5f});
         },
         {10, -50, 0}},
        {"grandparent moved",
         [&] {
             grand->GetTransform().SetLocalPosition({0, 5, 0});
         },
         {10, -45, 0}},
        {"grandparent scaled",
         [&] {
             grand->GetTransform().SetLocalScale({2, 1, 1});
         },
         {20, -45, 0}},
        {"grandparent turned",
         [&] {
             // Before the move by (0, 5), the corner is at (20, -50); half a turn makes it (-20,
             // 50), and the move lifts it to 55.
             grand->GetTransform().SetLocalEulerAngles({0, 0, 180});
         },
         {-20, 55, 0}},
        {"child's margins",
         [&] {
             // The margin of 5 is doubled by the grandparent's scale and reversed by its turn, so
             // x goes from -20 to -30.
             c.SetOffsetMin({5, 0});
         },
         {-30, 55, 0}},
        {"parent moved to another object",
         [&] { parent->SetParent(other, false); },
         {1015, -50, 0}},
        {"new parent made a rectangle",
         [&] {
             // A rectangle of no size has its anchors and its centre at the same point, so the
             // conversion must leave the corner where it was.
             other->MakeRectTransform().SetSizeDelta({0, 0});
             p.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
         },
         {1015, -50, 0}},
        {"parent stretched over its new rectangle",
         [&] {
             // The new rectangle's left edge is at 1000 - 50 = 950. The parent's anchored 10 and
             // the child's margin of 5 bring the corner to 965.
             other->GetRectTransform()->SetSizeDelta({100, 100});
             p.SetAnchors({0, 0}, {1, 1});
             p.SetSizeDelta({0, 0});
         },
         {965, -50, 0}},
    };
    // The reads before the change matter: they fill the kept values, so a change that failed to
    // reach the child would show up as the old corner.
    for (const Change& change : changes) {
        (void)c.WorldCorners();
        (void)child->GetTransform().Position();
        change.apply();
        ExpectNear(c.WorldCorners()[0], change.corner0, change.what);
    }
}

using CanvasTest = ScreenTest;

// The expected sizes rest on a reference of 1080 x 1920, which the test leaves at the scaler's
// default. At 1440 x 3040, matching the width gives a scale of 1440 / 1080 = 1.333 and a height of
// 3040 / 1.333 = 2280.
TEST_F(CanvasTest, ScalerKeepsTheReferenceLayoutOnPortraitScreens) {
    struct Case {
        int width, height;
        ScaleMode mode;
        ScreenMatchMode match;
        float matchValue;
        Vector2 canvasSize;
    };
    // At 2160 x 960 the width ratio is 2 and the height ratio 0.5. A match of 0.5 must give a
    // scale of 1, their geometric mean; a plain average would give 1.25. For 1080 x 2400 the
    // ratios are 1 and 1.25: EXPAND takes the smaller, SHRINK the larger, and 1080 / 1.25 is 864.
    const Case cases[] = {
        {1080,
         1920,
         ScaleMode::SCALE_WITH_SCREEN_SIZE,
         ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT,
         0,
         {1080, 1920}},
        {540,
         960,
         ScaleMode::SCALE_WITH_SCREEN_SIZE,
         ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT,
         0,
         {1080, 1920}},
        {1440,
         3040,
         ScaleMode::SCALE_WITH_SCREEN_SIZE,
         ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT,
         0,
         {1080, 2280}},
        {1440,
         3040,
         ScaleMode::SCALE_WITH_SCREEN_SIZE,
         ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT,
         1,
         {1440.0f * 1920 / 3040, 1920}},
        {2160,
         960,
         ScaleMode::SCALE_WITH_SCREEN_SIZE,
         ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT,
         0.5f,
         {2160, 960}},
        {1080, 2400, ScaleMode::SCALE_WITH_SCREEN_SIZE, ScreenMatchMode::EXPAND, 0, {1080, 2400}},
        {1080, 2400, ScaleMode::SCALE_WITH_SCREEN_SIZE, ScreenMatchMode::SHRINK, 0, {864, 1920}},
        {1080,
         1920,
         ScaleMode::CONSTANT_PIXEL_SIZE,
         ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT,
         0,
         {540, 960}},
        {1080,
         1920,
         ScaleMode::CONSTANT_PHYSICAL_SIZE,
         ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT,
         0,
         {540, 960}},
    };
    for (const Case& k : cases) {
        Screen::SetSize(k.width, k.height, 192);
        Scene scene;
        SceneObject* root = scene.CreateObject("canvas");
        Canvas* canvas = root->AddComponent<Canvas>();
        CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(k.mode);
        scaler->SetScreenMatchMode(k.match);
        scaler->SetMatchWidthOrHeight(k.matchValue);
        // Set in every case, but the modes that scale with the screen must ignore it: the first
        // row would otherwise not come out at 1080 x 1920.
        scaler->SetScaleFactor(2);
        std::string what = std::to_string(k.width) + "x" + std::to_string(k.height) + " mode " +
                           std::to_string(static_cast<int>(k.mode)) + " match " +
                           std::to_string(static_cast<int>(k.match));
        // The object was created without a rectangle, so adding the canvas must have given it one.
        RectTransform* rt = root->GetRectTransform();
        ASSERT_NE(rt, nullptr);
        EXPECT_NEAR(rt->Size().x, k.canvasSize.x, 0.05f) << what;
        EXPECT_NEAR(rt->Size().y, k.canvasSize.y, 0.05f) << what;
        // whatever the scale, the canvas covers the screen exactly
        auto corners = rt->WorldCorners();
        ExpectNear(corners[0], {0, 0, 0}, what + ": lower-left", 0.05f);
        ExpectNear(corners[2], {float(k.width), float(k.height), 0}, what + ": upper-right", 0.05f);
        // The scale is pixels per canvas unit, so the screen width over the canvas width gives it:
        // 1080 / 540 is 2 in the constant modes.
        EXPECT_NEAR(canvas->ScaleFactor(), k.width / k.canvasSize.x, 1e-4f) << what;
    }
}

TEST_F(CanvasTest, OverlayFollowsAResizedScreenAfterUpdate) {
    Scene scene;
    SceneObject* root = scene.CreateObject("canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    SceneObject* badge = scene.CreateRectObject("badge", root);
    RectTransform& b = *badge->GetRectTransform();
    // With anchor and pivot both at the upper right, the badge's corner 2 lies on the canvas
    // corner whatever the scale.
    b.SetAnchors({1, 1}, {1, 1});
    b.SetPivot({1, 1});
    b.SetSizeDelta({100, 100});
    ExpectNear(b.WorldCorners()[2], {1080, 1920, 0}, "top-right corner of the screen");

    Screen::SetSize(540, 960, 96);
    // The new screen is half the reference in both directions, so the scale becomes 0.5 and the
    // badge's 100 units take 50 pixels: 540 - 50 = 490 and 960 - 50 = 910.
    scene.Update();
    auto corners = b.WorldCorners();
    ExpectNear(corners[2], {540, 960, 0}, "still the top-right corner");
    ExpectNear(corners[0], {490, 910, 0}, "100 canvas units are 50 pixels now");
    EXPECT_NEAR(b.LossyScale().x, 0.5f, 1e-5f);
}

TEST_F(CanvasTest, AScalerAddedOrRemovedLaterRescalesTheCanvas) {
    Scene scene;
    SceneObject* root = scene.CreateObject("canvas");
    root->AddComponent<Canvas>();
    scene.Update();
    // This reference is held while the scaler comes and goes, so the canvas must keep the same
    // rectangle object throughout.
    RectTransform& rt = *root->GetRectTransform();
    EXPECT_NEAR(rt.Size().x, 1080, 0.05f);
    CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::CONSTANT_PIXEL_SIZE);
    scaler->SetScaleFactor(2);
    scene.Update();
    // 1080 pixels at two pixels a unit leave a canvas 540 units wide.
    EXPECT_NEAR(rt.Size().x, 540, 0.05f);
    scaler->DestroyImmediate();
    scene.Update();
    EXPECT_NEAR(rt.Size().x, 1080, 0.05f) << "no scaler: one unit a pixel again";
}

TEST_F(CanvasTest, ScreenSpaceCameraCanvasFillsTheCameraViewport) {
    Scene scene;
    SceneObject* camObj = scene.CreateObject("camera");
    camObj->GetTransform().SetPosition({3, 4, -10});
    Camera* camera = camObj->AddComponent<Camera>();
    camera->SetOrthographicSize(6);
    // The camera draws to the lower 87 percent of the screen, so the canvas must end at 1920 *
    // 0.87 = 1670.4 pixels and not at the full height.
    camera->SetViewportRect({0, 0, 1, 0.87f});

    SceneObject* root = scene.CreateObject("canvas");
    Canvas* canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    canvas->SetRenderMode(RenderMode::SCREEN_SPACE_CAMERA);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(50);

    auto corners = root->GetRectTransform()->WorldCorners();
    ExpectNear(camera->WorldToScreenPoint(corners[0]), {0, 0, 50}, "lower-left", 0.05f);
    ExpectNear(camera->WorldToScreenPoint(corners[2]), {1080, 1920 * 0.87f, 50}, "upper-right",
               0.05f);
    ExpectNear(canvas->WorldToScreenPoint(corners[2]), {1080, 1920 * 0.87f, 50}, "via canvas",
               0.05f);
    // The camera stands at z = -10 and looks along +z, so a plane distance of 50 puts the canvas
    // at 40.
    EXPECT_NEAR(root->GetTransform().Position().z, 40, 1e-4f);
    EXPECT_EQ(canvas->RenderCamera(), camera);

    // the camera goes: the canvas falls back to covering the screen like an overlay
    camObj->DestroyImmediate();
    // The pointer must be cleared as soon as the camera is destroyed, before any update, or the
    // canvas would hold a dangling camera.
    EXPECT_EQ(canvas->WorldCamera(), nullptr);
    scene.Update();
    ExpectNear(root->GetRectTransform()->WorldCorners()[2], {1080, 1920, 0}, "overlay fallback",
               0.05f);
}

using CameraTest = ScreenTest;

TEST_F(CameraTest, ConversionsBetweenScreenViewportAndWorld) {
    Scene scene;
    SceneObject* o = scene.CreateObject("camera");
    o->GetTransform().SetPosition({0, 0, -10});
    Camera* cam = o->AddComponent<Camera>();
    cam->SetOrthographicSize(5);
    // Orthographic size is half the view's height; the half width follows from the screen's shape:
    // 5 * 1080 / 1920 = 2.8125.
    const float halfW = 5 * 1080.0f / 1920.0f;
    // The z of a screen point is the distance in front of the camera, 10 here because the camera
    // stands at z = -10.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {540, 960, 10}, "centre");
    ExpectNear(cam->WorldToScreenPoint({halfW, 5, 0}), {1080, 1920, 10}, "top-right");
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {-halfW, -5, 0}, "bottom-left");
    ExpectNear(cam->WorldToViewportPoint({0, -5, 3}), {0.5f, 0, 13}, "viewport");

    cam->SetViewportRect({0, 0, 1, 0.87f});
    Rect pixels = cam->PixelRect();
    EXPECT_FLOAT_EQ(pixels.height, 1920 * 0.87f);
    ExpectNear(cam->ViewportToScreenPoint({1, 1, 0}), {1080, 1920 * 0.87f, 0}, "ad viewport",
               0.01f);
    // Viewport coordinates are relative to the camera's own area, so the top of that area is 1
    // although it lies below the top of the screen. The depth passes through unchanged.
    ExpectNear(cam->ScreenToViewportPoint({540, 1920 * 0.87f, 2}), {0.5f, 1, 2}, "back", 1e-4f);

    // round trips through a turned camera, in both projections
    o->GetTransform().SetEulerAngles({10, -20, 30});
    // The order counts: the loop ends with the perspective projection, which the checks after it
    // need.
    for (bool ortho : {true, false}) {
        cam->SetOrthographic(ortho);
        for (Vector3 screen : {Vector3{0, 0, 5}, Vector3{1000, 20, 100}, Vector3{333, 1500, 1}}) {
            Vector3 world = cam->ScreenToWorldPoint(screen);
            ExpectNear(cam->WorldToScreenPoint(world), screen,
                       std::string(ortho ? "ortho" : "perspective") + " round trip", 0.02f);
        }
    }
    // a perspective view widens with distance
    Vector3 nearEdge = cam->ViewportToWorldPoint({1, 0.5f, 1});
    // Ten times as far away, the distance from the centre to the edge must be ten times as great.
    // In an orthographic view the two would be equal.
    Vector3 farEdge = cam->ViewportToWorldPoint({1, 0.5f, 10});
    Vector3 centreNear = cam->ViewportToWorldPoint({0.5f, 0.5f, 1});
    Vector3 centreFar = cam->ViewportToWorldPoint({0.5f, 0.5f, 10});
    EXPECT_NEAR((farEdge - centreFar).Magnitude(), 10 * (nearEdge - centreNear).Magnitude(), 1e-3f);
}

TEST_F(CameraTest, MainCameraIsTheEnabledTaggedOne) {
    Scene scene;
    EXPECT_EQ(Scene::Active(), &scene);
    SceneObject* plain = scene.CreateObject("plain");
    plain->AddComponent<Camera>();
    // A camera without the tag is never taken as a substitute, even when it is the only one in the
    // scene.
    EXPECT_EQ(Camera::Main(), nullptr);
    SceneObject* mainObj = scene.CreateObject("main");
    mainObj->SetTag("MainCamera");
    Camera* main = mainObj->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), main);
    EXPECT_EQ(scene.Cameras().size(), 2u);
    // Disabling must take the camera out of the search without removing it, and enabling must
    // bring it back, so the lookup has to follow the current state.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    main->SetEnabled(true);
    mainObj->DestroyImmediate();
    EXPECT_EQ(Camera::Main(), nullptr);
    // The destroyed camera leaves the scene's list at once, with no update in between; only the
    // untagged one remains.
    EXPECT_EQ(scene.Cameras().size(), 1u);
}

} // namespace
