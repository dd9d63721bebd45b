/*
 * Turns an object about its z axis by swipes and shows a sliding popup on a click. Update first
 * plays out the current spin and looks at the pointer only at rest, so a swipe can't change a
 * running spin.
 */
#include "progress/Spin.h"

#include "engine/DebugLog.h"
#include "engine/input/Input.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {

constexpr float POPUP_MOVE_SECONDS = 0.25f;
constexpr float POPUP_SHOW_SECONDS = 1.0f;

std::optional<float> ParseFloat(const std::string& text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text has to be one finite number: "1.5" passes, while "", "1.5x" and "inf" are
    // refused and leave the caller's setting as it was.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

void Spin::SetSpeed(const std::string& speed) {
    if (const auto value = ParseFloat(speed)) {
        swipeSpeedX = *value;
        swipeSpeedY = *value;
    }
}

void Spin::SetDecay(const std::string& dec) {
    if (const auto value = ParseFloat(dec)) {
        // Multiplied in once per frame, so it has to be below 1 for a spin to die down: at 0.9, a
        // turn of 10 goes to 9, then 8.1.
        rotateDecay = *value;
    }
}

void Spin::SetSwipeLimit(const std::string& lim) {
    if (const auto value = ParseFloat(lim)) {
        swipeMagnitudeMin = *value;
    }
}

void Spin::OnPointerEnter(engine::PointerEventData&) {
    mIsPointerOver = true;
}

void Spin::OnPointerExit(engine::PointerEventData&) {
    mIsPointerOver = false;
}

void Spin::Update() {
    if (std::fabs(rotX) > 0.1f || std::fabs(rotY) > 0.1f) {
        GetTransform().Rotate({0, 0, rotX + rotY}, true);
        isSpinning = true;
        rotX *= rotateDecay;
        rotY *= rotateDecay;
    } else if (isSpinning) {
        isSpinning = false;
        // The double remainder makes negative angles positive before 15 is added: -30 becomes 330
        // and logs 345.
        const int angle = static_cast<int>(GetTransform().EulerAngles().z);
        engine::DebugLog::Log("Num of angle: " + std::to_string((angle % 360 + 360) % 360 + 15));
    }
    if (mIsPointerOver && !isSpinning) {
        WhilePointerOver();
    }
}

void Spin::WhilePointerOver() {
    // The finger's movement in this frame; none without a moving touch.
    swipeDelta = {};
    if (engine::Input::TouchCount() == 1) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Moved) {
            swipeDelta = touch.deltaPosition;
        }
    }
    // With a limit of 0 even a resting pointer counts as a swipe, and the popup branch is never
    // reached.
    if (swipeDelta.Magnitude() >= swipeMagnitudeMin) {
        const float frame = engine::Time::DeltaTime();
        rotX = -swipeDelta.x * swipeSpeedX * frame;
        rotY = swipeDelta.y * swipeSpeedY * frame;
    } else if (engine::Input::GetMouseButtonUp(0) && isPopupReady) {
        // Cleared before the routine starts, so further clicks are ignored until ShowPopup sets it
        // again at its end.
        isPopupReady = false;
        StartRoutine(ShowPopup());
    }
}

engine::Routine Spin::ShowPopup() {
    if (popup && popupStart && popupPosition && popupEnd) {
        popup->SetPosition(popupStart->Position());
        // Not awaited: the slide in runs during the wait below and uses up 0.25 of its 1 second.
        engine::TransformTweens::Move(*popup, popupPosition->Position(), POPUP_MOVE_SECONDS);
        co_await engine::NextFrame{};
        co_await engine::WaitSecondsRealtime{POPUP_SHOW_SECONDS};
        // Back at the start only once it has slid all the way out.
        co_await engine::TransformTweens::Move(*popup, popupEnd->Position(), POPUP_MOVE_SECONDS);
        popup->SetPosition(popupStart->Position());
    }
    isPopupReady = true;
}
