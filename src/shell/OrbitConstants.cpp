#include "shell/OrbitConstants.h"

#include <limits>

OrbitConstants* OrbitConstants::sInstance = nullptr;

OrbitConstants::~OrbitConstants() {
    if (sInstance == this) {
        sInstance = nullptr;
    }
}

const OrbitConstants& OrbitConstants::Tuning() {
    if (sInstance) {
        return *sInstance;
    }
    static const OrbitConstants defaults;
    return defaults;
}

void OrbitConstants::Attached() {
    sInstance = this;
}

void OrbitConstants::OverrideAllAnimationSpeeds(float animationSpeed) {
    SWAP_SPEED = animationSpeed;
    FALL_SPEED = animationSpeed;
    COIN_FLYING_SPEED = animationSpeed;
    SHUFFLE_SPEED = animationSpeed;
    BG_SHIP_SPEED = animationSpeed;
    BG_PLANET_SPEED = animationSpeed;
    BOOSTER_FLY_IN_SPEED = animationSpeed;
    POPUP_SCORE_TEXT_DELAY = animationSpeed;
}

void OrbitConstants::ConfigureForPlay() {
    // 20 moves on the first level, one more every four levels.
    GAME_MOVES_DIFFICULTY = 1.0f;
    // Two goals from the first level on (the match-any goal and a colour), so no level is won
    // before it is played; each colour goal asks for at least 8 pieces, a few good matches.
    GOAL_TARGET_RANGE = {2, 8};
    // Played out on the real board, a careful player then wins most levels with a few moves to
    // spare, while swapping at random loses about half of them from level 7 on; at 1 even
    // random swaps win nearly every level.
    GOAL_DIFFICULTY = 2.0f;
    // Seconds per swap, fall and shuffle: quick enough that a cascade of four steps is over in
    // about two seconds, slow enough to follow where each piece went.
    SWAP_SPEED = 0.2f;
    FALL_SPEED = 0.3f;
    SHUFFLE_SPEED = 0.5f;
    // A plain three (30 points) earns no word; four (60), five (100), six (150) and bigger steps
    // do. The last pair only closes the list: no removal step reaches its amount.
    POPUP_SCORE_TEXT = {
        {"Good!", {}, 60},     {"Great!", {}, 100},      {"Excellent!", {}, 150},
        {"Amazing!", {}, 200}, {"Incredible!", {}, 300}, {"", {}, std::numeric_limits<int>::max()},
    };
}
