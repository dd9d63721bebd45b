#pragma once

#include "engine/Registration.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

class SceneObject;

/// Fades and gates a whole UI subtree: its alpha multiplies into every graphic below, and it can
/// make the controls below non-interactable or let the pointer pass through them.
class CanvasGroup : public Component {
public:
    CanvasGroup();
    ~CanvasGroup() override;
    /// Every group that exists, in the order they were made.
    static const std::vector<CanvasGroup*>& All() { return Registration<CanvasGroup>::All(); }
    /// Changes whenever a group is made or destroyed: a list of groups kept from before is
    /// still good while it holds.
    static uint64_t Generation() { return sGeneration; }

    float Alpha() const { return mAlpha; }
    /// Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return mInteractable; }
    void SetInteractable(bool interactable) { mInteractable = interactable; }
    /// When off, nothing below can be hit by the pointer.
    bool BlocksRaycasts() const { return mBlocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { mBlocksRaycasts = blocks; }
    /// When on, groups above this one have no effect on what is below it.
    bool IgnoreParentGroups() const { return mIgnoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { mIgnoreParentGroups = ignore; }

    /// Product of the alphas of the enabled groups on the object and above it.
    static float AlphaAt(const SceneObject& object);
    /// No enabled group on the object or above it turns interaction off.
    static bool InteractableAt(const SceneObject& object);
    /// No enabled group on the object or above it lets the pointer through.
    static bool BlocksRaycastsAt(const SceneObject& object);

private:
    static inline uint64_t sGeneration = 0;
    Registration<CanvasGroup> mRegistration{this};

    float mAlpha = 1.0f;
    bool mInteractable = true;
    bool mBlocksRaycasts = true;
    bool mIgnoreParentGroups = false;
};

} // namespace engine
