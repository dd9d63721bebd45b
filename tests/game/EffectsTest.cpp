/*
 * Exercises the pooled visual effects and the small motion helpers on a real scene that is stepped
 * frame by frame. A test builds its own scene, registers templates by name where it needs effects,
 * asks for copies, and then runs enough frames for playing, returning or tweening to finish.
 * Whether a template is registered before or after the first frame matters, because start-up
 * builds the pools. Pool growth is checked twice, through the counters and through the log lines,
 * so logging has to be on and the log empty at the start.
 */
#include "ShellTestScene.h"
#include "core/Logger.h"
#include "engine/DebugLog.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "presentation/AnimUtils.h"
#include "presentation/FollowTarget.h"
#include "presentation/OrbitParticleSystem.h"
#include "presentation/OrbitPool.h"
#include "presentation/SmoothResizeUtil.h"

#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::Vector3;
using OrbitUI::OrbitParticleSystem;
using shell_test::Burst;
using shell_test::CountLines;
using shell_test::ShellScene;

namespace {

/// A scene and the logs of the pools, which the game keeps on.
struct EffectsScene : ShellScene {
    EffectsScene() {
        // The base scene is already built when this body runs, so clearing the ring also drops
        // whatever its construction logged. Later line counts then cover only what the test itself
        // causes.
        Logger::sLoggingEnabled = true;
        engine::DebugLog::ClearRing();
    }
    // Counts sixty frames to the second. The product is cut to a whole number, so the extra frame
    // carries the run past the requested time: 0.125 s gives 7.5, cut to 7, and runs 8 frames.
    void Seconds(float s) { engine->RunFrames(static_cast<int>(s * 60) + 1); }
};

// The tolerance is an absolute distance, so rounding left over by tweens and parent transforms
// does not fail a comparison.
bool Near(Vector3 a, Vector3 b) {
    return (a - b).Magnitude() < 1e-3f;
}

} // namespace

TEST(EffectsTest, ObjectPoolHandsOutFromTheFrontTakesBackToTheBackAndGrowsWhenDry) {
    EffectsScene s;
    engine::SceneObject* parent = s.Scene().CreateObject("spares");
    // The template adds nothing to its objects, since only the pool's bookkeeping matters here.
    // Its name is what later appears as the type in the growth message.
    OrbitPool pool(engine::Prefab("token", [](engine::SceneObject&) {}), parent, 3);
    EXPECT_EQ(pool.UnusedCount(), 3);
    EXPECT_EQ(parent->ChildCount(), 3u);
    for (engine::SceneObject* o : pool.AllObjects()) {
        EXPECT_FALSE(o->ActiveSelf());
    }

    // With spares x, y, z, this takes x and its return leaves y, z, x. The next two pops must
    // therefore give y and z, and the third gives x again, all without growing.
    engine::SceneObject* a = pool.Pop();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_TRUE(pool.ReturnToPool(a));
    EXPECT_FALSE(a->ActiveSelf());
    // The returned one comes back only after the other spares.
    engine::SceneObject* b = pool.Pop();
    engine::SceneObject* c = pool.Pop();
    EXPECT_NE(b, a);
    EXPECT_NE(c, a);
    EXPECT_EQ(pool.Pop(), a);
    EXPECT_EQ(pool.NumUnexpectedAdded(), 0);

    // All three objects are out, so this pop has to make a fourth. The message still reports 3,
    // the size before the growth.
    engine::SceneObject* d = pool.Pop();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(pool.NumUnexpectedAdded(), 1);
    EXPECT_EQ(pool.InUseCount(), 4);
    EXPECT_EQ(CountLines("Num unexpected particle systems added for type: token total for this "
                         "type: 3"),
              1);

    // A second return of the same object must not put it in the spare list twice.
    EXPECT_TRUE(pool.ReturnToPool(d));
    // The refusal is reported by the false result. Had d been listed twice, two later pops would
    // hand the same object to two users.
    EXPECT_FALSE(pool.ReturnToPool(d));
    EXPECT_EQ(pool.UnusedCount(), 1);
    EXPECT_EQ(pool.Pop(), d);
    EXPECT_EQ(pool.NumUnexpectedAdded(), 1);

    // A spare destroyed behind the pool's back is skipped, not handed out.
    EXPECT_TRUE(pool.ReturnToPool(b));
    // b is the only spare at this point, so skipping it leaves the pool dry and the next pop has
    // to grow it. In use are then a, c, d and the new e, which makes four.
    b->DestroyImmediate();
    engine::SceneObject* e = pool.Pop();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(pool.NumUnexpectedAdded(), 2);
    EXPECT_TRUE(e->ActiveSelf());
    EXPECT_EQ(pool.InUseCount(), 4);
}

TEST(EffectsTest, PlayedEffectsReturnToTheirPoolWhenTheyHaveDiedOut) {
    EffectsScene s;
    // Registered before the first frame, so start-up builds this pool with the two copies the
    // entry asks for.
    s.effects->particleSystems.valuePairs.push_back({"teleport", Burst("teleport"), 2});
    s.engine->RunFrames(1);
    OrbitParticleSystemPool* pool = s.effects->FindPool("teleport");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->UnusedCount(), 2);

    // Copies are handed out inactive and already count as in use; Play is what places and
    // activates them.
    OrbitParticleSystem* first = s.effects->GetParticleSystem("teleport");
    OrbitParticleSystem* second = s.effects->GetParticleSystem("teleport");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->mName, second->mName);
    EXPECT_EQ(first->GetObject().Parent(), s.effectsObject);
    EXPECT_FALSE(first->GetObject().ActiveSelf());
    EXPECT_EQ(pool->InUseCount(), 2);

    // Both start in the same frame, so both finish in the same fixed step.
    first->Play({300, 400, 0});
    second->Play({10, 20, 0});
    EXPECT_TRUE(first->GetObject().ActiveSelf());
    EXPECT_TRUE(Near(first->GetTransform().Position(), {300, 400, 0}));
    s.Seconds(0.1f);
    EXPECT_TRUE(first->ps->IsAlive());
    EXPECT_EQ(pool->InUseCount(), 2);

    // Together with the 7 frames above, 25 more make 32, enough for the burst to die out. Nobody
    // hands the copies back by hand: finishing alone must return them to the pool.
    s.Seconds(0.4f);
    EXPECT_EQ(pool->InUseCount(), 0);
    EXPECT_EQ(pool->UnusedCount(), 2);
    EXPECT_FALSE(first->destroyOnComplete);
    EXPECT_FALSE(second->destroyOnComplete);
    EXPECT_TRUE(first->GetObject().ActiveSelf()); // idle until its next play

    // Handed out again, from the front of the spare list, without growing.
    EXPECT_EQ(s.effects->GetParticleSystem("teleport"), first);
    EXPECT_EQ(pool->NumUnexpectedAdded(), 0);
}

TEST(EffectsTest, NameFirstAskedForLaterGetsElevenCopiesThenGrowsByOne) {
    EffectsScene s;
    s.engine->RunFrames(1);
    // Added after start-up has run, so no pool exists until the first request creates one. That
    // pool gets 11 copies, and the 3 in the entry plays no part.
    s.effects->particleSystems.valuePairs.push_back({"confetti", Burst("confetti"), 3});
    ASSERT_EQ(s.effects->FindPool("confetti"), nullptr);

    for (int i = 0; i < 11; ++i) {
        ASSERT_NE(s.effects->GetParticleSystem("confetti"), nullptr) << i;
    }
    OrbitParticleSystemPool* pool = s.effects->FindPool("confetti");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->InUseCount(), 11);
    EXPECT_EQ(pool->NumUnexpectedAdded(), 0);
    EXPECT_EQ(CountLines("Num unexpected particle systems added"), 0);

    // The twelfth request finds no spare and adds a single copy, not another batch. The logged
    // total is again the size before growing.
    EXPECT_NE(s.effects->GetParticleSystem("confetti"), nullptr);
    EXPECT_EQ(pool->InUseCount(), 12);
    EXPECT_EQ(pool->NumUnexpectedAdded(), 1);
    EXPECT_EQ(CountLines("Num unexpected particle systems added for type: confetti total for "
                         "this type: 11"),
              1);
}

TEST(EffectsTest, EffectAskedForBeforeStartUpKeepsItsPool) {
    EffectsScene s;
    s.effects->particleSystems.valuePairs.push_back({"sparkleArea", Burst("sparkleArea"), 2});
    // No frame has run yet, so this request creates the pool itself, with 11 copies instead of the
    // 2 in the entry. Start-up must then keep that pool; replacing it would cut the copy already
    // handed out off from its owner.
    OrbitParticleSystem* early = s.effects->GetParticleSystem("sparkleArea");
    ASSERT_NE(early, nullptr);
    OrbitParticleSystemPool* pool = s.effects->FindPool("sparkleArea");
    s.engine->RunFrames(2);
    EXPECT_TRUE(s.effects->has_updated);
    EXPECT_EQ(s.effects->FindPool("sparkleArea"), pool);
    EXPECT_EQ(pool->InUseCount() + pool->UnusedCount(), 11);
    EXPECT_EQ(s.effectsObject->ChildCount(), 11u);
    // Setting up again by hand must add no second set of copies.
    s.effects->SetUpPools();
    EXPECT_EQ(s.effectsObject->ChildCount(), 11u);
}

TEST(EffectsTest, EffectWithoutTemplateShowsNothing) {
    EffectsScene s;
    // This template builds an object without a particle effect on it, unlike the unknown name
    // below, which has no entry at all.
    s.effects->particleSystems.valuePairs.push_back(
        {"hollow", engine::Prefab("hollow", [](engine::SceneObject&) {}), 2});
    s.engine->RunFrames(1);
    EXPECT_EQ(s.effects->GetParticleSystem("nothing"), nullptr);
    EXPECT_TRUE(engine::DebugLog::Contains("No particle effect named: nothing"));
    EXPECT_EQ(s.effects->FindPool("nothing"), nullptr);
    // A template that makes no effect: its pool has nothing to give, and leaves no copies.
    EXPECT_EQ(s.effects->GetParticleSystem("hollow"), nullptr);
    // Zero children shows that the useless copies were removed and not left under the effects
    // object.
    EXPECT_EQ(s.effectsObject->ChildCount(), 0u);
}

TEST(EffectsTest, MovesEndWhereTheyWereSent) {
    EffectsScene s;
    engine::SceneObject* parent = s.Scene().CreateObject("parent");
    // The offset parent makes local and world positions differ, so mixing up the two modes would
    // show.
    parent->GetTransform().SetPosition({10, 10, 0});
    engine::SceneObject* a = s.Scene().CreateObject("a", parent);
    engine::SceneObject* b = s.Scene().CreateObject("b", parent);
    // The flag selects the space of the target: true moves a to local (50, 0, 0), false moves b to
    // world (50, 0, 0). Under a parent at (10, 10, 0), b therefore ends at local (40, -10, 0).
    AnimUtils::Animate(a->GetTransform(), {50, 0, 0}, true, 0.2f, engine::Ease::OUT_QUAD);
    AnimUtils::Animate(b->GetTransform(), {50, 0, 0}, false, 0.2f, engine::Ease::IN_OUT_SINE);
    s.Seconds(0.1f);
    EXPECT_FALSE(Near(a->GetTransform().LocalPosition(), {50, 0, 0}));
    s.Seconds(0.2f);
    EXPECT_TRUE(Near(a->GetTransform().LocalPosition(), {50, 0, 0}));
    EXPECT_TRUE(Near(b->GetTransform().Position(), {50, 0, 0}));
    EXPECT_TRUE(Near(b->GetTransform().LocalPosition(), {40, -10, 0}));

    engine::SceneObject* left = s.AddBox("left", 0, 0, 100, 100);
    engine::SceneObject* right = s.AddBox("right", 0, 0, 100, 100);
    left->GetTransform().SetLocalPosition({100, 300, 0});
    right->GetTransform().SetLocalPosition({200, 300, 0});
    AnimUtils::AnimatedSwapWith(*left->GetRectTransform(), *right->GetRectTransform(), 0.25f,
                                engine::Ease::LINEAR);
    // Runs 8 of the roughly 15 frames the swap takes. The gap changes by about 13 units a frame
    // and is near 7 at frame 7 or 8, so the limit of 15 allows for one frame of difference in
    // timing.
    s.Seconds(0.125f);
    const float gap =
        right->GetTransform().LocalPosition().x - left->GetTransform().LocalPosition().x;
    EXPECT_LT(std::fabs(gap), 15.0f) << "half way both stand near the middle";
    s.Seconds(0.2f);
    EXPECT_TRUE(Near(left->GetTransform().LocalPosition(), {200, 300, 0}));
    EXPECT_TRUE(Near(right->GetTransform().LocalPosition(), {100, 300, 0}));
}

TEST(EffectsTest, JellyScaleSettlesToOneOnlyWhenAsked) {
    // One row per combination of reset and kill. The expected result follows reset alone, so
    // stopping the shake early must not change where the scale ends.
    struct Case {
        const char* what;
        bool reset;
        bool kill;
        bool endsAtOne;
    };
    const Case cases[] = {
        {"completed, reset", true, false, true},
        {"killed half way, reset", true, true, true},
        {"completed, no reset", false, false, false},
        {"killed half way, no reset", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EffectsScene s;
        engine::SceneObject* o = s.Scene().CreateObject("gem");
        // Starting at two keeps a shake that merely returns to its starting scale from passing as
        // one that settled to one.
        o->GetTransform().SetLocalScale({2, 2, 2});
        engine::Tween jelly = AnimUtils::AnimatedJellyScale(o->GetTransform(), 0.5f, 0.4f,
                                                            engine::Ease::LINEAR, c.reset);
        s.Seconds(0.2f);
        if (c.kill) {
            jelly.Kill();
        }
        // Leaves time for the rest of the 0.4 s shake and for the settling that follows it.
        s.Seconds(0.5f);
        const bool atOne = Near(o->GetTransform().LocalScale(), Vector3::One());
        EXPECT_EQ(atOne, c.endsAtOne);
    }

    {
        // Killed with completion, both ends of the shake run, but it settles once.
        EffectsScene s;
        engine::SceneObject* o = s.Scene().CreateObject("gem");
        engine::Tween jelly = AnimUtils::AnimatedJellyScale(o->GetTransform(), 0.5f, 0.4f,
                                                            engine::Ease::LINEAR, true);
        s.Seconds(0.2f);
        // Read just before the kill, so the difference counts only tweens that the kill itself
        // creates. A rise of two would mean that completion and kill had each started a settling
        // tween.
        const uint64_t made = engine::TweenManager::Default().Made();
        jelly.Kill(true);
        EXPECT_EQ(engine::TweenManager::Default().Made(), made + 1);
    }

    // The shaken object may be gone before the shake ends.
    EffectsScene s;
    engine::SceneObject* o = s.Scene().CreateObject("gone");
    AnimUtils::AnimatedJellyScale(o->GetTransform(), 0.5f, 0.4f, engine::Ease::LINEAR, true);
    s.Seconds(0.1f);
    // Nothing is asserted afterwards: the test passes if the remaining frames run without touching
    // the destroyed object's transform.
    o->DestroyImmediate();
    s.Seconds(0.5f);
}

TEST(EffectsTest, FollowerAndResizerCloseMostOfTheGapEachStep) {
    EffectsScene s;
    engine::SceneObject* dragged = s.Scene().CreateObject("booster");
    // The factor is the share of the remaining gap closed per update: from 0 towards 100 the
    // object reaches 90, then 90 + 0.9 * 10 = 99.
    FollowTarget follow(0.9f);
    follow.Update({100, 0, 0}); // no target yet
    follow.SetTarget(dragged);
    follow.Update({100, 0, 0});
    EXPECT_TRUE(Near(dragged->GetTransform().Position(), {90, 0, 0}));
    follow.Update({100, 0, 0});
    EXPECT_TRUE(Near(dragged->GetTransform().Position(), {99, 0, 0}));
    dragged->DestroyImmediate();
    // The update after the destruction must notice that the object is gone and drop it, leaving a
    // null target.
    follow.Update({0, 0, 0});
    EXPECT_EQ(follow.Target(), nullptr);

    engine::SceneObject* target = s.AddBox("target", 0, 0, 200, 100);
    engine::SceneObject* follower = s.AddBox("follower", 0, 0, 100, 60);
    auto* resize = follower->AddComponent<SmoothResizeUtil>();
    resize->target = target->GetRectTransform();
    resize->objectToResize = follower->GetRectTransform();
    // Only the width follows, so the height stays at 60 although the target is 100 high.
    resize->matchHeight = false;
    s.engine->RunFrames(1);
    EXPECT_FLOAT_EQ(follower->GetRectTransform()->Size().x, 150);
    EXPECT_FLOAT_EQ(follower->GetRectTransform()->Size().y, 60);
    // Holds the width worked out for this step, not the target's 200. A step halves the gap: 100
    // to 150, then 175.
    EXPECT_FLOAT_EQ(resize->targetWidth, 150);
    s.engine->RunFrames(1);
    EXPECT_FLOAT_EQ(follower->GetRectTransform()->Size().x, 175);
    // With the target gone the width must stay at 175; another step towards 200 would have made it
    // 187.5.
    target->DestroyImmediate();
    s.engine->RunFrames(2);
    EXPECT_FLOAT_EQ(follower->GetRectTransform()->Size().x, 175);
}
