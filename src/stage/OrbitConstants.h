#pragma once

#include "engine/Math.h"
#include "engine/scene/Component.h"
#include "stage/KeyValuePair.h"

#include <vector>

/// The game's tuning values in one place. The defaults are the component's own; the scene may
/// set others, which then apply. Reachable from anywhere through I() once created.
class OrbitConstants : public engine::Component {
public:
    struct Vector2Int {
        int x = 0;
        int y = 0;
        bool operator==(const Vector2Int&) const = default;
    };

    ~OrbitConstants() override;

    /// The constants object of the running scene; nullptr before one is created.
    static OrbitConstants* I() { return sInstance; }
    /// The values in force: the running scene's, or the component's own defaults before a scene
    /// has made one. Game code reads its tuning here, so no caller repeats a default.
    static const OrbitConstants& Tuning();

    /// Every animation speed set to one value (the automated play test runs at its own pace).
    void OverrideAllAnimationSpeeds(float animationSpeed);

    int AD_FREQUENCY = 21;
    float GOAL_DIFFICULTY = 1.0f;
    float GAME_MOVES_DIFFICULTY = 0.0f;
    Vector2Int GOAL_TARGET_RANGE = {1, 1};
    float SWAP_SPEED = 1.0f;
    float FALL_SPEED = 1.0f;
    float COIN_FLYING_SPEED = 0.1f;
    float SHUFFLE_SPEED = 0.25f;
    float BG_SHIP_SPEED = 2.0f;
    float BG_PLANET_SPEED = 1.0f;
    float BOOSTER_FLY_IN_SPEED = 0.5f;
    /// Filling pieces start this far (reference pixels) above the top row.
    float FILL_DROP_HEIGHT = 150.0f;
    /// Fills land bottom row first, this many seconds apart.
    float FILL_STAGGER = 0.01f;
    /// A landing piece squashes by this share, starting this long before it lands, for the fall's
    /// or the fill's seconds.
    float LANDING_JELLY_AMOUNT = 0.1f;
    float LANDING_JELLY_LEAD = 0.1f;
    float FALL_JELLY_DURATION = 0.07f;
    float FILL_JELLY_DURATION = 0.1f;
    /// The hinted piece's wobble: its scale amount and seconds.
    float HINT_JELLY_AMOUNT = 2.0f;
    float HINT_JELLY_DURATION = 0.35f;
    /// Kept for the scene's sake; nothing reads it.
    int POPUP_THRESHOLD = 200;
    int MAX_FRAMES_UNTIL_IDLE = 200;
    int MAX_FRAMES_UNTIL_HINT = 280;
    Vector2Int BOSS_FREQUENCY = {4, 5};
    Vector2Int BOSS_MOVES = {15, 10};
    /// A boss level's animals to free: round(level x BOSS_ANIMALS_PER_LEVEL + BOSS_ANIMALS_AT_0).
    float BOSS_ANIMALS_PER_LEVEL = 0.035714291f;
    float BOSS_ANIMALS_AT_0 = 1.25f;
    /// Moves a boss level gives on top of a normal one's, for each animal to free.
    int BOSS_MOVES_PER_ANIMAL = 4;
    /// The animal types the boss cages, drawn from [x, y).
    Vector2Int BOSS_CAGED_TYPES = {7, 8};
    engine::Vector3 CAGE_BREAK_ANIM_SCALE = {8.0f, 8.0f, 0.0f};
    /// Rating texts by the points from which they apply, amounts ascending. Points at or above
    /// the last pair's amount get an empty text, so the last pair is a ceiling, not a rating.
    std::vector<KeyValuePair> POPUP_SCORE_TEXT;
    float POPUP_SCORE_TEXT_DELAY = 0.5f;
    engine::Vector3 SUCCESS_BG_SPIN_SPEED = {0.0f, 0.0f, 1.0f};

protected:
    void Attached() override;

private:
    static OrbitConstants* sInstance;
};
