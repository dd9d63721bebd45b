/*
 * Times two per-frame costs of the UI on one made-up screen: sending pointer input through the
 * event system, and turning its graphics into a draw list. Both benchmarks build a GameScreen
 * before their timed loop, so the building is not measured. The pointer benchmark begins an input
 * frame, records the move and then has the event system process it, in that order. The drawing
 * benchmark looks the graphics up once and replays them into one list that it keeps throughout.
 */
#include "engine/Screen.h"
#include "engine/input/InputState.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

namespace {

// Each handler only adds one to the count, so the time measured is that of the dispatch and not of
// the reaction to it.
class PressCounter : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IDragHandler {
public:
    void OnPointerDown(engine::PointerEventData&) override { ++count; }
    void OnPointerUp(engine::PointerEventData&) override { ++count; }
    void OnDrag(engine::PointerEventData&) override { ++count; }
    long count = 0;
};

// A game screen's worth of UI: a 7 x 7 board of pieces with handlers, each with a highlight
// child, 40 panel images with labels and 10 buttons.
struct GameScreen {
    GameScreen() {
        engine::Screen::SetSize(1080, 1920, 420);
        canvas = scene.CreateRectObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        events = scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        for (int i = 0; i < 40; ++i) {
            engine::SceneObject* panel = Add("panel", 20.0f * i, 1400, 200, 100, canvas);
            panel->AddComponent<engine::Image>();
            Add("label", 0, 0, 200, 100, panel)->AddComponent<engine::Text>()->SetText("Label");
        }
        for (int i = 0; i < 10; ++i) {
            engine::SceneObject* b = Add("button", 100.0f * i, 1700, 90, 90, canvas);
            b->AddComponent<engine::Image>();
            b->AddComponent<engine::Button>();
        }
        engine::SceneObject* board = Add("board", 140, 320, 800, 800, canvas);
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 7; ++col) {
                engine::SceneObject* piece =
                    Add("piece", col * 114.0f, row * 114.0f, 114, 114, board);
                piece->AddComponent<engine::Image>();
                // Overwritten for each piece, so after the loops it points at the counter of row
                // 6, column 6.
                counter = piece->AddComponent<PressCounter>();
                engine::SceneObject* highlight = Add("highlight", 0, 0, 114, 114, piece);
                // The highlight covers its whole piece, so it is taken out of the hit test to
                // leave the piece with the handlers as the target.
                highlight->AddComponent<engine::Image>()->SetRaycastTarget(false);
            }
        }
    }
    // With both anchors and the pivot at (0, 0), x and y are the offset from the parent's corner
    // and w and h are the size itself. The piece in row 2, column 3 lands at (342, 228) within the
    // board.
    engine::SceneObject* Add(const char* name, float x, float y, float w, float h,
                             engine::SceneObject* parent) {
        engine::SceneObject* o = scene.CreateRectObject(name, parent);
        engine::RectTransform* r = o->GetRectTransform();
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetAnchoredPosition({x, y});
        r->SetSizeDelta({w, h});
        return o;
    }

    // The raw pointers below refer to objects made through this scene, so they are good only as
    // long as it lives.
    engine::Scene scene;
    engine::SceneObject* canvas = nullptr;
    engine::EventSystem* events = nullptr;
    PressCounter* counter = nullptr;
    engine::InputState input;
};

} // namespace

// One frame of pointer dispatch while a finger drags across the board (hit test of every
// raycast target, hover, drag), the per-frame cost the event system adds.
static void BM_UIPointerDispatchOnBoard(benchmark::State& state) {
    GameScreen screen;
    screen.input.BeginFrame();
    // The finger goes down once before timing starts and is not lifted, so each timed move happens
    // with the pointer held.
    screen.input.PointerDown(200, 400);
    screen.events->Process(screen.input);
    float x = 200;
    for (auto _ : state) {
        // Steps 3 units from 200 up to 902, the first value above 900, then jumps back to 200: a
        // cycle of 235 frames.
        x = x > 900 ? 200 : x + 3;
        screen.input.BeginFrame();
        screen.input.PointerMove(x, 400);
        screen.events->Process(screen.input);
    }
    benchmark::DoNotOptimize(screen.counter->count);
}
BENCHMARK(BM_UIPointerDispatchOnBoard);

// Drawing the same screen's images and labels into a draw list (no text cache: runs counted).
static void BM_UIDrawGameScreen(benchmark::State& state) {
    GameScreen screen;
    // Collected before the loop so that the search is not timed. The constructor adds 188 images
    // and texts: 40 panels, 40 labels, 10 buttons, 49 pieces and 49 highlights.
    std::vector<engine::Drawable*> drawables = [&] {
        std::vector<engine::Drawable*> out;
        for (auto* g : screen.scene.FindObjectsOfType<engine::Graphic>()) {
            out.push_back(g);
        }
        return out;
    }();
    engine::DrawList list;
    for (auto _ : state) {
        list.Begin(1080, 1920);
        for (engine::Drawable* d : drawables) {
            d->Draw(list);
        }
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["quads"] = list.QuadCount();
}
BENCHMARK(BM_UIDrawGameScreen);
