/*
 * Publishes the last attached constants component as the tuning in force, with a default object
 * standing in while there is none.
 */
#include "stage/OrbitConstants.h"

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
    // Built at the first call without a scene instance and then reused, so later callers share the
    // same defaults.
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
