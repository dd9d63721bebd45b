/*
 * Keeps the tree of objects, owned through the root list, and drives the components' per-frame
 * hooks over two cached pass lists. A pass collects both lists again when they are stale, only
 * filters them when they are thinned, runs the Starts that are due and then calls its hook on each
 * entry. Hooks may change the tree meanwhile, so list entries carry a LifetimeWatch. Destroy()
 * only marks and queues; DestroyMarked() drains the queues later through DestroyImmediate(), which
 * runs the destroy hooks before it frees. Prefab copies go through Build(), which holds back
 * waking until the outermost build has ended.
 */
#include "engine/scene/Scene.h"

#include "engine/DebugLog.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {

Scene* Scene::sActive = nullptr;

Scene::Scene() {
    if (!sActive) {
        sActive = this;
    }
}

Scene::~Scene() {
    mTearingDown = true;
    // hooks may make new objects while the scene goes; give them a few rounds, then let go
    for (int round = 0; round < 64 && !mRoots.empty(); ++round) {
        // Each round works on a snapshot with watches, because a hook may destroy another root or
        // add new ones and so upset a loop over mRoots itself. Roots added during a round are
        // taken by the next.
        std::vector<MarkedObject> roots;
        for (const auto& r : mRoots) {
            roots.push_back({r.get(), r->Watch()});
        }
        for (auto& r : roots) {
            if (r.watch.Alive()) {
                DestroyImmediate(r.object);
            }
        }
    }
    // Roots still left after 64 rounds are freed here by ~SceneObject, which does not call
    // RunDestroyHooks().
    mRoots.clear();
    // The slot is emptied only when it points here, so another scene made active meanwhile stays
    // active. No other living scene is put in its place.
    if (sActive == this) {
        sActive = nullptr;
    }
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    return Create(std::move(name), parent, false);
}

SceneObject* Scene::CreateRectObject(std::string name, SceneObject* parent) {
    return Create(std::move(name), parent, true);
}

SceneObject* Scene::Create(std::string name, SceneObject* parent, bool rect) {
    if (parent && parent->mScene != this) {
        DebugLog::LogError("'" + name + "' not made: its parent belongs to another scene");
        return nullptr;
    }
    std::unique_ptr<SceneObject> owned(new SceneObject(*this, std::move(name), rect));
    SceneObject* raw = owned.get();
    raw->mParent = parent;
    if (parent) {
        // a child of a dying object dies with it and never wakes
        raw->mDestroying = parent->mDestroying;
        // The pass lists need no mark: an object fresh from its constructor has no components for
        // a pass to call.
        parent->mChildren.push_back(std::move(owned));
    } else {
        mRoots.push_back(std::move(owned));
    }
    return raw;
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> out;
    out.reserve(mRoots.size());
    for (const auto& r : mRoots) {
        out.push_back(r.get());
    }
    return out;
}

namespace {

/// How many components ahead a pass asks for the one it will call.
constexpr std::size_t PREFETCH_AHEAD = 4;

// Depth-first, parent before children. The result says whether to go on: a visitor that returns
// false ends the whole walk, while a skipped inactive object gives true so that its siblings are
// still visited. ActiveSelf() is enough here, without climbing to the parents, because the callers
// start at a root and the walk does not go below an inactive object.
template <class F> bool Walk(SceneObject& o, bool includeInactive, const F& visit) {
    if (!includeInactive && !o.ActiveSelf()) {
        return true;
    }
    if (!visit(o)) {
        return false;
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        if (!Walk(*o.Child(i), includeInactive, visit)) {
            return false;
        }
    }
    return true;
}

} // namespace

SceneObject* Scene::Find(std::string_view name, bool includeInactive) const {
    // For "A/B/C" the root name is "A" and FindChild() gets "B/C". Roots may share a name, so a
    // miss goes on to the next root. A name such as "A/" leaves an empty rest, for which
    // FindChild() returns nullptr.
    if (name.find('/') != std::string_view::npos) {
        std::size_t slash = name.find('/');
        std::string_view rootName = name.substr(0, slash);
        for (const auto& r : mRoots) {
            if (r->Name() != rootName) {
                continue;
            }
            SceneObject* found = r->FindChild(name.substr(slash + 1));
            // FindChild() pays no heed to activity, so the result is tested here, including the
            // objects above it.
            if (found && (includeInactive || found->ActiveInHierarchy())) {
                return found;
            }
        }
        return nullptr;
    }
    SceneObject* found = nullptr;
    for (const auto& r : mRoots) {
        Walk(*r, includeInactive, [&](SceneObject& o) {
            if (o.Name() == name) {
                found = &o;
                return false;
            }
            return true;
        });
        // Returning false ended only this root's walk; the loop over the roots needs its own exit.
        if (found) {
            break;
        }
    }
    return found;
}

std::vector<SceneObject*> Scene::FindAll(std::string_view name, bool includeInactive) const {
    std::vector<SceneObject*> out;
    for (const auto& r : mRoots) {
        Walk(*r, includeInactive, [&](SceneObject& o) {
            if (o.Name() == name) {
                out.push_back(&o);
            }
            return true;
        });
    }
    return out;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    for (const auto& r : mRoots) {
        Walk(*r, false, [&](SceneObject& o) {
            if (o.CompareTag(tag)) {
                found = &o;
                return false;
            }
            return true;
        });
        if (found) {
            break;
        }
    }
    return found;
}

void Scene::VisitActive(const std::function<bool(SceneObject&)>& visit) const {
    // the visitor may change the tree: walk a copy of each level, checking each object lives
    auto walk = [&visit](auto& self, const std::vector<SceneObject*>& level) -> void {
        // All watches of a level are taken before its first visit, since a visit may destroy
        // siblings that come later.
        std::vector<std::pair<SceneObject*, LifetimeWatch>> items;
        items.reserve(level.size());
        for (SceneObject* o : level) {
            items.emplace_back(o, o->Watch());
        }
        for (auto& [o, watch] : items) {
            // Activity is asked for at the moment of the visit: an earlier visit may have switched
            // off this object or one above it.
            if (!watch.Alive() || !o->ActiveInHierarchy()) {
                continue;
            }
            // The watch is read after the visit, so an object that its visitor destroyed is not
            // asked for children. Children() is copied only now, so children added by the visit
            // are walked too.
            if (visit(*o) && watch.Alive()) {
                self(self, o->Children());
            }
        }
    };
    walk(walk, Roots());
}

void Scene::Destroy(SceneObject* object) {
    if (!object || object->mMarkedForDestroy || object->mDestroying) {
        return;
    }
    // Only this object is marked, not its children; they go with it when DestroyImmediate() runs.
    // A child marked on its own may thus be gone before its turn, which the watch in the queue
    // tells.
    object->mMarkedForDestroy = true;
    mMarked.push_back({object, object->Watch()});
}

void Scene::Destroy(Component* component) {
    if (!component || component->mMarkedForDestroy || component->mDestroying) {
        return;
    }
    component->mMarkedForDestroy = true;
    mMarkedComponents.push_back({component, component->Watch()});
}

void Scene::DestroyImmediate(SceneObject* object) {
    // RunDestroyHooks() sets mDestroying on the whole subtree first, so a hook that destroys its
    // own object, or one below it, returns here instead of starting again.
    if (!object || object->mDestroying) {
        return;
    }
    object->RunDestroyHooks();
    // the object is still in its parent's list: hooks cannot free or move a dying object
    std::unique_ptr<SceneObject> owned = object->DetachFromSiblings();
    owned.reset();
}

void Scene::DestroyImmediate(Component* component) {
    if (!component || component->mDestroying) {
        return;
    }
    // The hooks may take the whole object away, and the component with it. The object is looked up
    // before they run and used only if the component still lives: it owns the component, so a
    // living component means a living object.
    LifetimeWatch watch = component->Watch();
    SceneObject& object = component->GetObject();
    component->RunDestroyHooks();
    if (watch.Alive()) {
        object.RemoveComponent(component);
    }
}

void Scene::CollectEnabled(PassList& out) const {
    out.Clear();
    // No hook runs during this walk, so it reads the tree directly; the watches matter later, when
    // the list is called. An inactive object ends its branch.
    auto walk = [&out](auto& self, const SceneObject& o) -> void {
        if (!o.ActiveSelf()) {
            return;
        }
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            Component* c = o.ComponentAt(i);
            if (c->IsActiveAndEnabled()) {
                out.Add(c);
            }
        }
        for (std::size_t i = 0; i < o.ChildCount(); ++i) {
            self(self, *o.Child(i));
        }
    };
    for (const auto& r : mRoots) {
        walk(walk, *r);
    }
}

void Scene::CollectPasses(PassList& update, PassList& fixed) const {
    update.Clear();
    fixed.Clear();
    auto walk = [&update, &fixed](auto& self, const SceneObject& o) -> void {
        if (!o.ActiveSelf()) {
            return;
        }
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            Component* c = o.ComponentAt(i);
            if (!c->IsActiveAndEnabled()) {
                continue;
            }
            // One not started yet is in both: either pass may be the one that starts it.
            if (!c->Started() || !c->mNoUpdate) {
                update.Add(c);
            }
            // A started component with mNoUpdate set and mNoFixedUpdate clear goes only into the
            // fixed list; one with both set goes into neither.
            if (!c->Started() || !c->mNoFixedUpdate) {
                fixed.Add(c);
            }
        }
        for (std::size_t i = 0; i < o.ChildCount(); ++i) {
            self(self, *o.Child(i));
        }
    };
    for (const auto& r : mRoots) {
        walk(walk, *r);
    }
}

// Both kept lists are brought up to date together, whichever pass is running, because they share
// one set of flags. The order matters: collect or thin, then Starts, then hooks, so that a hook is
// not called on a component before its Start.
void Scene::RunPass(Pass pass) {
    // A pass started from inside another (a hook driving the scene) gets lists of its own.
    const bool outermost = mPassDepth == 0;
    PassList nestedUpdate;
    PassList nestedFixed;
    PassList& update = outermost ? mUpdateList : nestedUpdate;
    PassList& fixed = outermost ? mFixedList : nestedFixed;
    // The destructor lowers the depth on every way out, also when a hook throws; otherwise later
    // passes would count as nested and collect their lists each time.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(mPassDepth);
    if (!outermost || mPassListStale) {
        CollectPasses(update, fixed);
        if (outermost) {
            // The flags are reset before any Start or hook runs, so a change made by one of them
            // raises its flag again and is not lost. Fresh lists hold only enabled components, so
            // there is nothing to thin, but they may hold unstarted ones.
            mPassListStale = false;
            mPassListThinned = false;
            mPassListUnstarted = true;
        }
    } else if (mPassListThinned) {
        ThinPassLists();
    }
    if (!outermost || mPassListUnstarted) {
        // Both lists hold every component not started yet, in the same order. Whatever these
        // Starts enable marks the lists stale, so it joins the next pass.
        RunPendingStarts(update);
        if (outermost) {
            // Lowered only after the Starts; ThinPassLists() raises it again if an entry it keeps
            // has not started.
            mPassListUnstarted = false;
        }
    }
    // Hooks never touch these lists: a pass they start runs on lists of its own. While the
    // kept lists are neither stale nor thinned, nothing in them was disabled, destroyed or left
    // unstarted since, so a steady pass calls its hooks without looking at the watches.
    const PassList& list = pass == Pass::UPDATE ? update : fixed;
    const std::size_t count = list.components.size();
    for (std::size_t i = 0; i < count; ++i) {
        // With 10 entries, i = 0 asks for entry 4 and i = 5 for entry 9; from i = 6 on there is
        // nothing further ahead. The entry may have been destroyed by an earlier hook, but a
        // prefetch is only a hint and does not fault on a bad address.
        if (i + PREFETCH_AHEAD < count) {
            // Hooks run on components scattered over the heap: their fetches overlap.
            const char* next = reinterpret_cast<const char*>(list.components[i + PREFETCH_AHEAD]);
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
        }
        // Worked out anew for each entry, since the hook just called may have disabled or
        // destroyed a later one. A nested pass checks every entry, because the flags describe the
        // kept lists and not its own.
        const bool changed = !outermost || mPassListStale || mPassListThinned;
        if (changed && !list.Callable(i)) {
            continue;
        }
        Component& c = *list.components[i];
        if (pass == Pass::UPDATE) {
            // The flag may have been set after the list was collected, for instance by a nested
            // pass that called the empty default first.
            if (!c.mNoUpdate) {
                c.Update();
                // Only the empty default sets the flag, and it destroys nothing; a component
                // destroyed by its hook has thinned the lists, and is not read again.
                if (!mPassListStale && !mPassListThinned && c.mNoUpdate) {
                    mPassListStale = true; // nothing to call: drop it from the list
                }
            }
        } else if (!c.mNoFixedUpdate) {
            c.FixedUpdate();
            // Marking the lists stale makes the rest of this pass check its entries with
            // Callable(), and the next pass collect without this component. Other empty defaults
            // called later in this pass set their own flags and drop out in that same collection.
            if (!mPassListStale && !mPassListThinned && c.mNoFixedUpdate) {
                mPassListStale = true;
            }
        }
    }
}

// Filters both lists in place and in order, without walking the tree; `kept` is the next slot to
// write. With A, B, C and B disabled, A stays at 0, C moves from 2 to 1 and the size becomes 2.
// Pointers and watches must move in step, since Callable() pairs them by index.
void Scene::ThinPassLists() {
    auto thin = [this](PassList& list) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.components.size(); ++i) {
            Component* c = list.components[i];
            if (!list.watches[i].Alive() || !c->IsActiveAndEnabled()) {
                continue;
            }
            // Gathered over both lists, so it is only ever raised here; RunPass() lowers it.
            mPassListUnstarted = mPassListUnstarted || !c->Started();
            if (kept != i) {
                list.components[kept] = c;
                list.watches[kept] = std::move(list.watches[i]);
            }
            ++kept;
        }
        list.components.resize(kept);
        list.watches.resize(kept);
    };
    thin(mUpdateList);
    thin(mFixedList);
    mPassListThinned = false;
}

void Scene::RunPendingStarts(const PassList& list) {
    for (std::size_t i = 0; i < list.components.size(); ++i) {
        Component* c = list.components[i];
        // The watch comes first because the other tests read the component. All are asked at each
        // entry, since an earlier Start may have destroyed or disabled this one, or started it
        // through a nested pass.
        if (list.watches[i].Alive() && !c->Started() && c->IsActiveAndEnabled()) {
            c->RunStart();
        }
    }
}

void Scene::FixedUpdate() {
    RunPass(Pass::FIXED_UPDATE);
}

void Scene::RefreshCanvases() {
    for (Canvas* c : mCanvases) {
        c->Refresh();
    }
}

void Scene::Update() {
    RefreshCanvases();
    RunPass(Pass::UPDATE);
}

void Scene::SendToEnabled(void (Component::*hook)()) {
    // Rare, and meant for every enabled component, with or without an Update: a list of its own.
    PassList list;
    CollectEnabled(list);
    // Without this step a component enabled since the last pass would miss the hook, because
    // Callable() asks for Started().
    RunPendingStarts(list);
    for (std::size_t i = 0; i < list.components.size(); ++i) {
        if (list.Callable(i)) {
            (list.components[i]->*hook)();
        }
    }
}

void Scene::SendApplicationFocus(bool hasFocus) {
    SendToEnabled(hasFocus ? &Component::RunFocusGained : &Component::RunFocusLost);
}

void Scene::SendApplicationQuit() {
    SendToEnabled(&Component::RunQuit);
}

void Scene::DestroyMarked() {
    for (int round = 0; !mMarked.empty() || !mMarkedComponents.empty(); ++round) {
        // Rounds 0 to 63 do the work. The limit ends a chain in which each destroy hook marks
        // something new; what is still queued keeps its mark and goes first in the next call.
        if (round == 64) {
            DebugLog::LogWarning("destroy hooks keep marking objects; the rest waits a frame");
            return;
        }
        std::vector<Entry> components;
        // Swapped out, so that hooks can add to the member queue while this batch is being looped
        // over.
        components.swap(mMarkedComponents);
        for (auto& e : components) {
            if (e.watch.Alive()) {
                DestroyImmediate(e.component);
            }
        }
        std::vector<MarkedObject> objects;
        // Taken after this round's components are gone, so objects marked by their hooks go in the
        // same round.
        objects.swap(mMarked);
        for (auto& m : objects) {
            if (m.watch.Alive()) {
                DestroyImmediate(m.object);
            }
        }
    }
}

Prefab Scene::RegisterPrefab(std::string name, PrefabBuilder builder, bool rect) {
    Prefab prefab(name, std::move(builder), rect);
    // The name is moved only here, after the prefab has taken its copy. The caller gets a separate
    // Prefab, which a later registration under the same name does not replace.
    mPrefabs.insert_or_assign(std::move(name), prefab);
    return prefab;
}

const Prefab* Scene::FindPrefab(std::string_view name) const {
    // The map's std::less<> compares a string_view with its keys directly, so no temporary string
    // is made.
    auto it = mPrefabs.find(name);
    return it == mPrefabs.end() ? nullptr : &it->second;
}

// Creates the root, lets the builder fill it, places it and only then wakes it. A null position or
// rotation keeps what the builder set. Besides refusals, nullptr also comes back when the builder
// or a wake hook destroyed the root.
SceneObject* Scene::Build(const Prefab& prefab, SceneObject* parent, const Vector3* position,
                          const Quaternion* rotation) {
    if (!prefab.Valid()) {
        DebugLog::LogError("instantiate: empty prefab");
        return nullptr;
    }
    SceneObject* root = Create(prefab.Name(), parent, prefab.Rect());
    if (!root) {
        return nullptr;
    }
    LifetimeWatch watch = root->Watch();
    // A count and not a flag, since a builder may instantiate other prefabs: an inner build goes
    // from 2 back to 1 and wakes nothing, the outer one reaches 0. It is lowered even if the
    // builder throws.
    struct BuildScope {
        Scene& scene;
        explicit BuildScope(Scene& s) : scene(s) { ++scene.mBuildDepth; }
        ~BuildScope() { --scene.mBuildDepth; }
    };
    {
        BuildScope scope(*this);
        prefab.Build(*root);
        // Placed after the builder, so the caller's values win over its own, and before anything
        // wakes, so wake hooks see the final place.
        if (watch.Alive()) {
            if (rotation) {
                root->GetTransform().SetRotation(*rotation);
            }
            if (position) {
                root->GetTransform().SetPosition(*position);
            }
        }
    }
    if (mBuildDepth == 0) {
        // wake the copy in hierarchy order, then whatever the builder attached elsewhere
        if (watch.Alive()) {
            root->RefreshSubtree();
        }
        std::vector<Entry> pending;
        // Attach() queued the copy's own components here too, so RefreshState() can reach one that
        // is already awake and must bear the repeat. The queue is swapped out because a wake may
        // start another build, which queues and drains its own.
        pending.swap(mPendingWake);
        for (auto& e : pending) {
            if (e.watch.Alive()) {
                e.component->RefreshState();
            }
        }
    }
    return watch.Alive() ? root : nullptr;
}

SceneObject* Scene::Instantiate(const Prefab& prefab, SceneObject* parent) {
    return Build(prefab, parent, nullptr, nullptr);
}

SceneObject* Scene::Instantiate(const Prefab& prefab, SceneObject* parent, Vector3 worldPosition,
                                Quaternion worldRotation) {
    return Build(prefab, parent, &worldPosition, &worldRotation);
}

SceneObject* Scene::Instantiate(std::string_view prefabName, SceneObject* parent) {
    const Prefab* prefab = FindPrefab(prefabName);
    if (!prefab) {
        DebugLog::LogError("instantiate: no prefab named '" + std::string(prefabName) + "'");
        return nullptr;
    }
    Prefab copy = *prefab; // the builder may register prefabs and move the map's entries
    return Build(copy, parent, nullptr, nullptr);
}

SceneObject* Scene::Instantiate(std::string_view prefabName, SceneObject* parent,
                                Vector3 worldPosition, Quaternion worldRotation) {
    const Prefab* prefab = FindPrefab(prefabName);
    if (!prefab) {
        DebugLog::LogError("instantiate: no prefab named '" + std::string(prefabName) + "'");
        return nullptr;
    }
    Prefab copy = *prefab;
    return Build(copy, parent, &worldPosition, &worldRotation);
}

Camera* Scene::MainCamera() const {
    // The tag is read at each call, so a changed tag counts at once. Of several tagged cameras,
    // the earliest in mCameras wins.
    for (Camera* c : mCameras) {
        if (c->GetObject().CompareTag("MainCamera")) {
            return c;
        }
    }
    return nullptr;
}

} // namespace engine
