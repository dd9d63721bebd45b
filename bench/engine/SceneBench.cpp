// Per-frame cost of the scene tree at the game's sizes and beyond: the update pass over many
// components, world corners deep in a UI tree, and taking a prefab copy and throwing it away.
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

class Counter : public Component {
public:
    int frames = 0;

protected:
    void Update() override { ++frames; }
};

// Objects in groups of seven under group objects, like rows of a board under a canvas.
void BM_SceneUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene;
    SceneObject* root = scene.CreateObject("root");
    SceneObject* group = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 7 == 0) {
            group = scene.CreateObject("group", root);
        }
        scene.CreateObject("piece", group)->AddComponent<Counter>();
    }
    for (auto _ : state) {
        scene.Update();
        scene.DestroyMarked();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SceneUpdate)->Arg(49)->Arg(500)->Arg(5000);

void BM_RectWorldCorners(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    Scene scene;
    SceneObject* at = scene.CreateRectObject("canvas");
    at->GetRectTransform()->SetSizeDelta({1080, 1920});
    for (int i = 0; i < depth; ++i) {
        at = scene.CreateRectObject("level", at);
        RectTransform* rt = at->GetRectTransform();
        rt->SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
        rt->SetSizeDelta({-4, -4});
        rt->SetLocalEulerAngles({0, 0, 3});
    }
    RectTransform* leaf = at->GetRectTransform();
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaf->WorldCorners());
    }
}
BENCHMARK(BM_RectWorldCorners)->Arg(2)->Arg(5)->Arg(10);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    Scene scene;
    SceneObject* parent = scene.CreateRectObject("board");
    Prefab piece = scene.RegisterPrefab(
        "piece",
        [](SceneObject& root) {
            root.AddComponent<Counter>();
            for (const char* name : {"icon", "glow", "cage"}) {
                root.GetScene().CreateRectObject(name, &root)->AddComponent<Counter>();
            }
        },
        true);
    for (auto _ : state) {
        SceneObject* copy = scene.Instantiate(piece, parent, Vector3{10, 20, 0});
        copy->DestroyImmediate();
    }
}
BENCHMARK(BM_InstantiateAndDestroy);

} // namespace
