#pragma once

#include "core/Logger.h"
#include "engine/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace engine {
class RectTransform;
}

class SpinnyArrow;
class SpinnyWheel;

/// Turns the player's drag into wheel rotation and lets the wheel coast with friction on the
/// fixed physics step. A release fast enough locks the wheel, jumps it to a random angle and
/// ignores the pointer until it has nearly stopped; then the arrow picks the slice.
class SpinnyPhysics : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler {
public:
    static constexpr float PI = 3.1415927f;
    static constexpr float TWO_PI = 6.2831855f;
    /// Below this speed (radians per second) a locked spin has ended.
    static constexpr float STOPPED_SPEED = 0.01f;

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;

    /// Locks the spin when it is fast enough (and no locked spin runs).
    void SpinLock();
    void SpinUnlock();
    /// Holds the wheel where it is, without speed.
    void SlamTheBrake();
    /// With randomising on, a random wheel angle in [0, 2 pi).
    void RandomizeOutcome();
    /// Lets the wheel go at this speed, as a release would, and tries the lock: a spin without a
    /// finger (a key or a button).
    void Fling(float speed);
    /// One physics step of `seconds`; FixedUpdate runs it on the engine's fixed step.
    void Step(float seconds);
    /// Plays a locked spin out at once, with the arrow, until it selects its slice. At most
    /// `maxSteps` steps; false when the spin was still running after them.
    bool SettleSpin(int maxSteps = 100000);
    /// Whether the wheel coasts on its own (false while the pointer holds it).
    bool IsFree() const { return mIsFree; }

    engine::Vector2 wheelCenter;
    float wheelRadius = 0;
    /// Pointer as (distance from the centre / wheel radius, angle).
    engine::Vector2 lastMousePolarPosition;
    engine::Vector2 currentMousePolarPosition;
    engine::Vector2 deltaMousePolarPosition;
    float lastSeconds = 0;
    float deltaSeconds = 1;
    /// Radians, kept in [0, 2 pi), and radians per second.
    float angularPosition = 0;
    float angularVelocity = 0;
    float angularPositionOnDown = 0;
    /// Share of the speed lost every physics step.
    float damping = 0.015f;
    float torque = 0.8f;
    float spinLockThreshold = 30;
    bool useSpinLock = true;
    bool shouldRandomizeOutcome = true;
    bool isSpinLockActive = false;
    engine::RectTransform* wheelRect = nullptr;
    /// Views that turn with the wheel.
    std::vector<engine::RectTransform*> wheelFriends;
    SpinnyWheel* spinnyWheel = nullptr;
    SpinnyArrow* spinnyArrow = nullptr;
    /// Degrees (z).
    engine::Vector3 wheelRotation;
    Logger mLog{false, "SpinnyPhysics"};

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void MeasureWheel();
    /// Where the pointer is now, in polar form, into currentMousePolarPosition.
    void SamplePointer();
    void Grab();
    bool AcceptsInput() const { return !(useSpinLock && isSpinLockActive); }

    bool mIsFree = true;
};
