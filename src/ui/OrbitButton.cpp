/*
 * Forwards pointer presses to the linked button or toggle; without a link, a press does nothing.
 */
#include "ui/OrbitButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Toggle.h"

namespace OrbitUI {

void OrbitButton::SetButtonLink() {
    button = GetObject().GetComponent<engine::Button>();
    rectTransform = GetRectTransform();
}

void OrbitButton::OnPointerDown(engine::PointerEventData&) {
    if (button) {
        button->Press();
    }
}

void OrbitButtonToggle::Toggle() {
    if (toggle) {
        toggle->SetIsOn(!toggle->IsOn());
    }
}

void OrbitButtonToggle::OnPointerDown(engine::PointerEventData&) {
    Toggle();
}

// Called after OnPointerDown, this second flip brings the toggle back to the state it had before
// the press.
void OrbitButtonToggle::OnPointerUp(engine::PointerEventData&) {
    Toggle();
}

} // namespace OrbitUI
