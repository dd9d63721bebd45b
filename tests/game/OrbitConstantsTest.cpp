#include <gtest/gtest.h>

#include "content/PlayTuning.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "shell/OrbitConstants.h"

#include <string>

TEST(OrbitConstantsTest, IsReachableFromCreationUntilDestroyed) {
    engine::Scene scene;
    engine::SceneObject* object = scene.CreateObject("constants");
    object->SetActive(false); // reachable before the scene wakes the object
    auto* constants = object->AddComponent<OrbitConstants>();
    EXPECT_EQ(OrbitConstants::I(), constants);
    object->DestroyImmediate();
    EXPECT_EQ(OrbitConstants::I(), nullptr);
}

TEST(OrbitConstantsTest, OverridingAnimationSpeedsLeavesOtherValuesAlone) {
    engine::Scene scene;
    auto* c = scene.CreateObject("constants")->AddComponent<OrbitConstants>();
    c->OverrideAllAnimationSpeeds(0.0f);
    for (float speed :
         {c->SWAP_SPEED, c->FALL_SPEED, c->COIN_FLYING_SPEED, c->SHUFFLE_SPEED, c->BG_SHIP_SPEED,
          c->BG_PLANET_SPEED, c->BOOSTER_FLY_IN_SPEED, c->POPUP_SCORE_TEXT_DELAY}) {
        EXPECT_EQ(speed, 0.0f);
    }
    EXPECT_EQ(c->GOAL_DIFFICULTY, 1.0f);
    EXPECT_EQ(c->MAX_FRAMES_UNTIL_HINT, 280);
    EXPECT_EQ(c->CAGE_BREAK_ANIM_SCALE.x, 8.0f);
    EXPECT_EQ(c->SUCCESS_BG_SPIN_SPEED.z, 1.0f);
}

TEST(OrbitConstantsTest, PlayValuesGiveMovesAndARatingForEveryNamedStep) {
    engine::Scene scene;
    auto* c = scene.CreateObject("constants")->AddComponent<OrbitConstants>();
    EXPECT_EQ(static_cast<int>(20.0f * c->GAME_MOVES_DIFFICULTY), 0) << "the bare default";
    content::TuneForPlay(*c);
    EXPECT_EQ(static_cast<int>((0 * 0.25f + 20.0f) * c->GAME_MOVES_DIFFICULTY), 20);

    // The rating a removal step's points get: the pair whose amount range holds them.
    auto rating = [&](int points) -> std::string {
        const auto& pairs = c->POPUP_SCORE_TEXT;
        if (pairs.empty() || points < pairs.front().amount) {
            return "<none>";
        }
        std::string text;
        for (size_t i = 0; i + 1 < pairs.size(); ++i) {
            if (pairs[i].amount <= points && points < pairs[i + 1].amount) {
                text = pairs[i].key;
            }
        }
        return text;
    };
    const auto& pairs = c->POPUP_SCORE_TEXT;
    for (size_t i = 1; i < pairs.size(); ++i) {
        EXPECT_LT(pairs[i - 1].amount, pairs[i].amount) << "amounts ascend";
    }
    EXPECT_EQ(rating(30), "<none>"); // a plain three
    EXPECT_EQ(rating(60), "Good!");
    EXPECT_EQ(rating(100), "Great!");
    EXPECT_EQ(rating(150), "Excellent!");
    EXPECT_EQ(rating(175), "Excellent!");
    EXPECT_EQ(rating(200), "Amazing!");
    // Even a whole board in one step (49 pieces at 25) is named, never the empty text.
    EXPECT_EQ(rating(49 * 25), "Incredible!");
}
