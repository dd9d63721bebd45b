#include "presentation/OrbitPool.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <string>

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
    mUnusedObjs.push_back({copy, copy->Watch()});
    return true;
}

engine::SceneObject* OrbitPool::Pop() {
    Prune(mUnusedObjs);
    if (mUnusedObjs.empty()) {
        ++mNumUnexpectedParticleSystemsAdded;
        AddToPool();
        Prune(mInUseObjs);
        mLog.Log("Num unexpected particle systems added for type: " + mObj.Name() +
                 " total for this type: " + std::to_string(mInUseObjs.size()));
    }
    if (mUnusedObjs.empty()) {
        return nullptr;
    }
    Entry entry = mUnusedObjs.front();
    mUnusedObjs.erase(mUnusedObjs.begin());
    mInUseObjs.push_back(entry);
    entry.object->SetActive(true);
    return entry.object;
}

bool OrbitPool::ReturnToPool(engine::SceneObject* obj) {
    Prune(mInUseObjs);
    auto it = std::find_if(mInUseObjs.begin(), mInUseObjs.end(),
                           [obj](const Entry& e) { return e.object == obj; });
    if (!obj || it == mInUseObjs.end()) {
        mLog.Log("Returned an object this pool did not hand out: " +
                 (obj ? obj->Name() : std::string("none")));
        return false;
    }
    Entry entry = *it;
    mInUseObjs.erase(it);
    entry.object->SetActive(false);
    mUnusedObjs.push_back(entry);
    return true;
}

int OrbitPool::InUseCount() const {
    return static_cast<int>(std::count_if(mInUseObjs.begin(), mInUseObjs.end(),
                                          [](const Entry& e) { return e.Alive(); }));
}

int OrbitPool::UnusedCount() const {
    return static_cast<int>(std::count_if(mUnusedObjs.begin(), mUnusedObjs.end(),
                                          [](const Entry& e) { return e.Alive(); }));
}

std::vector<engine::SceneObject*> OrbitPool::AllObjects() const {
    std::vector<engine::SceneObject*> out;
    for (const auto* list : {&mUnusedObjs, &mInUseObjs}) {
        for (const Entry& e : *list) {
            if (e.Alive()) {
                out.push_back(e.object);
            }
        }
    }
    return out;
}

void OrbitPool::DestroyUnused() {
    for (const Entry& e : mUnusedObjs) {
        if (e.Alive()) {
            e.object->Destroy();
        }
    }
    mUnusedObjs.clear();
}

void OrbitPool::Prune(std::vector<Entry>& list) {
    std::erase_if(list, [](const Entry& e) { return !e.Alive() || e.object->MarkedForDestroy(); });
}
