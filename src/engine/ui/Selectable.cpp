/*
 * Keeps a control's pressed and hovered flags and tints its target graphic to match. Pointer
 * events, disabling and updates all end in one step that picks the colour afresh from the current
 * state.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
    mInteractable = interactable;
    if (!interactable) {
        // Drops the press so that it does not show again when interaction returns.
        mPressed = false;
    }
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return mInteractable && CanvasGroup::InteractableAt(GetObject());
}

Graphic* Selectable::TargetGraphic() const {
    if (mTargetSet) {
        // Once set, even to null, the target no longer falls back to the object's own graphic; the
        // watch guards the raw pointer.
        return mTargetWatch.Alive() ? mTarget : nullptr;
    }
    // Until one is given, the graphic on the same object, whenever it was added.
    return GetObject().GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // Must run before mTarget changes, or the old graphic would keep its last state tint.
    if (Graphic* old = TargetGraphic()) {
        old->SetStateTint(Color::White());
    }
    mTarget = graphic;
    mTargetWatch = graphic ? graphic->Watch() : LifetimeWatch();
    mTargetSet = true;
    ApplyTint();
}

void Selectable::OnDisable() {
    mPressed = false;
    mHovered = false;
    ApplyTint();
}

void Selectable::Update() {
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) {
        mPressed = true;
    }
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    mPressed = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    mHovered = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    mHovered = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* target = TargetGraphic();
    if (!target) {
        return;
    }
    // The order sets precedence: disabled beats pressed, and pressed beats hovered.
    if (!IsInteractable()) {
        target->SetStateTint(mColors.disabled);
    } else if (mPressed) {
        target->SetStateTint(mColors.pressed);
    } else if (mHovered) {
        target->SetStateTint(mColors.highlighted);
    } else {
        target->SetStateTint(mColors.normal);
    }
}

} // namespace engine
