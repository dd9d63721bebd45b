#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Toggle.h"
#include "ui/OrbitUIElement.h"

namespace OrbitUI {

/// The button an OrbitButton carries: its click comes from the OrbitButton's press, so the
/// pointer's own click on release is dropped instead of firing a second time.
class PressButton final : public engine::Button {
public:
    void OnPointerClick(engine::PointerEventData&) override {}
};

/// A button as a named UI element. It fires on the press itself, not on the click, so a tap
/// that slides off the button before release still counts.
class OrbitButton : public OrbitUIElement, public engine::IPointerDownHandler {
public:
    /// Takes the object's own button and rect transform.
    void SetButtonLink();
    void OnPointerDown(engine::PointerEventData& event) override;

    engine::Button* button = nullptr;
};

/// The toggle an OrbitButtonToggle carries: flipped by the OrbitButtonToggle's press only.
class PressToggle final : public engine::Toggle {
public:
    void OnPointerClick(engine::PointerEventData&) override {}
};

/// An on/off toggle as a named UI element. Only the press reaches it from the pointer: with the
/// release flipping it as well, a tap would flip it twice and change nothing.
class OrbitButtonToggle : public OrbitUIElement, public engine::IPointerDownHandler {
public:
    void Toggle();
    void OnPointerDown(engine::PointerEventData& event) override;
    /// Flips it too; for a control that reports the release on its own.
    void OnPointerUp(engine::PointerEventData& event);

    engine::Toggle* toggle = nullptr;
};

} // namespace OrbitUI
