/*
 * Moves the wheel between two states: held, where its angle follows the pointer, and free, where
 * it coasts and slows. Pointer handlers sample the pointer in polar form around the wheel and set
 * the state and speed; Step turns these into the angle and rotates the views. A fast enough
 * release passes through SpinLock, which shuts out the pointer until Step sees the speed fall
 * below STOPPED_SPEED and calls SpinUnlock. Wheel and arrow are told of both moments.
 */
#include "progress/SpinnyPhysics.h"

#include "engine/Random.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Time.h"
#include "input/InputManager.h"
#include "progress/MathUtil.h"
#include "progress/SpinnyArrow.h"
#include "progress/SpinnyWheel.h"

#include <algorithm>
#include <cmath>

void SpinnyPhysics::Start() {
    angularPosition = 0;
    angularVelocity = 0;
    angularPositionOnDown = 0;
    wheelRotation = {};
    lastSeconds = static_cast<float>(engine::Time::RealtimeSinceStartup());
    deltaSeconds = 1;
    mIsFree = true;
}

void SpinnyPhysics::FixedUpdate() {
    Step(engine::Time::FixedDeltaTime());
}

void SpinnyPhysics::MeasureWheel() {
    if (!wheelRect) {
        return;
    }
    const auto corners = wheelRect->WorldCorners();
    // Half of one side is the radius, and the middle of a diagonal is the centre; neither changes
    // as the square turns.
    wheelRadius = (corners[1] - corners[0]).Magnitude() / 2;
    wheelCenter = ((corners[0] + corners[2]) * 0.5f).XY();
}

void SpinnyPhysics::Step(float seconds) {
    MeasureWheel();
    wheelRotation = {0, 0, angularPosition * SpinnyWheel::RAD_TO_DEG};
    if (wheelRect) {
        wheelRect->SetLocalEulerAngles(wheelRotation);
    }
    for (engine::RectTransform* view : wheelFriends) {
        if (view) {
            view->SetLocalEulerAngles(wheelRotation);
        }
    }
    if (mIsFree) {
        angularPosition =
            MathUtil::PeriodicMod(angularPosition + angularVelocity * seconds, MathUtil::TWO_PI);
        // The loss is per step, not per second, so a different fixed step changes how long the
        // wheel coasts. From speed 30 at the default damping it takes about 530 steps to drop
        // below 0.01.
        angularVelocity *= 1 - damping;
        // Only a free wheel can end a locked spin; while it is held this test is not reached.
        if (useSpinLock && isSpinLockActive && std::fabs(angularVelocity) < STOPPED_SPEED) {
            SpinUnlock();
        }
    } else {
        angularPosition = MathUtil::PeriodicMod(currentMousePolarPosition.y - angularPositionOnDown,
                                                MathUtil::TWO_PI);
    }
}

void SpinnyPhysics::SamplePointer() {
    MeasureWheel();
    engine::Vector3 pointer{};
    if (!InputManager::GetTouchPosition(pointer)) {
        pointer = {};
    }
    const engine::Vector2 p = pointer.XY() - wheelCenter;
    // An unmeasured wheel yields distance 1, which counts as outside the rim, so it cannot be
    // grabbed.
    const float distance = wheelRadius > 0 ? p.Magnitude() / wheelRadius : 1;
    currentMousePolarPosition = {distance, std::atan2(p.y, p.x)};
}

void SpinnyPhysics::Grab() {
    mIsFree = false;
    angularVelocity = 0;
    // Keeping the offset between pointer and wheel stops the wheel from jumping when caught.
    // Pointer at 2.0 and wheel at 0.5 store 1.5; moving the pointer to 2.2 then puts the wheel at
    // 0.7.
    angularPositionOnDown = currentMousePolarPosition.y - angularPosition;
}

void SpinnyPhysics::OnPointerDown(engine::PointerEventData&) {
    SamplePointer();
    lastMousePolarPosition = currentMousePolarPosition;
    if (currentMousePolarPosition.x >= 1 || !AcceptsInput()) {
        return;
    }
    Grab();
}

void SpinnyPhysics::OnDrag(engine::PointerEventData&) {
    SamplePointer();
    deltaMousePolarPosition = currentMousePolarPosition - lastMousePolarPosition;
    // Crossing the angle's seam (+-pi) is a small turn, not a whole one.
    deltaMousePolarPosition.y =
        MathUtil::RepeatInterval(-MathUtil::HALF_PI, MathUtil::HALF_PI, deltaMousePolarPosition.y);
    const bool wasInside = lastMousePolarPosition.x < 1;
    const bool isInside = currentMousePolarPosition.x < 1;
    if (wasInside && AcceptsInput()) {
        const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
        // The lower bound avoids a division by zero when two samples share a time; the upper one
        // counts a long gap as one second.
        deltaSeconds = std::clamp(now - lastSeconds, 0.001f, 1.0f);
        lastSeconds = now;
        // Step does not move a held wheel by this speed; it takes effect on release. A turn of 0.5
        // radians in 0.02 s gives 0.8 * 0.5 / 0.02 = 20, below the default lock threshold, so such
        // a release coasts unlocked.
        angularVelocity = torque * deltaMousePolarPosition.y / deltaSeconds;
        if (!isInside) {
            // Dragged off the rim: the wheel goes with the speed of the last sample.
            mIsFree = true;
            SpinLock();
        }
    } else if (!wasInside && isInside && AcceptsInput()) {
        Grab();
    }
    lastMousePolarPosition = currentMousePolarPosition;
}

void SpinnyPhysics::OnPointerUp(engine::PointerEventData&) {
    SamplePointer();
    mIsFree = true;
    lastMousePolarPosition = currentMousePolarPosition;
    // The speed is the one left by the last drag. If leaving the rim has already locked the spin,
    // this call returns early and the angle is not randomised twice.
    SpinLock();
}

void SpinnyPhysics::SpinLock() {
    if (!useSpinLock || isSpinLockActive || std::fabs(angularVelocity) < spinLockThreshold) {
        return;
    }
    isSpinLockActive = true;
    mLog.Log("SpinLock at " + std::to_string(angularVelocity));
    // Only the angle jumps; the speed stays, so the wheel travels as far as it would have, but
    // from a random start.
    if (shouldRandomizeOutcome) {
        RandomizeOutcome();
    }
    if (spinnyWheel) {
        spinnyWheel->OnSpinLock();
    }
    if (spinnyArrow) {
        spinnyArrow->OnSpinLock();
    }
}

void SpinnyPhysics::SpinUnlock() {
    // Cleared before anyone is told, so a listener that flings the wheel again on the selection
    // can lock a new spin. The wheel restores its colours before the arrow selects.
    isSpinLockActive = false;
    mLog.Log("SpinUnlock");
    if (spinnyWheel) {
        spinnyWheel->OnSpinUnlock();
    }
    if (spinnyArrow) {
        spinnyArrow->OnSpinUnlock();
    }
}

void SpinnyPhysics::SlamTheBrake() {
    mIsFree = false;
    angularVelocity = 0;
}

void SpinnyPhysics::RandomizeOutcome() {
    if (shouldRandomizeOutcome) {
        // The generator's float draw may return its maximum; 2 pi is the same angle as 0.
        angularPosition =
            MathUtil::PeriodicMod(engine::Random::Range(0.0f, MathUtil::TWO_PI), MathUtil::TWO_PI);
    }
}

void SpinnyPhysics::Fling(float speed) {
    mIsFree = true;
    angularVelocity = speed;
    // The lock compares the magnitude, so a negative speed spins the other way just as well.
    // During a locked spin the speed is replaced without a new random angle.
    SpinLock();
}

bool SpinnyPhysics::SettleSpin(int maxSteps) {
    const float step = engine::Time::FixedDeltaTime();
    // Stepping the arrow after the wheel keeps its tip current for the selection. Without a locked
    // spin this returns true at once; a held wheel never unlocks and uses up all steps.
    for (int i = 0; i < maxSteps && isSpinLockActive; ++i) {
        Step(step);
        if (spinnyArrow) {
            spinnyArrow->Step(step);
        }
    }
    return !isSpinLockActive;
}
