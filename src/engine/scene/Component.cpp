/*
 * Runs a component's lifecycle hooks and forwards its other requests to its object, scene or the
 * routine runner. RefreshState compares the state the component should have with the one last
 * reported, and calls Awake, OnEnable or OnDisable to close the gap. RunDestroyHooks does the
 * closing calls. Hooks may destroy the component, so both hold a LifetimeWatch and test it before
 * touching members again.
 */
#include "engine/scene/Component.h"

#include "engine/DebugLog.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Transform& Component::GetTransform() const {
    return mObject->GetTransform();
}

RectTransform* Component::GetRectTransform() const {
    return mObject->GetRectTransform();
}

Scene& Component::GetScene() const {
    return mObject->GetScene();
}

const std::string& Component::Name() const {
    return mObject->Name();
}

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) {
        return;
    }
    mEnabled = enabled;
    RefreshState();
}

void Component::Destroy() {
    mObject->GetScene().Destroy(this);
}

void Component::DestroyImmediate() {
    mObject->GetScene().DestroyImmediate(this);
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    if (mDestroying || !mObject->ActiveInHierarchy()) {
        DebugLog::LogWarning("routine '" + name + "' not started: object '" + mObject->Name() +
                             "' is inactive");
        return {};
    }
    // The watch ties the routine to this component's life; the pointer is the host key that the
    // stop calls by name and StopAllRoutines pass.
    return RoutineRunner::Default().Start(std::move(routine), Watch(), this, std::move(name));
}

void Component::StopRoutine(RoutineHandle handle) {
    RoutineRunner::Default().Stop(handle);
}

void Component::StopRoutine(std::string_view name) {
    RoutineRunner::Default().Stop(this, name);
}

void Component::StopAllRoutines() {
    RoutineRunner::Default().StopAll(this);
}

void Component::RefreshState() {
    LifetimeWatch self = Watch();
    // While the scene is building, no component counts as live, so Awake and OnEnable wait for a
    // later call.
    bool live = !mDestroying && !mObject->GetScene().Building() && mObject->ActiveInHierarchy();
    if (live && !mAwoken) {
        // Set before the call, so a RefreshState from inside Awake doesn't run it twice. If Awake
        // calls SetEnabled(false), the check below finds nothing to change and OnEnable is not
        // run.
        mAwoken = true;
        Awake();
        if (!self.Alive()) {
            return;
        }
        // Awake may have switched things off again
        live = !mDestroying && mObject->ActiveInHierarchy();
    }
    bool want = live && mEnabled && mAwoken;
    if (want == mEnabledState) {
        return;
    }
    // Recorded before the hook, so a nested call made from it compares against the new state.
    mEnabledState = want;
    mObject->GetScene().ComponentStateChanged(*this);
    if (want) {
        OnEnable();
    } else {
        OnDisable();
        // Disabling a component on an active object leaves its routines running.
        if (self.Alive() && !mObject->ActiveInHierarchy()) {
            // an inactive object runs no routines
            StopAllRoutines();
        }
    }
}

void Component::RunStart() {
    mStarted = true;
    Start();
}

void Component::RunDestroyHooks() {
    LifetimeWatch self = Watch();
    // Set first, so hooks below can neither start routines nor bring the component back to
    // enabled.
    mDestroying = true;
    if (mEnabledState) {
        mEnabledState = false;
        mObject->GetScene().ComponentStateChanged(*this);
        OnDisable();
        if (!self.Alive()) {
            return;
        }
    }
    StopAllRoutines();
    if (mAwoken) {
        OnDestroy();
    }
}

} // namespace engine
