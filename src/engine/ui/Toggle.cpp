/*
 * Keeps an on/off state and its check graphic in step, and tells listeners only when the state
 * really changes.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == mIsOn) {
        return;
    }
    SetIsOnWithoutNotify(on);
    // Invoked last, so listeners see the new state and nothing here touches the toggle after one
    // of them destroys it.
    mOnValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    mIsOn = on;
    ShowCheck();
}

Graphic* Toggle::CheckGraphic() const {
    return mCheckWatch.Alive() ? mCheck : nullptr;
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    mCheck = graphic;
    mCheckWatch = graphic ? graphic->Watch() : LifetimeWatch();
    ShowCheck();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!mIsOn);
    }
}

void Toggle::OnEnable() {
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (Graphic* check = CheckGraphic()) {
        check->SetEnabled(mIsOn);
    }
}

} // namespace engine
