// The layout at start-up: a layout file read into elements, the whole built-in layout placed
// (board grid of 49 pieces included), and one touch turned into a board cell.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/Layout.h"
#include "engine/DebugLog.h"
#include "engine/Screen.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/Scene.h"
#include "ui/BoardGeometry.h"
#include "ui/OrbitGrid.h"
#include "ui/OrbitUIElement.h"
#include "ui/UIBuildFactory.h"
#include "ui/UIPlacer.h"

namespace {

// Serves as the board in the layout benchmark: an element that can carry an id, and also the list
// from which its pieces are obtained. GridPieces returns the vector by value, so a call copies its
// 49 pointers.
class BenchBoard : public OrbitUI::OrbitUIElement, public OrbitUI::BoardPieceList {
public:
    std::vector<OrbitUI::OrbitUIElement*> GridPieces() const override { return pieces; }
    std::vector<OrbitUI::OrbitUIElement*> pieces;
};

// Writes the built-in layout out as text for the parser to read back: one header line, then the
// elements in order. Nothing is put between them here, so any separator has to come from ToString.
std::string BuiltInLayoutText() {
    std::string text = "9_16_6:\n";
    for (const OrbitUI::Element& e : content::BuiltInLayout()) {
        text += e.ToString();
    }
    return text;
}

void Quiet() {
    // Log lines echoed to stderr during the loop would be counted in the timings.
    engine::DebugLog::SetEchoToStderr(false);
}

void BM_LayoutFileRead(benchmark::State& state) {
    Quiet();
    const std::string text = BuiltInLayoutText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(OrbitUI::UIPlacer::ConvertToElementList(text));
    }
}
BENCHMARK(BM_LayoutFileRead);

void BM_BuiltInLayoutBuild(benchmark::State& state) {
    Quiet();
    engine::Screen::SetSize(1080, 1920, 400);
    engine::Scene scene;
    engine::SceneObject* root = scene.CreateRectObject("Canvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();
    // These elements get their ids before the factory runs. The board is made separately below,
    // since it also needs a grid and pieces.
    for (const char* id : {"goals", "boosters", "bg_scene"}) {
        scene.CreateRectObject(id, root)->AddComponent<OrbitUI::OrbitUIElement>()->id = id;
    }
    engine::SceneObject* boardObject = scene.CreateRectObject("board", root);
    auto* board = boardObject->AddComponent<BenchBoard>();
    board->id = "board";
    boardObject->AddComponent<OrbitUI::OrbitGrid>();
    for (int i = 0; i < 49; ++i) {
        board->pieces.push_back(
            scene.CreateRectObject("piece", boardObject)->AddComponent<OrbitUI::OrbitUIElement>());
    }
    OrbitUI::UIBuildFactory factory("ui_files/", canvas);
    for (auto _ : state) {
        // Fetched anew for each pass, so Build starts from the built-in values every time and the
        // cost of making the list is included. The scene objects are reused from pass to pass.
        std::vector<OrbitUI::Element> layout = content::BuiltInLayout();
        factory.Build(layout);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_BuiltInLayoutBuild);

void BM_TouchToCell(benchmark::State& state) {
    std::vector<engine::Vector2> positions, sizes;
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            // Positions advance by exactly one cell size, so the cells adjoin without gaps. They
            // are stored row by row: row 2, column 3 is entry 17, at (483.0, 529.4).
            positions.push_back({140.4f + 114.2f * c, 326.4f + 101.5f * r});
            sizes.push_back({114.2f, 101.5f});
        }
    }
    OrbitUI::BoardGeometry geometry;
    geometry.Build(positions, sizes, 7, 7);
    engine::Vector2 touch{500, 600}, cell;
    for (auto _ : state) {
        benchmark::DoNotOptimize(geometry.GetGridIntersection(touch, cell));
        benchmark::DoNotOptimize(cell);
        // The touch moves on by 7 each time, so that successive lookups differ and cross the
        // columns. After passing 900 it returns to 150, and y stays at 600.
        touch.x = touch.x > 900 ? 150 : touch.x + 7;
    }
}
BENCHMARK(BM_TouchToCell);

} // namespace
