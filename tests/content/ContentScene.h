#pragma once

// The game's real scene on an engine of the test's choosing, with an in-memory preference store.

#include "content/GameScene.h"
#include "debug/DebugSettingsManager.h"
#include "engine/app/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/GameStatics.h"

#include <memory>

namespace content_test {

struct ContentScene : shell_test::GameStatics {
    /// Headless, 1080 x 1920 unless told. With startUp false the facade is there but runs no
    /// start-up.
    explicit ContentScene(bool startUp = false, int width = 1080, int height = 1920)
        : GameStatics(startUp) {
        engine::HeadlessBackend::Options options;
        options.width = width;
        options.height = height;
        Init(std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>(options)));
    }
    /// On an engine made by the caller (an offscreen window, say).
    ContentScene(std::unique_ptr<engine::Engine> made, bool startUp) : GameStatics(startUp) {
        Init(std::move(made));
    }

    engine::Scene& Scene() { return engine->GetScene(); }

    std::unique_ptr<engine::Engine> engine;
    content::GameScene parts;

private:
    void Init(std::unique_ptr<engine::Engine> made) {
        engine = std::move(made);
        // These scenes are about the board: the level starts without the menu's start button.
        content::GameSceneOptions options;
        options.mainMenu = false;
        parts = content::BuildGameScene(engine->GetScene(), options);
        // A launch after the first: its cut scene and tutorials would wait for taps.
        parts.debugSettings->CUTSCENE_0 = false;
        parts.debugSettings->TUTORIAL_SWAP = false;
        parts.debugSettings->TUTORIAL_BOSS = false;
    }
};

} // namespace content_test
