#pragma once

#include "engine/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class RectTransform;
class Scene;
class Transform;

/// A node of the scene tree: a name, an active flag, a layer, a transform, ordered children and
/// components. Made by Scene::CreateObject (or a prefab); a root is owned by its scene, any other
/// object by its parent. Anything kept past the current call should hold Watch(), not the pointer.
class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    Scene& GetScene() const { return *mScene; }
    LifetimeWatch Watch() const { return mLifetime.Watch(); }

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& Tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }
    int Layer() const { return mLayer; }
    /// Layers are 0..Layers::COUNT-1; anything else is refused with a warning.
    void SetLayer(int layer);

    bool ActiveSelf() const { return mActiveSelf; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool MarkedForDestroy() const { return mMarkedForDestroy; }

    // --- transform ---
    Transform& GetTransform() const { return *mTransform; }
    /// nullptr unless the object carries a rect transform.
    RectTransform* GetRectTransform() const;
    /// Turns a plain transform into a rect transform (local position, rotation and scale kept);
    /// returns the rect transform the object now has. The old Transform is gone afterwards, so do
    /// it while the object is being set up, before anything keeps a pointer to its transform.
    RectTransform& MakeRectTransform();

    // --- hierarchy ---
    SceneObject* Parent() const { return mParent; }
    /// Moves the object under `parent` (nullptr: to the roots), as the last child. With
    /// worldPositionStays the world position, rotation and scale are kept, otherwise the local
    /// ones. Moving an object under itself or one of its descendants is refused.
    bool SetParent(SceneObject* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return mChildren.size(); }
    SceneObject* Child(std::size_t index) const;
    std::vector<SceneObject*> Children() const;
    /// Index among the parent's children (or among the scene's roots).
    int SiblingIndex() const;
    /// Clamped to the range of siblings. A lower index draws first (behind).
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// This object is `ancestor` or lies under it.
    bool IsChildOf(const SceneObject& ancestor) const;
    /// A descendant by a '/'-separated path of names ("Panel/Button"), inactive ones included.
    SceneObject* FindChild(std::string_view path) const;

    // --- components ---
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    std::size_t ComponentCount() const { return mComponents.size(); }
    /// Changes whenever a component joins or leaves the object: a lookup by type may be kept
    /// for as long as it stands.
    /// Never the same for two different lists, even of two objects at the same address; 0 for an
    /// object that never had a component.
    uint64_t ComponentsVersion() const { return mComponentsVersion; }
    Component* ComponentAt(std::size_t index) const { return mComponents[index].get(); }

    template <class T> T* GetComponent() const {
        for (const auto& c : mComponents) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        CollectOwn(out);
        return out;
    }
    /// This object first, then its descendants depth first in child order. Inactive objects (and
    /// so everything under them) are skipped unless includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : mChildren) {
            if (!includeInactive && !child->mActiveSelf) {
                continue;
            }
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        if (includeInactive || ActiveInHierarchy()) {
            CollectInChildren(out, includeInactive);
        }
        return out;
    }
    /// This object first, then its ancestors upward. Inactive objects are skipped unless
    /// includeInactive.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->mParent) {
            if (!includeInactive && !o->ActiveInHierarchy()) {
                continue;
            }
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const SceneObject* o = this; o; o = o->mParent) {
            if (includeInactive || o->ActiveInHierarchy()) {
                o->CollectOwn(out);
            }
        }
        return out;
    }

    /// Destroys the object and everything under it at the end of the frame; until then it stays
    /// usable. DestroyImmediate does it now: no pointer into the subtree is valid afterwards.
    void Destroy();
    void DestroyImmediate();

private:
    friend class Scene;
    friend class Component;
    friend class Transform;

    SceneObject(Scene& scene, std::string name, bool rect);

    void Attach(std::unique_ptr<Component> component);
    template <class T> void CollectOwn(std::vector<T*>& out) const {
        for (const auto& c : mComponents) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
    }
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        CollectOwn(out);
        for (const auto& child : mChildren) {
            if (includeInactive || child->mActiveSelf) {
                child->CollectInChildren(out, includeInactive);
            }
        }
    }
    /// Runs each component's RefreshState over this subtree, in hierarchy order.
    void RefreshSubtree();
    /// The list that owns this object: the parent's children or the scene's roots.
    std::vector<std::unique_ptr<SceneObject>>& Siblings() const;
    std::unique_ptr<SceneObject> DetachFromSiblings();
    /// Disable and destroy hooks for the whole subtree, then the lifetimes end.
    void RunDestroyHooks();
    /// Removes a component now (hooks already run).
    void RemoveComponent(Component* component);

    Scene* mScene;
    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = Layers::DEFAULT;
    bool mActiveSelf = true;
    bool mMarkedForDestroy = false;
    bool mDestroying = false;
    uint64_t mComponentsVersion = 0;
    static inline uint64_t sComponentsVersions = 0;
    SceneObject* mParent = nullptr;
    std::unique_ptr<Transform> mTransform;
    std::vector<std::unique_ptr<SceneObject>> mChildren;
    std::vector<std::unique_ptr<Component>> mComponents;
    // Last member: it ends first, so watches are dead before anything above is torn down.
    Lifetime mLifetime;
};

} // namespace engine
