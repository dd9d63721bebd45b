/*
 * Implements a node of the scene tree, which owns its transform, components and children and
 * points back to its parent and scene. The node itself is owned by its sibling list, the parent's
 * mChildren or the scene's mRoots, so moving, reordering and destroying all work on that list.
 * When its activity in the hierarchy changes, RefreshSubtree() lets every component below settle
 * its state. Destruction takes two steps: RunDestroyHooks() while the subtree is whole, then the
 * destructor once the node has left its list.
 */
#include "engine/scene/SceneObject.h"

#include "engine/DebugLog.h"
#include "engine/render/DrawList.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <utility>

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name, bool rect)
    : mScene(&scene), mName(std::move(name)) {
    if (rect) {
        mTransform = std::make_unique<RectTransform>(*this);
    } else {
        mTransform = std::make_unique<Transform>(*this);
    }
}

SceneObject::~SceneObject() {
    // Ended first, so watches on this object read dead while its components and children are torn
    // down.
    mLifetime.End();
    // components before children, each list back to front
    while (!mComponents.empty()) {
        // Popped one by one because the standard does not fix the order in which a vector destroys
        // its elements.
        mComponents.pop_back();
    }
    while (!mChildren.empty()) {
        mChildren.pop_back();
    }
}

void SceneObject::SetLayer(int layer) {
    // Valid layers run from 0 to Layers::COUNT - 1; a refused value leaves the old layer in place.
    if (layer < 0 || layer >= Layers::COUNT) {
        DebugLog::LogWarning("layer " + std::to_string(layer) + " refused for '" + mName + "'");
        return;
    }
    mLayer = layer;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->mParent) {
        if (!o->mActiveSelf) {
            return false;
        }
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (mActiveSelf == active) {
        return;
    }
    // Under an inactive parent both readings are false: only the flag changes, and the subtree is
    // refreshed when the parent comes on.
    bool before = ActiveInHierarchy();
    mActiveSelf = active;
    if (before != ActiveInHierarchy()) {
        RefreshSubtree();
    }
}

RectTransform* SceneObject::GetRectTransform() const {
    return mTransform->IsRect() ? static_cast<RectTransform*>(mTransform.get()) : nullptr;
}

// Replaces the transform object unless it is a rect already, so a pointer or reference to the old
// Transform must not be used after this call.
RectTransform& SceneObject::MakeRectTransform() {
    if (RectTransform* rt = GetRectTransform()) {
        return *rt;
    }
    auto rt = std::make_unique<RectTransform>(*this);
    // The local values have to be copied before the next line frees the old transform.
    rt->CopyLocalFrom(*mTransform);
    mTransform = std::move(rt);
    mTransform->Changed(); // the children's rectangles now sit in this one
    return *GetRectTransform();
}

// Gives true also when the parent is already the one asked for. Every refusal comes before the
// first change, so false means that nothing moved.
bool SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == mParent) {
        return true;
    }
    if (mDestroying || (parent && parent->mDestroying)) {
        return false; // its hooks have run: it would be freed without any
    }
    // IsChildOf() counts the object itself, so this refuses both a loop through a descendant and
    // the object as its own parent.
    if (parent && parent->IsChildOf(*this)) {
        DebugLog::LogError("'" + mName + "' cannot become a child of itself or of '" +
                           parent->mName + "' below it");
        return false;
    }
    if (parent && parent->mScene != mScene) {
        DebugLog::LogError("'" + mName + "' cannot move to another scene");
        return false;
    }
    // Read before the move, because these world values depend on the old parent.
    Vector3 position = mTransform->Position();
    Quaternion rotation = mTransform->Rotation();
    Vector3 scale = mTransform->LossyScale();
    bool wasActive = ActiveInHierarchy();

    // Must come before mParent changes: Siblings() uses mParent to find the list the object is in.
    std::unique_ptr<SceneObject> self = DetachFromSiblings();
    mParent = parent;
    (parent ? parent->mChildren : mScene->mRoots).push_back(std::move(self));
    mTransform->Changed();     // its world matrix and rectangle now follow another parent
    mScene->PassListChanged(); // its components now come in another place of the passes

    if (worldPositionStays) {
        mTransform->SetRotation(rotation);
        Vector3 parentScale = parent ? parent->mTransform->LossyScale() : Vector3::One();
        auto divide = [](float world, float parentPart) {
            // World scale 6 under a parent scale of 3 gives local scale 2. Under a parent scale of
            // 0 no local value could restore it, so the world value is taken as it is.
            return parentPart != 0 ? world / parentPart : world;
        };
        mTransform->SetLocalScale({divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                                   divide(scale.z, parentScale.z)});
        mTransform->SetPosition(position);
    }
    // Moving between an active and an inactive parent changes the activity of the whole subtree,
    // though no mActiveSelf flag was touched.
    if (wasActive != ActiveInHierarchy()) {
        RefreshSubtree();
    }
    return true;
}

SceneObject* SceneObject::Child(std::size_t index) const {
    return index < mChildren.size() ? mChildren[index].get() : nullptr;
}

std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> out;
    out.reserve(mChildren.size());
    for (const auto& c : mChildren) {
        out.push_back(c.get());
    }
    return out;
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::Siblings() const {
    return mParent ? mParent->mChildren : mScene->mRoots;
}

int SceneObject::SiblingIndex() const {
    auto& siblings = Siblings();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    int from = SiblingIndex();
    if (from < 0 || siblings.empty()) {
        return;
    }
    // An index out of range goes to the nearer end: with 4 siblings, -5 becomes 0 and 99 becomes
    // 3.
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (to != from) {
        mScene->PassListChanged();
    }
    // Rotating shifts only the objects between the two places and keeps their order. In A B C D,
    // moving D from 3 to 1 gives A D B C; moving A from 0 to 2 gives B C A D.
    if (to < from) {
        std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
    } else if (to > from) {
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1,
                    siblings.begin() + to + 1);
    }
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()) - 1);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->mParent) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

// Goes down one level for each part of the path and takes the first child with that name, without
// turning back: if two children are called "P" and only the second has a "Q", "P/Q" gives nullptr.
// Inactive children count too.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (at && !path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const auto& c : at->mChildren) {
            if (c->mName == part) {
                next = c.get();
                break;
            }
        }
        at = next;
    }
    // Still standing at this object means that the path was empty, which finds nothing.
    return at == this ? nullptr : const_cast<SceneObject*>(at);
}

void SceneObject::Destroy() {
    mScene->Destroy(this);
}

void SceneObject::DestroyImmediate() {
    mScene->DestroyImmediate(this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->mObject = this;
    c->mDrawable = dynamic_cast<Drawable*>(c);
    // A component added to a dying object counts as dying too, so the scene's Destroy() and
    // DestroyImmediate() pass it over and it goes with the object.
    c->mDestroying = mDestroying;
    // Taken before Attached(), which may end with the component destroyed; `c` is read again only
    // if it still lives.
    LifetimeWatch watch = c->Watch();
    mComponents.push_back(std::move(component));
    mComponentsVersion = ++sComponentsVersions;
    c->Attached();
    if (!watch.Alive()) {
        return;
    }
    if (mScene->Building()) {
        // Queued with its watch, since the builder may remove the component again before the build
        // ends.
        mScene->mPendingWake.push_back({c, std::move(watch)});
        return;
    }
    c->RefreshState();
}

void SceneObject::RefreshSubtree() {
    // The list is borrowed from the scene so that pooled objects switching on and off allocate
    // nothing; a refresh started from inside this one gets a fresh list.
    Scene* scene = mScene;
    // From here on the scene is reached through the local pointer: a refresh may destroy this
    // object, and mScene with it.
    std::vector<Scene::Entry> entries = std::exchange(scene->mRefreshEntries, {});
    // The whole subtree is collected before the first RefreshState(), which may add, move or
    // destroy objects and so upset a walk over the live lists.
    auto collect = [&entries](auto& self, SceneObject& o) -> void {
        for (const auto& c : o.mComponents) {
            entries.push_back({c.get(), c->Watch()});
        }
        for (const auto& child : o.mChildren) {
            self(self, *child);
        }
    };
    collect(collect, *this);
    for (auto& e : entries) {
        if (e.watch.Alive()) {
            e.component->RefreshState();
        }
    }
    entries.clear();
    // A refresh nested in this one may have handed back a list already; the one with more room is
    // kept.
    if (entries.capacity() > scene->mRefreshEntries.capacity()) {
        scene->mRefreshEntries = std::move(entries);
    }
}

// Hands ownership to the caller: dropping the result frees the object. The object must be in its
// sibling list when this is called, and mParent is left as it was.
std::unique_ptr<SceneObject> SceneObject::DetachFromSiblings() {
    auto& siblings = Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& s) { return s.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    return self;
}

// Marks and collects the subtree, runs the component hooks with parents before children, then ends
// all the lifetimes. It frees nothing; the caller detaches and frees afterwards.
void SceneObject::RunDestroyHooks() {
    std::vector<SceneObject*> objects;
    auto collect = [&objects](auto& self, SceneObject& o) -> void {
        // Set on the whole subtree before the first hook, so no hook can destroy or reparent any
        // part of it.
        o.mDestroying = true;
        objects.push_back(&o);
        for (const auto& child : o.mChildren) {
            self(self, *child);
        }
    };
    collect(collect, *this);
    std::vector<Scene::Entry> entries;
    std::vector<LifetimeWatch> objectWatches;
    for (SceneObject* o : objects) {
        objectWatches.push_back(o->Watch());
        for (const auto& c : o->mComponents) {
            entries.push_back({c.get(), c->Watch()});
        }
    }
    for (auto& e : entries) {
        if (e.watch.Alive() && !e.component->mDestroying) {
            e.component->RunDestroyHooks();
        }
    }
    // watches turn dead now, before the memory goes
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objectWatches[i].Alive()) {
            // Reads the component list as it is now, so components that the hooks attached are
            // ended too.
            for (const auto& c : objects[i]->mComponents) {
                c->mLifetime.End();
            }
            objects[i]->mLifetime.End();
        }
    }
}

void SceneObject::RemoveComponent(Component* component) {
    auto it = std::find_if(mComponents.begin(), mComponents.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it != mComponents.end()) {
        // Ended before the erase, so watches read dead while the component's destructor runs. A
        // component of another object is not found and nothing happens.
        component->mLifetime.End();
        mComponents.erase(it);
        mComponentsVersion = ++sComponentsVersions;
    }
}

} // namespace engine
