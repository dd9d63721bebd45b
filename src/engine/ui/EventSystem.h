#pragma once

#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace engine {

class Graphic;
class InputState;
class SceneObject;

/// Turns the frame's pointer input into pointer events for the UI.
///
/// Each frame it finds the top-most raycast target under the pointer: the one drawn last, so
/// overlay canvases above everything a camera shows; cameras by depth; within a camera, world
/// objects with a PointerCollider (by their sprite's sorting order) below its canvases; canvases
/// by sorting order; then later in the hierarchy. It sends, in this order: exit / enter for what
/// the pointer left and reached; press to the target (or its nearest ancestor that handles it),
/// which becomes the press target; drag while the pointer moves, to the drag target chosen at
/// the press; release to the press target, and click when the release is over it (a canceled
/// touch ends the press without a click).
///
/// Deactivating the object that carries it (or disabling it) switches all pointer events off:
/// hovered objects get their exit, a press in progress is forgotten without a release. When it
/// is destroyed nobody is told anything.
class EventSystem : public Component {
public:
    /// The event system that dispatches: the one enabled last; nullptr when none is enabled.
    static EventSystem* Current();
    /// The frame driver's entry point: the current event system processes the engine's input.
    static void DispatchFrame();

    /// One frame of dispatch from an input state (does nothing while disabled or inactive).
    void Process(const InputState& input);

    /// Pixels the pointer must move from the press before dragging begins (0: at once).
    float DragThreshold() const { return mDragThreshold; }
    void SetDragThreshold(float pixels) { mDragThreshold = pixels < 0 ? 0 : pixels; }

    /// Objects of the raycast targets (graphics and pointer colliders) under the screen point,
    /// top-most first.
    std::vector<SceneObject*> RaycastAll(Vector2 screenPoint) const;
    /// The object of the top-most raycast target under the point; nullptr when none.
    SceneObject* RaycastTopMost(Vector2 screenPoint) const;

    /// The object under the pointer as of the last dispatch; nullptr when none.
    SceneObject* HoveredObject() const;
    /// The object that took the press in progress; nullptr when none.
    SceneObject* PressTarget() const;
    bool IsPointerOverTarget() const { return HoveredObject() != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Held {
        SceneObject* object = nullptr;
        LifetimeWatch watch;
        SceneObject* Get() const { return watch.Alive() ? object : nullptr; }
    };

    void UpdateHover(SceneObject* hit, PointerEventData& event);
    void Press(SceneObject* hit, PointerEventData& event);
    void Drag(PointerEventData& event);
    void Release(SceneObject* hit, PointerEventData& event);
    void FillEvent(PointerEventData& event) const;
    /// False once a handler has switched this event system off or destroyed it.
    bool StillDispatching(const LifetimeWatch& self) const;

    float mDragThreshold = 0;
    std::vector<Held> mHoverChain; // hovered object first, then its ancestors
    bool mPressActive = false;
    Held mPressTarget;
    Held mDragTarget;
    bool mDragging = false;
    Vector2 mPressPosition;
};

} // namespace engine
