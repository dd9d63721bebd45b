#pragma once

#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class Canvas;

/// The world: owns the root objects, runs the components' per-frame hooks, destroys what was
/// marked at the end of the frame, and keeps the prefab registry.
///
/// The frame driver calls, each frame and in this order (see engine/app/Engine.cpp):
/// FixedUpdate() once per fixed step that is due, Update() after pointer events are dispatched,
/// and DestroyMarked() last, after the end-of-frame routines.
class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    /// Destroys every object (their disable and destroy hooks run).
    ~Scene();

    /// The scene that Camera::Main() and friends look in: the first scene made, until another is
    /// made active or it is destroyed.
    static Scene* Active() { return sActive; }
    void SetActive() { sActive = this; }

    // --- objects ---
    /// A new active object with a plain transform, the last child of `parent` (or the last root).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// The same with a rect transform, for UI.
    SceneObject* CreateRectObject(std::string name, SceneObject* parent = nullptr);

    std::size_t RootCount() const { return mRoots.size(); }
    /// The root at index (hierarchy order), or nullptr past the end.
    SceneObject* Root(std::size_t index) const {
        return index < mRoots.size() ? mRoots[index].get() : nullptr;
    }
    std::vector<SceneObject*> Roots() const;

    /// The first object with that name in hierarchy order; a name with '/' is a path from a root
    /// ("Canvas/Panel/Button"). Inactive objects only when includeInactive.
    SceneObject* Find(std::string_view name, bool includeInactive = false) const;
    std::vector<SceneObject*> FindAll(std::string_view name, bool includeInactive = false) const;
    SceneObject* FindWithTag(std::string_view tag) const;

    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : mRoots) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& root : mRoots) {
            auto part = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    /// Calls `visit` for every object active in the hierarchy, parents before children, siblings
    /// in order (the order things are drawn in). Return false from `visit` to skip its children.
    void VisitActive(const std::function<bool(SceneObject&)>& visit) const;

    /// Deferred: the object stays usable until DestroyMarked(). Destroying an object already
    /// marked, or already gone, does nothing.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(SceneObject* object);
    void DestroyImmediate(Component* component);
    std::size_t MarkedCount() const { return mMarked.size() + mMarkedComponents.size(); }

    // --- per-frame entry points ---
    /// One fixed step: Start for components that have not started, then FixedUpdate.
    void FixedUpdate();
    /// RefreshCanvases(), then Start for components that have not started, then Update for every
    /// enabled component, in hierarchy order. Components added during this pass start next frame.
    void Update();
    /// Lays out every root canvas for the current screen size (the driver may call it before
    /// dispatching pointer events, so a resized window hit-tests the new layout).
    void RefreshCanvases();
    /// Destroys everything marked for destruction (repeating for what their hooks mark).
    void DestroyMarked();
    /// OnApplicationFocus / OnApplicationQuit for every enabled component, in hierarchy order.
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationQuit();

    // --- prefabs ---
    /// Registers (or replaces) a prefab under its name and returns it.
    Prefab RegisterPrefab(std::string name, PrefabBuilder builder, bool rect = false);
    /// nullptr when no prefab has that name.
    const Prefab* FindPrefab(std::string_view name) const;
    /// A fresh copy under `parent`, at the position the builder gave it. An invalid prefab makes
    /// nothing and returns nullptr.
    SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);
    /// A fresh copy under `parent`, placed at a world position and rotation.
    SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent, Vector3 worldPosition,
                             Quaternion worldRotation = Quaternion::Identity());
    /// By registered name; logs an error and returns nullptr for an unknown name.
    SceneObject* Instantiate(std::string_view prefabName, SceneObject* parent = nullptr);
    SceneObject* Instantiate(std::string_view prefabName, SceneObject* parent,
                             Vector3 worldPosition,
                             Quaternion worldRotation = Quaternion::Identity());

    // --- cameras and canvases (kept up to date by their OnEnable / OnDisable) ---
    const std::vector<Camera*>& Cameras() const { return mCameras; }
    /// The first enabled camera on an object tagged "MainCamera", else nullptr.
    Camera* MainCamera() const;
    const std::vector<Canvas*>& Canvases() const { return mCanvases; }

    /// While above zero, components added do not wake (a prefab being built).
    bool Building() const { return mBuildDepth > 0; }

    /// Something that decides which components the per-frame passes visit, or in what order,
    /// has changed (a component enabled or disabled, an object moved in the hierarchy): the
    /// next pass collects its list again instead of reusing the last one.
    void PassListChanged() {
        mPassListStale = true;
        ++sTreeVersion;
    }
    /// A component was enabled, disabled or destroyed. One that has started and has neither an
    /// Update nor a FixedUpdate is in no pass list and never joins one: the lists stand. One that
    /// went away only thins the lists, which keep their order without it.
    void ComponentStateChanged(const Component& component) {
        if (component.NeedsPasses()) {
            if (component.IsActiveAndEnabled()) {
                mPassListStale = true;
            } else {
                mPassListThinned = true;
            }
        }
        ++sTreeVersion;
    }
    /// Bumped by every PassListChanged of any scene: what the frame draws, and in what order,
    /// can only have changed when it moved (see SceneDrawer).
    static uint64_t TreeVersion() { return sTreeVersion; }

private:
    friend class SceneObject;
    friend class Camera;
    friend class Canvas;

    SceneObject* Create(std::string name, SceneObject* parent, bool rect);
    SceneObject* Build(const Prefab& prefab, SceneObject* parent, const Vector3* position,
                       const Quaternion* rotation);
    /// Active, enabled components in hierarchy order with a watch each, for a pass that may
    /// change the tree while it runs.
    struct Entry {
        Component* component;
        LifetimeWatch watch;
    };
    enum class Pass { FIXED_UPDATE, UPDATE };
    /// The components one pass calls, in hierarchy order: those not started yet and those with
    /// that hook of their own. The pointers sit apart from the watches so that a steady pass
    /// reads one packed array and the components themselves.
    struct PassList {
        std::vector<Component*> components;
        std::vector<LifetimeWatch> watches;
        void Clear() {
            components.clear();
            watches.clear();
        }
        void Add(Component* c) {
            components.push_back(c);
            watches.push_back(c->Watch());
        }
        /// Still there to be called: alive, started and enabled.
        bool Callable(std::size_t i) const {
            return watches[i].Alive() && components[i]->Started() &&
                   components[i]->IsActiveAndEnabled();
        }
    };
    /// Every active, enabled component, in hierarchy order.
    void CollectEnabled(PassList& out) const;
    /// The update and fixed-update lists in one walk of the tree.
    void CollectPasses(PassList& update, PassList& fixed) const;
    /// Start for those in the list that have not started.
    static void RunPendingStarts(const PassList& list);
    /// Drops from the kept lists what was disabled or destroyed since they were collected.
    void ThinPassLists();
    /// One Update or FixedUpdate pass over the enabled components, Start first where due.
    void RunPass(Pass pass);
    /// One hook for every active, enabled component, Start first where due.
    void SendToEnabled(void (Component::*hook)());

    static Scene* sActive;
    static inline uint64_t sTreeVersion = 1;

    /// The passes' lists, kept while nothing changes which components they hold: a steady
    /// scene neither walks its tree nor allocates for its passes.
    PassList mUpdateList;
    PassList mFixedList;
    bool mPassListStale = true;
    /// Some entry of the kept lists was disabled or destroyed since.
    bool mPassListThinned = false;
    /// Some entry of the kept lists may not have started yet.
    bool mPassListUnstarted = true;
    int mPassDepth = 0;

    std::vector<std::unique_ptr<SceneObject>> mRoots;
    struct MarkedObject {
        SceneObject* object;
        LifetimeWatch watch;
    };
    std::vector<MarkedObject> mMarked;
    std::vector<Entry> mMarkedComponents;
    /// Components attached while a prefab was being built, woken when the outermost build ends.
    std::vector<Entry> mPendingWake;
    /// Reused by SceneObject::RefreshSubtree.
    std::vector<Entry> mRefreshEntries;
    std::map<std::string, Prefab, std::less<>> mPrefabs;
    std::vector<Camera*> mCameras;
    std::vector<Canvas*> mCanvases;
    int mBuildDepth = 0;
    bool mTearingDown = false;
};

} // namespace engine
