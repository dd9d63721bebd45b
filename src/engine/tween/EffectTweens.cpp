/*
 * Builds the generator at the first call; later calls share it.
 */
#include "engine/tween/EffectTweens.h"

namespace engine {

RandomGenerator& TweenRandom() {
    static RandomGenerator sGenerator{0x5eed5a4e};
    return sGenerator;
}

} // namespace engine
