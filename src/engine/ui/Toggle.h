#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;

/// An on/off control. A click flips it while interactable; every change of the state reports the
/// new value, and the optional check graphic is shown only while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return mIsOn; }
    /// Reports the change to the listeners when the value differs.
    void SetIsOn(bool on);
    /// Sets the state without telling the listeners (loading saved settings).
    void SetIsOnWithoutNotify(bool on);
    UIEvent<bool>& OnValueChanged() { return mOnValueChanged; }

    /// Shown while on; may be nullptr.
    Graphic* CheckGraphic() const;
    void SetCheckGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& event) override;

protected:
    void OnEnable() override;

private:
    void ShowCheck();

    bool mIsOn = true;
    UIEvent<bool> mOnValueChanged;
    Graphic* mCheck = nullptr;
    LifetimeWatch mCheckWatch;
};

} // namespace engine
