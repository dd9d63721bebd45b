// Fills the preference store with whatever the bytes say under the keys the game reads (level,
// score, boosters, volumes, flags, tutorial and cut-scene marks, and keys of its own), puts a
// portable save text of further bytes in front of it, then starts the whole game headless on them,
// earns a booster of each kind and finishes a level as a win does, and reads every setting back. It
// must never crash, and what the game made of the values must be sane: no negative level, score or
// booster count, and every volume a finite number.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/GameScene.h"
#include "engine/DebugLog.h"
#include "engine/app/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "level/BoosterManager.h"
#include "level/LevelManager.h"
#include "presentation/BoosterContainer.h"
#include "progress/PlayerProgressManager.h"
#include "save/BoosterSaveState.h"
#include "save/GameSaveData.h"
#include "save/PlayerSaveState.h"
#include "save/SettingsSaveState.h"
#include "shell/OrbitAPI.h"
#include "shell/OrbitConstants.h"

namespace {

// Enough for a first launch's held-back start (about 8.5 s at 60 frames a second) and the first
// level's front end.
constexpr int MAX_START_FRAMES = 900;
constexpr int FRAMES_AFTER_START = 20;

const char* const KNOWN_KEYS[] = {"level",    "score",     "booster0", "booster1", "booster2",
                                  "musicVol", "effectVol", "rated",    "test",     "saveFailed"};
constexpr size_t KNOWN_KEY_COUNT = sizeof KNOWN_KEYS / sizeof KNOWN_KEYS[0];

std::string PickKey(FuzzedDataProvider& input) {
    const size_t pick = input.ConsumeIntegralInRange<size_t>(0, KNOWN_KEY_COUNT + 2);
    if (pick < KNOWN_KEY_COUNT)
        return KNOWN_KEYS[pick];
    if (pick == KNOWN_KEY_COUNT)
        return "cutscene" + std::to_string(input.ConsumeIntegralInRange<int>(-1, 12));
    if (pick == KNOWN_KEY_COUNT + 1)
        return "boosterTutorial" + std::to_string(input.ConsumeIntegralInRange<int>(-1, 3));
    return input.ConsumeRandomLengthString(24);
}

void Fill(FuzzedDataProvider& input, engine::MemoryPreferenceStore& store) {
    const int entries = input.ConsumeIntegralInRange<int>(0, 16);
    for (int i = 0; i < entries && input.remaining_bytes() > 0; ++i) {
        const std::string key = PickKey(input);
        if (input.ConsumeBool())
            store.SetInt(key, input.ConsumeIntegral<int>());
        else
            store.SetString(key, input.ConsumeRandomLengthString(40));
    }
}

struct Game {
    Game(std::shared_ptr<engine::MemoryPreferenceStore> store, const std::string& portable) {
        PlayerSaveState::UsePreferenceStore(std::move(store));
        // What a cloud save would have handed over, read in front of the local values.
        PlayerSaveState::gameSaveData = std::make_unique<GameSaveData>();
        PlayerSaveState::gameSaveData->Deserialize(portable);
        engine::HeadlessBackend::Options options;
        options.width = 540;
        options.height = 960;
        engine =
            std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>(options));
        content::GameSceneOptions sceneOptions;
        sceneOptions.withFacade = false;
        parts = content::BuildGameScene(engine->GetScene(), sceneOptions);
        parts.constants->OverrideAllAnimationSpeeds(0);
        parts.api = parts.apiObject->AddComponent<OrbitAPI>();
    }
    ~Game() {
        engine.reset();
        engine::TweenManager::Default().Clear();
        PlayerSaveState::ResetSharedStores();
        OrbitAPI::playerSaveState.reset();
    }
    std::unique_ptr<engine::Engine> engine;
    content::GameScene parts;
};

void Check(bool sound) {
    if (!sound)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::DebugLog::SetEchoToStderr(false);
        engine::DebugLog::SetRingCapacity(16);
        return true;
    }();
    (void)quiet;
    FuzzedDataProvider input(data, size);
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    // A device launched before, unless the bytes say otherwise: a first launch holds its start
    // back for seconds, which would cost every input the same long wait.
    store->SetInt("test", 1);
    Fill(input, *store);

    {
        // The settings are read back as the settings screen reads them.
        struct {
            float musicVolume = 1;
            float effectsVolume = 1;
        } settings;
        PlayerSaveState::UsePreferenceStore(store);
        SettingsSaveState saved(settings);
        Check(std::isfinite(saved.LoadVolume(SettingsSaveState::musicVolumeKey)));
        Check(std::isfinite(saved.LoadVolume(SettingsSaveState::effectsVolumeKey)));
        (void)saved.IsRated();
        PlayerSaveState::ResetSharedStores();
    }

    Game game(store, input.ConsumeRandomLengthString(512));
    int frame = 0;
    while (frame < MAX_START_FRAMES && !game.parts.api->IsMainLoopRunning()) {
        game.engine->RunFrame();
        ++frame;
    }
    game.engine->RunFrames(FRAMES_AFTER_START);
    LevelManager* level = game.parts.api->levelManager;
    if (!level)
        return 0;
    // What a long match earns: one booster of each kind.
    for (int type = 0; type < BoosterSaveState::SAVED_BOOSTER_TYPES; ++type)
        level->boosterManager->AddToBooster(type, 1, true);
    // What a won level adds.
    PlayerProgressManager& progress = *level->playerProgressManager;
    progress.UpdateLevel(1, true);
    progress.UpdateScore(input.ConsumeIntegralInRange<int>(0, 100000), true);
    Check(level->GetLevel() >= 0 && level->GetScore() >= 0);
    (void)level->GetMovesAllowed(level->GetLevel());
    if (game.parts.boosters) {
        for (const OrbitUI::Booster* booster : game.parts.boosters->boosters)
            Check(booster && booster->count >= 0);
    }
    return 0;
}
