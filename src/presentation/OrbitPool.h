#pragma once

#include "core/Logger.h"
#include "engine/Lifetime.h"
#include "engine/scene/Prefab.h"
#include "presentation/PoolLists.h"

#include <vector>

namespace engine {
class SceneObject;
}

/// Spare scene objects made from one template: inactive while spare, active while handed out.
/// Runs dry gracefully: a request on an empty pool makes one more copy and says so in the log.
class OrbitPool {
public:
    /// Makes initial_size copies of obj under parent (nullptr: as roots).
    OrbitPool(engine::Prefab obj, engine::SceneObject* parent, int initial_size);
    virtual ~OrbitPool() = default;
    OrbitPool(const OrbitPool&) = delete;
    OrbitPool& operator=(const OrbitPool&) = delete;

    /// One more inactive copy at the back of the spare list; false when the template made none.
    bool AddToPool();
    /// The first spare object, activated; grows the pool when none is spare. nullptr only when
    /// the template cannot make a copy.
    engine::SceneObject* Pop();
    /// Deactivates the object and puts it at the back of the spare list. An object this pool did
    /// not hand out (or already got back) is left alone, so nothing is ever handed out twice.
    bool ReturnToPool(engine::SceneObject* obj);

    int InUseCount() const;
    int UnusedCount() const;
    int NumUnexpectedAdded() const { return mLists.NumUnexpectedAdded(); }
    /// Every copy that still exists, spare ones first (e.g. to clear them away).
    std::vector<engine::SceneObject*> AllObjects() const;
    /// Destroys the spare copies; the handed-out ones are left to their users.
    void DestroyUnused();

protected:
    using Entry = PoolLists<engine::SceneObject>::Entry;
    /// An object destroyed behind the pool's back, or on its way out.
    static bool Gone(const Entry& entry);

    PoolLists<engine::SceneObject> mLists;
    engine::Prefab mObj;
    engine::SceneObject* mParent = nullptr;
    engine::LifetimeWatch mParentWatch;
    Logger mLog;
};
