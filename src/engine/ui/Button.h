#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

/// A control that reports a click: pressed and released over it while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<>& OnClick() { return mOnClick; }

    /// Clicks it from code, under the same conditions as the pointer: enabled on an active
    /// object and interactable. Returns whether the click happened.
    bool Press();

    void OnPointerClick(PointerEventData& event) override;

private:
    UIEvent<> mOnClick;
};

} // namespace engine
