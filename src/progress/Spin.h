#pragma once

#include "engine/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

#include <string>

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

/// A simpler spinner: a swipe over it turns it about the screen's axis with a decaying speed,
/// and a tap without a swipe slides its pop-up in and out again.
class Spin : public engine::Component,
             public engine::IPointerEnterHandler,
             public engine::IPointerExitHandler {
public:
    /// Both swipe speeds, from text; text that is not a number changes nothing.
    void SetSpeed(const std::string& speed);
    void SetDecay(const std::string& dec);
    void SetSwipeLimit(const std::string& lim);

    void OnPointerEnter(engine::PointerEventData& event) override;
    void OnPointerExit(engine::PointerEventData& event) override;

    float swipeSpeedX = 1;
    float swipeSpeedY = 1;
    float rotateDecay = 0.9f;
    float swipeMagnitudeMin = 2;
    engine::RectTransform* popup = nullptr;
    engine::Transform* popupStart = nullptr;
    engine::Transform* popupPosition = nullptr;
    engine::Transform* popupEnd = nullptr;
    engine::Vector2 swipeDelta;
    engine::Vector2 startMousePos;
    float rotX = 0;
    float rotY = 0;
    bool isSpinning = true;
    bool isPopupReady = true;

protected:
    void Update() override;

private:
    /// While the pointer is over the spinner and it stands still.
    void WhilePointerOver();
    engine::Routine ShowPopup();

    bool mIsPointerOver = false;
};
