/*
 * Times two jobs of the user-experience manager on a 7 x 7 board view: replacing the whole board,
 * and showing and hiding the highlights of a press. Each benchmark builds a BoardView, puts a
 * manager over it and gives it a first layout through SetNewBoard before the loop. Inside the loop
 * an AllocationScope surrounds just the manager's calls, and its counts are summed and reported as
 * an average per round.
 */
#include "engine/Screen.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "input/UserExperienceManager.h"
#include "input/UserExperienceManagerNormal.h"
#include "model/AllocationCounter.h"
#include "presentation/Board.h"
#include "presentation/Piece.h"
#include "ui/OrbitGrid.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// A 7 × 7 board view of real pieces laid out by its grid, as the game's user-experience manager
/// sees it.
struct BoardView {
    BoardView() {
        scene.SetActive();
        engine::Screen::SetSize(1080, 1920, 160);
        engine::SceneObject* canvasObject = scene.CreateRectObject("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        engine::SceneObject* boardObject = scene.CreateRectObject("board", canvasObject);
        boardObject->GetRectTransform()->SetSizeDelta({700, 700});
        board = boardObject->AddComponent<OrbitUI::Board>();
        board->grid = boardObject->AddComponent<OrbitUI::OrbitGrid>();
        // Holds the same pieces as board->pieces, in the same order. It is a list of its own
        // because a vector of Piece pointers does not convert to a vector of base-class pointers.
        std::vector<OrbitUI::OrbitUIElement*> elements;
        for (int i = 0; i < 49; ++i) {
            engine::SceneObject* o =
                scene.CreateRectObject("piece" + std::to_string(i), boardObject);
            auto* piece = o->AddComponent<OrbitUI::Piece>();
            piece->image = o->AddComponent<engine::Image>();
            engine::SceneObject* frame = scene.CreateRectObject("highlight", o);
            piece->highlight = frame->AddComponent<engine::Image>();
            // The frame starts hidden, as on a piece that nobody has pressed.
            frame->SetActive(false);
            piece->grid = board->grid;
            board->pieces.push_back(piece);
            elements.push_back(piece);
        }
        // The grid is given its rows, columns and area first, then the 49 elements that fill it.
        board->grid->Init(7, 7, boardObject->GetRectTransform());
        board->grid->AddAll(elements);
    }
    engine::Scene scene;
    OrbitUI::Board* board = nullptr;
};

// Builds layouts that differ in every cell for firstId 0 and 1. The first value steps down by one
// from cell to cell, modulo 6: 0, 5, 4, 3, 2, 1, 0 along the top row for firstId 0, and one higher
// modulo 6 for firstId 1. The third value is unique within a layout, even from 0 to 96 for firstId
// 0 and odd from 1 to 97 for firstId 1, so the two layouts share none.
BoardDataArray Layout(uint32_t firstId) {
    BoardDataArray layout = BoardDataArray::Complete(7, 7);
    for (int32_t r = 0; r < 7; ++r) {
        for (int32_t c = 0; c < 7; ++c) {
            const auto cell = static_cast<uint32_t>(c + 7 * r);
            layout.Set(r, c, BoardData((cell * 5 + firstId) % 6, cell, firstId + 2 * cell));
        }
    }
    return layout;
}

// The board update that follows every played-back move: 49 pieces re-typed, the id table and
// the spare pieces rebuilt.
void BM_ReplaceBoard(benchmark::State& state) {
    BoardView view;
    UserExperienceManager ux({view.board});
    // Both layouts are made ahead of the loop, so that building them adds neither time nor
    // allocations to an update.
    const BoardDataArray layouts[2] = {Layout(0), Layout(1)};
    // The first layout comes by message, as in the game; it sets the size later ones cover.
    ux.Normal()->SetNewBoard(7, 7, std::make_shared<const BoardDataArray>(layouts[1]));
    uint64_t allocations = 0;
    int64_t updates = 0;
    for (auto _ : state) {
        benchalloc::AllocationScope scope;
        // The lowest bit of the counter switches between the layouts. It starts with layouts[0]
        // while the board holds layouts[1], so even the first update changes all 49 cells.
        ux.ReplaceBoard(layouts[updates & 1]);
        allocations += scope.Count();
        ++updates;
    }
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(updates));
}
BENCHMARK(BM_ReplaceBoard);

// A press on a piece: its partners highlighted, then hidden again on release.
void BM_HighlightAndReset(benchmark::State& state) {
    BoardView view;
    UserExperienceManager ux({view.board});
    ux.Normal()->SetNewBoard(7, 7, std::make_shared<const BoardDataArray>(Layout(0)));
    // Read as column + 7 * row, 2 and 4 lie in the top row, and 14, 28 and 42 in the first column
    // at rows 2, 4 and 6. Two of the four lists stay empty.
    const PossibleDirections options = {std::vector<int32_t>{2, 4}, std::vector<int32_t>{},
                                        std::vector<int32_t>{14, 28, 42}, std::vector<int32_t>{}};
    // One round before counting, so that anything allocated only on the first press is left out of
    // the average.
    ux.UpdateBoardForPossibleMatches(options);
    ux.ResetInputStates();
    uint64_t allocations = 0;
    int64_t presses = 0;
    for (auto _ : state) {
        benchalloc::AllocationScope scope;
        ux.UpdateBoardForPossibleMatches(options);
        ux.ResetInputStates();
        allocations += scope.Count();
        ++presses;
    }
    state.counters["allocs_per_press"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(presses));
}
BENCHMARK(BM_HighlightAndReset);

} // namespace
