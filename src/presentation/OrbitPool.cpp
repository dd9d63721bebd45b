/*
 * Lends out copies of one template and takes them back, switching them active on Pop and inactive
 * on return. Each entry pairs the object with a watch, since users or a scene change may destroy a
 * copy while the pool still lists it.
 */
#include "presentation/OrbitPool.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <string>

// The log name reads the member mObj, not the parameter, which has already been moved from; this
// relies on mObj being declared before mLog.
OrbitPool::OrbitPool(engine::Prefab obj, engine::SceneObject* parent, int initial_size)
    : mObj(std::move(obj)), mParent(parent),
      mParentWatch(parent ? parent->Watch() : engine::LifetimeWatch{}),
      mLog(true, mObj.Name() + "Pool") {
    for (int i = 0; i < initial_size; ++i) {
        AddToPool();
    }
}

bool OrbitPool::AddToPool() {
    engine::Scene* scene = engine::Scene::Active();
    if (mParent && mParentWatch.Alive()) {
        scene = &mParent->GetScene();
    }
    if (!scene || !mObj.Valid()) {
        return false;
    }
    engine::SceneObject* parent = mParentWatch.Alive() ? mParent : nullptr;
    engine::SceneObject* copy = scene->Instantiate(mObj, parent);
    if (!copy) {
        return false;
    }
    copy->SetActive(false);
    mLists.AddSpare(copy, copy->Watch());
    return true;
}

engine::SceneObject* OrbitPool::Pop() {
    engine::SceneObject* object = mLists.Take([this] { AddToPool(); }, Gone, mLog, mObj.Name());
    if (object) {
        object->SetActive(true);
    }
    return object;
}

bool OrbitPool::ReturnToPool(engine::SceneObject* obj) {
    // Stale entries go first, so a new object that reuses a destroyed one's address is not
    // mistaken for it.
    mLists.ForgetHandedOut(Gone);
    engine::SceneObject* back =
        obj ? mLists.GiveBack([obj](const Entry& e) { return e.item == obj; }) : nullptr;
    // A second return of the same object ends here too, as its handed-out entry is already gone.
    if (!back) {
        mLog.Log("Returned an object this pool did not hand out: " +
                 (obj ? obj->Name() : std::string("none")));
        return false;
    }
    back->SetActive(false);
    return true;
}

int OrbitPool::InUseCount() const {
    return static_cast<int>(std::count_if(mLists.InUse().begin(), mLists.InUse().end(),
                                          [](const Entry& e) { return e.Alive(); }));
}

int OrbitPool::UnusedCount() const {
    return static_cast<int>(std::count_if(mLists.Unused().begin(), mLists.Unused().end(),
                                          [](const Entry& e) { return e.Alive(); }));
}

std::vector<engine::SceneObject*> OrbitPool::AllObjects() const {
    std::vector<engine::SceneObject*> out;
    for (const auto* list : {&mLists.Unused(), &mLists.InUse()}) {
        for (const Entry& e : *list) {
            if (e.Alive()) {
                out.push_back(e.item);
            }
        }
    }
    return out;
}

void OrbitPool::DestroyUnused() {
    for (const Entry& e : mLists.Unused()) {
        if (e.Alive()) {
            e.item->Destroy();
        }
    }
    // Emptied straight away, so Pop cannot hand out an object that is due to be destroyed.
    mLists.ClearUnused();
}

bool OrbitPool::Gone(const Entry& entry) {
    // The watch has to be asked first; the item may be dereferenced only while it exists.
    return !entry.Alive() || entry.item->MarkedForDestroy();
}
