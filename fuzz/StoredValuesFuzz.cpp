// Fills the preference store with whatever the bytes say under the keys the game reads (level,
// score, boosters, volumes, flags, tutorial and cut-scene marks, and keys of its own), puts a
// portable save text of further bytes in front of it, and hands both to what reads them at a
// launch: the settings, the level front end of the progress manager, the booster tray made by the
// booster manager, the cut-scene and tutorial marks. Then it earns a booster of each kind and
// finishes a level as a win does. It must never crash, and what the game made of the values must
// be sane: no negative level, score or booster count, and every volume a finite number.
//
// The scene is built once and only its tray is made again per input, so an input costs what its
// readers cost rather than a whole start-up (the whole start-up on hostile saves is a test of
// its own).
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
#include "presentation/BoosterContainer.h"
#include "progress/PlayerProgressManager.h"
#include "save/BoosterSaveState.h"
#include "save/CutSceneSaveState.h"
#include "save/GameSaveData.h"
#include "save/PlayerSaveState.h"
#include "save/SettingsSaveState.h"
#include "save/TutorialSaveState.h"
#include "stage/OrbitConstants.h"

namespace {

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

/// The game's scene, built once, without its facade: nothing of the start-up runs.
struct Stage {
    Stage() {
        engine::HeadlessBackend::Options options;
        options.width = 540;
        options.height = 960;
        engine =
            std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>(options));
        content::GameSceneOptions sceneOptions;
        sceneOptions.withFacade = false;
        parts = content::BuildGameScene(engine->GetScene(), sceneOptions);
        parts.constants->OverrideAllAnimationSpeeds(0);
    }
    /// Empties the tray, as a fresh launch finds it.
    void ClearTray() {
        OrbitUI::BoosterContainer* tray = parts.boosters;
        for (OrbitUI::Booster* booster : tray->boosters)
            booster->GetObject().DestroyImmediate();
        tray->boosters.clear();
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
    static Stage* stage = [] {
        engine::DebugLog::SetEchoToStderr(false);
        engine::DebugLog::SetRingCapacity(16);
        return new Stage();
    }();
    FuzzedDataProvider input(data, size);
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    Fill(input, *store);
    PlayerSaveState::UsePreferenceStore(store);
    // What a cloud save would have handed over, read in front of the local values.
    PlayerSaveState::gameSaveData = std::make_unique<GameSaveData>();
    PlayerSaveState::gameSaveData->Deserialize(input.ConsumeRandomLengthString(512));

    // The settings, read back as the settings screen reads them.
    struct {
        float musicVolume = 1;
        float effectsVolume = 1;
    } settings;
    {
        SettingsSaveState saved(settings);
        Check(std::isfinite(saved.LoadVolume(SettingsSaveState::musicVolumeKey)));
        Check(std::isfinite(saved.LoadVolume(SettingsSaveState::effectsVolumeKey)));
        (void)saved.IsRated();
    }
    for (int level = -1; level <= 12; ++level) {
        (void)CutSceneSaveState().IsCutSceneCompleted("cutscene" + std::to_string(level));
    }
    for (int booster = -1; booster <= 3; ++booster) {
        (void)TutorialSaveState().IsTutorialCompleted("boosterTutorial" + std::to_string(booster));
    }

    // The level front end, then what a won level adds.
    PlayerProgressManager progress(nullptr, nullptr);
    progress.UpdateLevel(progress.saveState->GetLevel(), false);
    progress.UpdateScore(progress.saveState->GetScore(), false);
    progress.UpdateLevel(1, true);
    progress.UpdateScore(input.ConsumeIntegralInRange<int>(0, 100000), true);
    Check(progress.GetLevel() >= 0 && progress.GetScore() >= 0);
    Check(PlayerProgressSaveState().GetLevel() == progress.GetLevel());

    // The tray as the booster manager makes it at a launch, and a booster of each kind earned.
    stage->ClearTray();
    {
        BoosterManager boosters(stage->parts.boosters, nullptr);
        boosters.CreateBoosters();
        for (int type = 0; type < BoosterSaveState::SAVED_BOOSTER_TYPES; ++type)
            boosters.AddToBooster(type, 1, true);
        for (const OrbitUI::Booster* booster : stage->parts.boosters->boosters)
            Check(booster && booster->count >= 0);
    }
    engine::TweenManager::Default().Clear();
    PlayerSaveState::ResetSharedStores();
    return 0;
}
