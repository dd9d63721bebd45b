#pragma once

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {
class Scene;
class SceneObject;
class Text;
} // namespace engine

namespace OrbitUI {

/// A strip across the top of the game that tells the player when their progress is not being
/// saved as it should be: a store that was reset, is read-only or memory-only at start, or a write
/// that failed during play. Each status is shown once, for SHOW_SECONDS of real time, and logged.
class StoreNotice : public engine::Component {
public:
    static constexpr float SHOW_SECONDS = 6.0f;

    /// Watches `store` (shared, so it outlives the scene's teardown order).
    void Watch(std::shared_ptr<engine::PreferenceStore> store) { mStore = std::move(store); }
    bool IsShowing() const;
    /// The status now on screen, or OK.
    engine::PreferenceStatus Shown() const { return mShown; }

    engine::SceneObject* strip = nullptr;
    engine::Text* text = nullptr;

protected:
    void Update() override;

private:
    std::shared_ptr<engine::PreferenceStore> mStore;
    engine::PreferenceStatus mShown = engine::PreferenceStatus::OK;
    /// The last status told to the player; a status is told once per run.
    engine::PreferenceStatus mTold = engine::PreferenceStatus::OK;
    float mShownFor = 0;
};

/// Adds the notice on top of the UI canvas `uiObject`, watching `store`.
StoreNotice* AddStoreNotice(engine::Scene& scene, engine::SceneObject* uiObject,
                            std::shared_ptr<engine::PreferenceStore> store);

} // namespace OrbitUI
