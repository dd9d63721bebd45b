#pragma once

#include "engine/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

class SpinnyPhysics;
class SpinnyWheel;

/// The spring-loaded pointer above the wheel: the pegs kick it aside as they pass under its tip,
/// and when the wheel stops it picks the slice under the tip. Lengths are in wheel radii from
/// the wheel's centre, angles in radians.
class SpinnyArrow : public engine::Component {
public:
    /// Brings the arrow's view in front of the wheel.
    void OnWheelStarted();
    void OnSpinLock() {}
    /// Selects the slice under the tip.
    void OnSpinUnlock();
    /// The slice under the tip for this wheel angle; -1 without slices.
    int SliceUnderTip(float wheelAngle) const;
    /// One physics step of `seconds`; FixedUpdate runs it on the engine's fixed step.
    void Step(float seconds);

    SpinnyPhysics* spinnyPhysics = nullptr;
    SpinnyWheel* spinnyWheel = nullptr;
    engine::RectTransform* wheelRect = nullptr;
    engine::RectTransform* arrowRect = nullptr;
    engine::Vector2 arrowCenter{0, 1.3f};
    float arrowLength = 0.4f;
    float arrowTipRadius = 0.01f;
    /// Degrees: where the arrow rests (straight down).
    float equilibrium = 270;
    float stiffness = 0.96f;
    float damping = 0.29f;
    float pegColliderRadius = 0.1f;
    /// Fraction of pi the arrow swings at most either side of rest.
    float maxDisplacement = 0.2f;
    float angularPosition = 0;
    float angularVelocity = 0;
    engine::Vector2 arrowTipCenter;
    float pegDistanceFromWheelCenter = 0.814f;
    bool isArrowTouchingPeg = false;
    /// Degrees: the arrow's picture points up.
    float arrowImageAngle = 90;
    /// UI units.
    float wheelRadius = 394.5f;
    float wheelAngularPosition = 0;
    float wheelAngularVelocity = 0;

protected:
    void Start() override;
    void FixedUpdate() override;
};
