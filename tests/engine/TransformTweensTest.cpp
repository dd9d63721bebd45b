/*
 * Checks that tweens on transforms, rects, canvas groups and images arrive at the right values in
 * the right space, and that they end together with their object. The tweens live in the global
 * default manager and move when Step updates it, so a test starts some, steps through their
 * duration and reads the object back. The child sits under a parent that is shifted by 10 and
 * scaled by 2, which makes a mix-up of local and world space show in the numbers.
 */
#include "engine/tween/TransformTweens.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        mParent = mScene.CreateObject("parent");
        mParent->GetTransform().SetLocalPosition({10, 0, 0});
        mParent->GetTransform().SetLocalScale({2, 2, 2});
        mChild = mScene.CreateObject("child", mParent);
    }
    // Runs before the fixture's scene is destroyed, so no tween is left in the shared manager for
    // the next test.
    void TearDown() override { TweenManager::Default().Clear(); }
    static void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            TweenManager::Default().Update(dt, dt);
    }
    Transform& Child() { return mChild->GetTransform(); }

    Scene mScene;
    SceneObject* mParent = nullptr;
    SceneObject* mChild = nullptr;
};

} // namespace

TEST_F(TransformTweensTest, WorldAndLocalMovesReachTheirSpaces) {
    TransformTweens::MoveLocal(Child(), {1, 2, 0}, 1.0f);
    Step(1.0f);
    ExpectNear(Child().LocalPosition(), {1, 2, 0});
    // World is the parent's offset plus twice the local value: 10 + 2 * 1 = 12 and 2 * 2 = 4.
    ExpectNear(Child().Position(), {12, 4, 0});

    TransformTweens::Move(Child(), {0, 5, 0}, 0.5f).SetEase(Ease::IN_OUT_ELASTIC);
    Step(0.25f, 2);
    ExpectNear(Child().Position(), {0, 5, 0});
    // The way back from world to local: (0 - 10) / 2 = -5 and 5 / 2 = 2.5.
    ExpectNear(Child().LocalPosition(), {-5, 2.5f, 0});
}

TEST_F(TransformTweensTest, SingleAxisMovesLeaveTheOtherAxesFree) {
    Child().SetPosition({10, 0, 3});
    // Both tweens run at once on the same position, so each must write its own axis alone or it
    // would undo the other's work. Half way, x is 15 between 10 and 20, y is -2 and z is still 3.
    TransformTweens::MoveX(Child(), 20.0f, 1.0f).SetEase(Ease::LINEAR);
    TransformTweens::MoveY(Child(), -4.0f, 1.0f).SetEase(Ease::LINEAR);
    Step(0.5f);
    ExpectNear(Child().Position(), {15, -2, 3});
    Step(0.5f);
    ExpectNear(Child().Position(), {20, -4, 3});
    TransformTweens::MoveLocalZ(Child(), 1.0f, 0.1f);
    Step(0.1f);
    EXPECT_NEAR(Child().LocalPosition().z, 1.0f, 1e-5f);
    EXPECT_NEAR(Child().Position().x, 20.0f, 1e-4f);
}

TEST_F(TransformTweensTest, ScaleSizeAnchoredAndFade) {
    SceneObject* panel = mScene.CreateRectObject("panel");
    RectTransform& rect = *panel->GetRectTransform();
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* image = panel->AddComponent<Image>();
    TransformTweens::Scale(rect, 3.0f, 1.0f);
    TransformTweens::SizeDelta(rect, {300, 40}, 1.0f);
    // The last argument asks for whole units: 7.4 ends on 7 and -2.6 on -3.
    TransformTweens::MoveAnchored(rect, {7.4f, -2.6f}, 1.0f, true);
    TransformTweens::Fade(*group, 0.1f, 1.0f);
    TransformTweens::Fade(*image, 0.0f, 1.0f);
    auto* tinted = mScene.CreateRectObject("tinted")->AddComponent<Image>();
    TransformTweens::ColorTo(*tinted, Color{0.5f, 0.25f, 1.0f, 0.0f}, 2.0f).SetEase(Ease::LINEAR);
    // One second in all, which finishes the panel's tweens but is half of the two seconds the
    // colour takes. Green, going from 1 to 0.25, then stands at 0.625.
    Step(0.5f, 2);
    ExpectNear(rect.LocalScale(), {3, 3, 3});
    EXPECT_EQ(rect.SizeDelta(), (Vector2{300, 40}));
    EXPECT_EQ(rect.AnchoredPosition(), (Vector2{7, -3})); // snapped
    EXPECT_FLOAT_EQ(group->Alpha(), 0.1f);
    EXPECT_EQ(tinted->GetColor(), (Color{0.75f, 0.625f, 1.0f, 0.5f})); // halfway from white
    Step(1.0f);
    EXPECT_EQ(tinted->GetColor(), (Color{0.5f, 0.25f, 1.0f, 0.0f}));
}

TEST_F(TransformTweensTest, KillByTransformAndDestroyedObjects) {
    TransformTweens::MoveLocal(Child(), {5, 0, 0}, 1.0f).SetEase(Ease::LINEAR);
    TransformTweens::Scale(Child(), 2.0f, 1.0f);
    TransformTweens::Scale(mParent->GetTransform(), 4.0f, 5.0f);
    Step(0.2f);
    // Tweens are found by the transform they work on, so the child's two are counted and the
    // parent's is left alone. With false the values stay where they are: after 0.2 of one second x
    // is 5 * 0.2 = 1.
    EXPECT_EQ(TweenManager::Default().Kill(&Child(), false), 2);
    EXPECT_FALSE(TweenManager::Default().IsTweening(&Child()));
    ExpectNear(Child().LocalPosition(), {1, 0, 0});

    int kills = 0;
    Tween orphan =
        TransformTweens::ShakePosition(Child(), 1.0f, {3, 3, 0}).OnKill([&] { ++kills; });
    // Gets the shake going, so that it is in the middle of its run when the child disappears.
    Step(0.2f);
    mChild->DestroyImmediate(); // freed now: a tween that wrote to it would be caught by the
                                // sanitizer
    mChild = nullptr;
    // The first of these updates could already end the shake; the others show that its OnKill does
    // not run a second time.
    Step(0.2f, 3);
    EXPECT_FALSE(orphan.IsActive());
    EXPECT_EQ(kills, 1);
    // The parent's tween lasts five seconds and must not be affected by the child's end.
    EXPECT_TRUE(TweenManager::Default().IsTweening(&mParent->GetTransform()));
}

TEST_F(TransformTweensTest, ShakeScaleAndPunchComeBackToRest) {
    TransformTweens::ShakeScale(Child(), 0.5f, {0.3f, 0.3f, 0.3f}, 10, 50.0f, true);
    TransformTweens::PunchPosition(Child(), {0, 2, 0}, 0.5f, 5, 0.5f);
    // Five steps reach the middle of the 0.5 s, where both values must be away from rest; five
    // more reach the end, where both must be back.
    Step(0.05f, 5);
    EXPECT_NE(Child().LocalScale(), Vector3::One());
    EXPECT_NE(Child().LocalPosition(), Vector3::Zero());
    Step(0.05f, 5);
    EXPECT_EQ(Child().LocalScale(), Vector3::One());
    EXPECT_EQ(Child().LocalPosition(), Vector3::Zero());
}

TEST_F(TransformTweensTest, PathTurnsTheTargetAlongTheWay) {
    SceneObject* ship = mScene.CreateObject("ship");
    Transform& t = ship->GetTransform();

    // Side-scroller: the ship's right axis follows the path in its plane.
    PathOptions flat;
    flat.mode = PathMode::SIDE_SCROLLER_2D;
    flat.lookAt = true;
    flat.lookAhead = 0.01f;
    // The path starts where the ship stands, at the origin, so its length is 4 + 4 = 8. After a
    // quarter the ship has covered 2 units, and after three quarters 6, which is 2 up the second
    // leg.
    TransformTweens::Path(t, {{4, 0, 0}, {4, 4, 0}}, 1.0f, flat).SetEase(Ease::LINEAR);
    Step(0.25f);
    ExpectNear(t.Position(), {2, 0, 0});
    ExpectNear(t.Rotation() * Vector3::Right(), {1, 0, 0});
    Step(0.5f);
    ExpectNear(t.Position(), {4, 2, 0});
    ExpectNear(t.Rotation() * Vector3::Right(), {0, 1, 0});
    Step(0.25f);
    ExpectNear(t.Position(), {4, 4, 0});

    // Full 3-D with the ship's nose along -x: flying towards -y points -x down.
    PathOptions nose;
    nose.type = PathType::CATMULL_ROM;
    nose.lookAt = true;
    // Names the ship's own axis that is to follow the path, so turning this vector by the
    // resulting rotation must give the direction of flight.
    nose.forward = {-1, 0, 0};
    nose.up = {0, 0, 1};
    // The first way point is where the ship already stands, so that leg has no length; the
    // direction must still come out as -y.
    TransformTweens::Path(t, {{4, 4, 0}, {4, 0, 0}}, 1.0f, nose).SetEase(Ease::LINEAR);
    Step(0.5f);
    ExpectNear(t.Rotation() * Vector3{-1, 0, 0}, {0, -1, 0}, 1e-3f);
    Step(0.5f);
    ExpectNear(t.Position(), {4, 0, 0});
}
