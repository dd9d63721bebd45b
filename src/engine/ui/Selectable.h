#pragma once

#include "engine/Lifetime.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

/// Colours a control's target graphic takes in each state (multiplied into its own colour).
struct ColorBlock {
    Color normal = Color::White();
    Color highlighted = Color(0.96f, 0.96f, 0.96f, 1.0f);
    Color pressed = Color(0.78f, 0.78f, 0.78f, 1.0f);
    Color disabled = Color(0.78f, 0.78f, 0.78f, 0.5f);
};

/// Base of the controls: interactable or not, and pressed / hovered feedback on a target
/// graphic (a graphic on the same object unless another is given).
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool Interactable() const { return mInteractable; }
    void SetInteractable(bool interactable);
    /// Its own flag, and no canvas group above turning interaction off.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return mColors; }
    void SetColors(const ColorBlock& colors) { mColors = colors; }

    bool IsPressed() const { return mPressed; }
    bool IsHovered() const { return mHovered; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;

protected:
    void OnDisable() override;
    /// Keeps the tint in step with groups that change above it.
    void Update() override;
    void ApplyTint();

private:
    bool mInteractable = true;
    bool mPressed = false;
    bool mHovered = false;
    ColorBlock mColors;
    Graphic* mTarget = nullptr;
    LifetimeWatch mTargetWatch;
    bool mTargetSet = false;
};

} // namespace engine
