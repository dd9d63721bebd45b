/*
 * Builds the board's shared tweens by setting an ease on the engine's transform tweens and handing
 * the result back, so callers can chain or kill it. The jelly shake also hooks its own end to
 * bring the scale back to one, and the swap joins two moves in a sequence.
 */
#include "presentation/AnimUtils.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"

#include <memory>

engine::Tween AnimUtils::Animate(engine::Transform& transform, engine::Vector3 to, bool local,
                                 float duration, engine::Ease mode) {
    engine::Tween tween = local ? engine::TransformTweens::MoveLocal(transform, to, duration)
                                : engine::TransformTweens::Move(transform, to, duration);
    tween.SetEase(mode);
    return tween;
}

engine::Tween AnimUtils::AnimatedJellyScale(engine::Transform& transform, float amount,
                                            float duration, engine::Ease mode,
                                            bool resetScaleToOne) {
    engine::Tween tween = engine::TransformTweens::ShakeScale(
        transform, duration, engine::Vector3{amount, amount, amount}, JELLY_VIBRATO,
        JELLY_RANDOMNESS, true);
    tween.SetEase(mode);
    if (resetScaleToOne) {
        engine::Transform* target = &transform;
        // The object can be destroyed before the shake ends, so the raw pointer is used only while
        // this watch says it is alive.
        engine::LifetimeWatch alive = transform.GetObject().Watch();
        auto settle = [target, alive] {
            if (alive.Alive()) {
                engine::TransformTweens::Scale(*target, 1.0f, JELLY_RESET_DURATION);
            }
        };
        // A tween killed with completion runs both: the settle starts once, on completion.
        std::weak_ptr<engine::TweenCore> self = tween.Core();
        tween.OnComplete(settle).OnKill([settle, self] {
            const std::shared_ptr<engine::TweenCore> core = self.lock();
            // A shake killed halfway is not complete and settles here. One that finished has
            // already settled in OnComplete and is skipped.
            if (!core || !core->IsComplete()) {
                settle();
            }
        });
    }
    return tween;
}

engine::Sequence AnimUtils::AnimatedSwapWith(engine::RectTransform& rt,
                                             engine::RectTransform& other, float duration,
                                             engine::Ease mode) {
    // Local positions rather than anchored ones: they are the same for siblings with the same
    // anchors, and stay right for pieces whose anchors differ.
    const engine::Vector3 rtStart = rt.LocalPosition();
    // Both starts are read before either move is made. With the pieces at x 10 and 30, the first
    // goes to 30 and the second to 10.
    const engine::Vector3 otherStart = other.LocalPosition();
    engine::Sequence sequence = engine::Tweens::NewSequence();
    // Both moves are inserted at time 0 so that they run side by side, and the sequence lasts one
    // duration, not two.
    sequence.Insert(0, engine::TransformTweens::MoveLocal(rt, otherStart, duration).SetEase(mode));
    sequence.Insert(0, engine::TransformTweens::MoveLocal(other, rtStart, duration).SetEase(mode));
    return sequence;
}
