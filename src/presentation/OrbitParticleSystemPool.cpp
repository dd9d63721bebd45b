/*
 * Keeps the copies of one effect template, listed as spare or in use by mLists. Copies are made
 * inactive and tied to this pool through SetPool, which is how a finished effect finds its way
 * back to ReturnParticleSystem.
 */
#include "presentation/OrbitParticleSystemPool.h"

#include "engine/DebugLog.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "presentation/OrbitParticleSystem.h"

#include <algorithm>

OrbitParticleSystemPool::OrbitParticleSystemPool(engine::Prefab ps, std::string name,
                                                 int initial_size, engine::SceneObject* parent)
    : mParticleSystem(std::move(ps)), mName(std::move(name)), mParent(parent),
      mParentWatch(parent ? parent->Watch() : engine::LifetimeWatch{}),
      mLog(true, "OrbitParticleSystemPool") {
    for (int i = 0; i < initial_size; ++i) {
        AddParticleSystem();
    }
}

OrbitParticleSystemPool::~OrbitParticleSystemPool() = default;

bool OrbitParticleSystemPool::AddParticleSystem() {
    // Once the parent is destroyed, new copies go into the active scene without a parent.
    engine::SceneObject* parent = mParentWatch.Alive() ? mParent : nullptr;
    engine::Scene* scene = parent ? &parent->GetScene() : engine::Scene::Active();
    if (!scene || !mParticleSystem.Valid()) {
        return false;
    }
    engine::SceneObject* copy = scene->Instantiate(mParticleSystem, parent);
    if (!copy) {
        return false;
    }
    auto* effect = copy->GetComponent<OrbitUI::OrbitParticleSystem>();
    if (!effect) {
        engine::DebugLog::LogError("Particle effect template without an effect: " + mName);
        // Destroyed at once, so a template lacking the component leaves no stray objects in the
        // scene.
        copy->DestroyImmediate();
        return false;
    }
    copy->GetTransform().SetPosition({0, 0, 0});
    mLists.AddSpare(effect, effect->Watch());
    effect->SetPool(this, mName);
    copy->SetActive(false);
    return true;
}

OrbitUI::OrbitParticleSystem* OrbitParticleSystemPool::GetParticleSystem() {
    return mLists.Take([this] { AddParticleSystem(); }, Gone, mLog, mName);
}

void OrbitParticleSystemPool::ReturnParticleSystem(OrbitUI::OrbitParticleSystem* ps) {
    if (!ps) {
        return;
    }
    // The match is by instance name, which SetPool makes unique. The watch is tested first because
    // the item of a destroyed entry must not be dereferenced.
    mLists.GiveBack([ps](const Entry& e) { return e.watch.Alive() && e.item->mName == ps->mName; });
}
