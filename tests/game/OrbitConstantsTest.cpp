/*
 * Checks the game constants component in three ways: its static accessor follows the component's
 * lifetime, the blanket speed override touches only speeds and delays, and the play tuning gives
 * the expected words for removal points. Each test builds its own scene, because the accessor
 * hands out one shared instance.
 */
#include <gtest/gtest.h>

#include "content/PlayTuning.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "progress/PlayerProgressEffects.h"
#include "stage/OrbitConstants.h"

#include <string>

TEST(OrbitConstantsTest, IsReachableFromCreationUntilDestroyed) {
    engine::Scene scene;
    engine::SceneObject* object = scene.CreateObject("constants");
    object->SetActive(false); // reachable before the scene wakes the object
    auto* constants = object->AddComponent<OrbitConstants>();
    EXPECT_EQ(OrbitConstants::I(), constants);
    object->DestroyImmediate();
    // Checked without running a frame: destruction has to clear the shared pointer at once, or
    // later code would reach a dead component.
    EXPECT_EQ(OrbitConstants::I(), nullptr);
}

TEST(OrbitConstantsTest, OverridingAnimationSpeedsLeavesOtherValuesAlone) {
    engine::Scene scene;
    auto* c = scene.CreateObject("constants")->AddComponent<OrbitConstants>();
    // Zero differs from the values expected below for the untouched fields, so an override that
    // reached too far would show up.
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

// The word a player is shown for a removal step's points, with the game's tuning.
TEST(OrbitConstantsTest, ThePlayTuningNamesEveryStepFromFourPiecesUp) {
    engine::Scene scene;
    content::TuneForPlay(*scene.CreateObject("constants")->AddComponent<OrbitConstants>());
    // Null views are enough here, because choosing a word only needs the tuned constants.
    const PlayerProgressEffects effects(nullptr, nullptr);
    struct Case {
        int points;
        const char* rating; // nullptr: no popup
    };
    // Points per piece grow with the size of the step: 30 is 3 x 10, 60 is 4 x 15, 100 is 5 x 20,
    // and from six pieces on it is 25 each, so the full board gives 1225. Since 175 still reads
    // "Excellent!" and 200 does not, the next limit lies above 175 and at most at 200.
    const Case cases[] = {
        {30, nullptr},            // a plain three
        {60, "Good!"},            // four
        {100, "Great!"},          // five
        {150, "Excellent!"},      // six
        {175, "Excellent!"},      // seven
        {200, "Amazing!"},        // eight
        {49 * 25, "Incredible!"}, // the whole board in one step
    };
    for (const Case& c : cases) {
        std::string rating;
        EXPECT_EQ(effects.ChooseRating(c.points, rating), c.rating != nullptr) << c.points;
        if (c.rating) {
            EXPECT_EQ(rating, c.rating) << c.points;
        }
    }
}
