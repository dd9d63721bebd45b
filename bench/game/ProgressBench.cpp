/*
 * Plays a score effect in a headless engine and counts its allocations in two parts: those made
 * while the routine is started, and those made over the 60 frames that follow. The setup builds a
 * small scene with a canvas holding the progress panel and five pieces, an effects object with the
 * coin prefab, and an API object that hosts the routine. PlayerProgressManager is given the UI and
 * the effects, and running the engine's frames then carries the effect forward. State shared by
 * the whole process is set at the top and emptied at the end.
 */
#include "engine/app/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/AllocationCounter.h"
#include "presentation/GameEffects.h"
#include "presentation/OrbitParticleSystem.h"
#include "presentation/Piece.h"
#include "progress/PlayerProgress.h"
#include "progress/PlayerProgressManager.h"
#include "save/PlayerSaveState.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "stage/OrbitConstants.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The text gets a child object of its own, so one parent can hold several, as the panel does for
// score and level.
engine::Text* AddText(engine::SceneObject& parent) {
    return parent.GetScene().CreateRectObject("text", &parent)->AddComponent<engine::Text>();
}

// The score effect of one five-piece removal step, played to its end (coins, five rising
// popups, a shake and a rating popup) over 60 frames of the headless engine with warm pools.
void BM_ScoreEffectStep(benchmark::State& state) {
    PlayerSaveState::UsePreferenceStore(std::make_shared<engine::MemoryPreferenceStore>());
    auto engine = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>());
    engine::Scene& scene = engine->GetScene();
    engine::SceneObject* uiObject = scene.CreateRectObject("_UI");
    auto* ui = uiObject->AddComponent<GameUI>();
    ui->canvasMain = uiObject->AddComponent<engine::Canvas>();
    auto* effects = scene.CreateObject("_EFFECTS")->AddComponent<GameEffects>();
    effects->particleSystems.valuePairs.push_back(
        {"coinFireworks2",
         engine::Prefab("coins",
                        [](engine::SceneObject& root) {
                            root.AddComponent<engine::ParticleSystem>();
                            root.AddComponent<OrbitUI::OrbitParticleSystem>();
                        }),
         10});
    engine::SceneObject* api = scene.CreateObject("OrbitAPI");
    auto* constants = api->AddComponent<OrbitConstants>();
    constants->POPUP_SCORE_TEXT = {{"Nice", {}, 30}, {"Great", {}, 80}, {"", {}, 300}};
    auto* facade = api->AddComponent<OrbitAPI>();

    engine::SceneObject* panelObject = scene.CreateRectObject("progress", uiObject);
    auto* panel = panelObject->AddComponent<OrbitUI::PlayerProgress>();
    panel->textScore = AddText(*panelObject);
    panel->textLevel = AddText(*panelObject);
    panel->scorePopup = engine::Prefab(
        "scorePopup",
        [](engine::SceneObject& root) {
            root.AddComponent<OrbitUI::PopupScore>()->textPoints = AddText(root);
        },
        true);
    panel->ratingPopup = engine::Prefab(
        "ratingPopup",
        [](engine::SceneObject& root) {
            root.GetRectTransform()->SetSizeDelta({400, 100});
            root.AddComponent<OrbitUI::PopupRating>()->textRating = AddText(root);
        },
        true);
    ui->playerProgress = panel;
    // The pieces are made once and passed to every iteration, so creating them is never part of a
    // count.
    std::vector<OrbitUI::Piece*> pieces;
    for (int i = 0; i < 5; ++i) {
        engine::SceneObject* o = scene.CreateRectObject("piece", uiObject);
        auto* piece = o->AddComponent<OrbitUI::Piece>();
        piece->image = o->AddComponent<engine::Image>();
        pieces.push_back(piece);
    }
    // One frame runs with the whole scene in place before the manager is made and before counting
    // starts, which keeps first-frame work out of the figures.
    engine->RunFrames(1);
    PlayerProgressManager manager(ui, effects);

    const int frames = 60;
    uint64_t startAllocs = 0;
    uint64_t frameAllocs = 0;
    for (auto _ : state) {
        {
            // Both scopes in an iteration use the same counter, and opening the second resets it,
            // so the cost of starting has to be added up before the frames run.
            benchalloc::AllocationScope scope;
            if (state.range(0) != 0) {
                facade->StartRoutine(manager.PlayScoreEffect(pieces, 100));
            }
            startAllocs += scope.Count();
        }
        benchalloc::AllocationScope scope;
        // The frames must last as long as the effect: a part still playing at the end would run on
        // into the next iteration and be counted there.
        engine->RunFrames(frames);
        frameAllocs += scope.Count();
    }
    state.counters["allocs/start"] =
        benchmark::Counter(static_cast<double>(startAllocs) / state.iterations());
    // Divided by iterations and then by frames: 600 allocations over 2 iterations of 60 frames
    // give 600 / 2 / 60 = 5 per frame.
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(frameAllocs) / state.iterations() / frames);
    state.counters["popups grown"] = manager.ppEffects->scorePopupPool->NumUnexpectedAdded();
    // The benchmark function is called again in the same process, for the other argument at least,
    // so the default tween manager, the shared stores and the static save state are emptied here
    // rather than left to the next run.
    engine.reset();
    engine::TweenManager::Default().Clear();
    PlayerSaveState::ResetSharedStores();
    OrbitAPI::playerSaveState.reset();
}
// Argument 0 runs the same frames with no effect: the engine's own share.
BENCHMARK(BM_ScoreEffectStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
