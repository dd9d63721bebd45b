#pragma once

#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

/// The tween recipes the board presentation shares; the numbers here are part of its look.
class AnimUtils {
public:
    /// Jelly shake settings.
    static constexpr int JELLY_VIBRATO = 10;
    static constexpr float JELLY_RANDOMNESS = 50.0f;
    /// Seconds to settle back to scale one after a jelly shake.
    static constexpr float JELLY_RESET_DURATION = 0.1f;

    /// Moves the transform to `to` (its local position when `local`, else its world position).
    static engine::Tween Animate(engine::Transform& transform, engine::Vector3 to, bool local,
                                 float duration, engine::Ease mode);
    /// A fading scale shake of strength `amount` on every axis. With resetScaleToOne the scale
    /// settles back to one when the shake ends, completed or killed.
    static engine::Tween AnimatedJellyScale(engine::Transform& transform, float amount,
                                            float duration, engine::Ease mode,
                                            bool resetScaleToOne);
    /// The two trade places together: each moves to where the other stood when it started.
    static engine::Sequence AnimatedSwapWith(engine::RectTransform& rt,
                                             engine::RectTransform& other, float duration,
                                             engine::Ease mode);
};
