#pragma once

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/tween/TweenManager.h"
#include "save/PlayerSaveState.h"
#include "shell/OrbitAPI.h"

#include <memory>

namespace shell_test {

/// The game's statics for one test scene: saves go to an in-memory store, and everything the
/// scene left in the statics is put back when it ends. A scene derives from this so that its
/// engine, a member of the scene, is gone before the statics are reset.
struct GameStatics {
    explicit GameStatics(bool startUp) {
        OrbitAPI::sStartUpOnStart = startUp;
        PlayerSaveState::UsePreferenceStore(store);
    }
    ~GameStatics() {
        engine::TweenManager::Default().Clear();
        PlayerSaveState::ResetSharedStores();
        OrbitAPI::playerSaveState.reset();
        OrbitAPI::sStartUpOnStart = true;
    }
    GameStatics(const GameStatics&) = delete;
    GameStatics& operator=(const GameStatics&) = delete;

    std::shared_ptr<engine::MemoryPreferenceStore> store =
        std::make_shared<engine::MemoryPreferenceStore>();
};

} // namespace shell_test
