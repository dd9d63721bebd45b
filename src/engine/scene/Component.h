#pragma once

#include "engine/Lifetime.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"

#include <string>
#include <string_view>

namespace engine {

class Drawable;
class RectTransform;
class Scene;
class SceneObject;
class Transform;

/// Behaviour attached to a scene object. Made by SceneObject::AddComponent, owned by its object.
///
/// Lifecycle, in this order:
///  - Awake: once, when the object is (or first becomes) active in the hierarchy;
///  - OnEnable / OnDisable: each time the component starts or stops being enabled on an object
///    active in the hierarchy;
///  - Start: once, before the first FixedUpdate or Update the component receives;
///  - FixedUpdate: each fixed step; Update: each frame; both only while enabled and active;
///  - OnDestroy: when it is destroyed (only if it was ever awake). Destroy() waits for the end of
///    the frame; DestroyImmediate() does it at once.
/// Routines started here stop when the object goes inactive or the component is destroyed.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& GetObject() const { return *mObject; }
    Transform& GetTransform() const;
    /// nullptr when the object has a plain transform.
    RectTransform* GetRectTransform() const;
    Scene& GetScene() const;
    const std::string& Name() const;

    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const { return mEnabledState; }
    bool Awoken() const { return mAwoken; }
    bool Started() const { return mStarted; }
    bool MarkedForDestroy() const { return mMarkedForDestroy; }

    LifetimeWatch Watch() const { return mLifetime.Watch(); }
    /// This component as something that draws, or null: found once when it joins its object, so
    /// the draw pass asks no type questions of every component each frame.
    Drawable* AsDrawable() const { return mDrawable; }

    /// Removes the component at the end of the frame; DestroyImmediate removes it now.
    void Destroy();
    void DestroyImmediate();

    /// Starts a routine hosted here: it runs to its first wait at once. Refused (invalid handle,
    /// warning in the log) while the object is inactive in the hierarchy.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(RoutineHandle handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

protected:
    /// Right after the component joins its object, before any lifecycle hook (even on an inactive
    /// object): the place to set up what the object must carry, such as a rect transform.
    virtual void Attached() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty defaults note that they are empty, so the scene stops calling them.
    virtual void Update() { mNoUpdate = true; }
    virtual void FixedUpdate() { mNoFixedUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// The window lost (false) or regained (true) the player's attention, as a phone app is sent
    /// to the background: the moment to save.
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    /// The player closed the game; frames keep running while Application::QuitHolds() says
    /// something is still being saved.
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class Scene;

    /// Brings the hooks in line with the object's state: Awake, OnEnable or OnDisable as due.
    void RefreshState();
    void RunStart();
    void RunFocusLost() { OnApplicationFocus(false); }
    void RunFocusGained() { OnApplicationFocus(true); }
    void RunQuit() { OnApplicationQuit(); }
    /// Whether the scene's per-frame passes have anything left to do with it.
    bool NeedsPasses() const { return !mStarted || !mNoUpdate || !mNoFixedUpdate; }
    /// OnDisable (if enabled) and OnDestroy (if awake); the caller frees it.
    void RunDestroyHooks();

    // The flags come first, in the sixteen bytes that begin with the vtable pointer: a pass
    // reads them and calls the hook from one cache line.
    bool mEnabled = true;
    bool mEnabledState = false;
    bool mAwoken = false;
    bool mStarted = false;
    bool mMarkedForDestroy = false;
    bool mDestroying = false;
    /// Set by the empty default hooks: this component has no Update or FixedUpdate of its own.
    bool mNoUpdate = false;
    bool mNoFixedUpdate = false;
    SceneObject* mObject = nullptr;
    Drawable* mDrawable = nullptr;
    Lifetime mLifetime;
};

} // namespace engine
