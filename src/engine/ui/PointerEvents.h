#pragma once

#include "engine/Math.h"

namespace engine {

class SceneObject;

/// What a pointer handler is told. The object pointers are valid for the duration of the call
/// only; keep a Watch() of an object to hold on to it.
struct PointerEventData {
    /// Screen pixels, origin bottom-left.
    Vector2 position;
    /// Movement since the previous frame.
    Vector2 delta;
    /// Where the pointer went down.
    Vector2 pressPosition;
    /// The top-most raycast target under the pointer now, nullptr when none.
    SceneObject* hit = nullptr;
    /// The object that took the press (handles press or click); nullptr when none did.
    SceneObject* pointerPress = nullptr;
    /// The object that takes the drag of this press; nullptr when none.
    SceneObject* pointerDrag = nullptr;
    /// Moved past the drag threshold since the press.
    bool dragging = false;
    /// The release was over the object that took the press (or one of its children).
    bool releasedOverPress = false;
    /// The system took the touch away (a call, a gesture): the press ends without a click.
    bool canceled = false;
};

// Handler interfaces: a component that implements one receives that event. Events go to the
// object under the pointer or, when it has no such handler, its nearest ancestor that has one.

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};

/// The pointer went down over the object. The object that takes it receives the release.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};

/// The press this object took has ended, wherever the pointer is now.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};

/// Pressed and released over the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};

/// Every frame the pointer moves while this object's press lasts.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

} // namespace engine
