/*
 * Swings the pointer as a damped spring and works out which slice lies under its tip. Step places
 * the view and the tip from the current angle, then tests the pegs: a touching peg dictates the
 * speed, otherwise spring and damping do, and the angle moves last. Wheel angle and speed come
 * from SpinnyPhysics, peg angles from SpinnyWheel. OnSpinUnlock relies on the tip left by the
 * latest Step and passes the chosen slice to the wheel.
 */
#include "progress/SpinnyArrow.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "progress/MathUtil.h"
#include "progress/SpinnyPhysics.h"
#include "progress/SpinnyWheel.h"

#include <cmath>

void SpinnyArrow::Start() {
    wheelRadius = 394.5f;
    angularPosition = equilibrium * SpinnyWheel::DEG_TO_RAD;
    angularVelocity = 0;
    isArrowTouchingPeg = false;
}

void SpinnyArrow::FixedUpdate() {
    Step(engine::Time::FixedDeltaTime());
}

void SpinnyArrow::OnWheelStarted() {
    if (arrowRect) {
        arrowRect->GetObject().SetAsLastSibling();
    }
}

void SpinnyArrow::Step(float seconds) {
    const float theta = angularPosition;
    arrowTipCenter = arrowCenter + engine::Vector2{std::cos(theta), std::sin(theta)} * arrowLength;
    if (arrowRect) {
        const engine::Vector2 pivot = arrowCenter * wheelRadius;
        arrowRect->SetLocalPosition({pivot.x, pivot.y, 0});
        // With the defaults, rest gives 270 - 90 = 180 degrees, which turns the upward picture
        // over to point down.
        arrowRect->SetLocalEulerAngles({0, 0, theta * SpinnyWheel::RAD_TO_DEG - arrowImageAngle});
    }
    if (spinnyWheel) {
        pegDistanceFromWheelCenter = spinnyWheel->pegDistanceFromWheelCenter;
    }

    isArrowTouchingPeg = false;
    if (spinnyPhysics && spinnyWheel) {
        wheelAngularPosition = spinnyPhysics->angularPosition;
        wheelAngularVelocity = spinnyPhysics->angularVelocity;
        for (const engine::Vector3& rotation : spinnyWheel->sliceRotations) {
            const float a = rotation.z * SpinnyWheel::DEG_TO_RAD + wheelAngularPosition;
            const engine::Vector2 peg =
                engine::Vector2{std::cos(a), std::sin(a)} * pegDistanceFromWheelCenter;
            const float gap =
                (peg - arrowTipCenter).Magnitude() - pegColliderRadius - arrowTipRadius;
            if (gap < 0) {
                // The peg carries the tip along at its own speed.
                isArrowTouchingPeg = true;
                // The arrow hangs from above, so a counter-clockwise wheel pushes the tip
                // clockwise about its pivot. With the default lengths, wheel speed 1 gives -0.814
                // / 0.4, about -2.04 radians per second.
                angularVelocity =
                    -(wheelAngularVelocity * pegDistanceFromWheelCenter) / arrowLength;
            }
        }
    }

    const float rest = equilibrium * SpinnyWheel::DEG_TO_RAD;
    if (!isArrowTouchingPeg) {
        const float x =
            MathUtil::RepeatInterval(-SpinnyPhysics::PI, SpinnyPhysics::PI, theta - rest);
        angularVelocity += seconds * (-x * stiffness - damping * angularVelocity);
    }
    angularPosition += angularVelocity * seconds;
    const float low = rest - maxDisplacement * SpinnyPhysics::PI;
    const float high = rest + maxDisplacement * SpinnyPhysics::PI;
    if (angularPosition < low || angularPosition > high) {
        // By default the swing is 0.2 * 180 = 36 degrees each way, so 234 to 306 degrees; at a
        // limit the arrow bounces back with nine tenths of its speed.
        angularPosition = angularPosition < low ? low : high;
        angularVelocity *= -0.9f;
    }
}

int SpinnyArrow::SliceUnderTip(float wheelAngle) const {
    if (!spinnyWheel || spinnyWheel->sliceRotations.empty()) {
        return -1;
    }
    const float w = MathUtil::PeriodicMod(wheelAngle, MathUtil::TWO_PI);
    // The tip's angle as seen from the turned wheel; the two extra turns keep the sum positive
    // before the modulo. A tip at 90 degrees over a wheel turned by 30 gives 60.
    const float t = MathUtil::PeriodicMod(std::atan2(arrowTipCenter.y, arrowTipCenter.x) +
                                              2 * MathUtil::TWO_PI - w,
                                          MathUtil::TWO_PI);
    int selected = -1;
    const auto& rotations = spinnyWheel->sliceRotations;
    for (int i = 0; i < static_cast<int>(rotations.size()); ++i) {
        // Start angles ascend, so the last one not beyond t wins: with eight slices, 60 degrees
        // passes 0 and 45 and selects slice 1.
        if (rotations[i].z * SpinnyWheel::DEG_TO_RAD <= t) {
            selected = i;
        }
    }
    return selected;
}

void SpinnyArrow::OnSpinUnlock() {
    if (!spinnyWheel) {
        return;
    }
    // The arrow's own copy of the wheel angle dates from its last Step, so the physics angle is
    // preferred.
    const float wheelAngle = spinnyPhysics ? spinnyPhysics->angularPosition : wheelAngularPosition;
    const int slice = SliceUnderTip(wheelAngle);
    if (slice >= 0) {
        spinnyWheel->OnSliceSelected(slice);
    }
}
