/*
 * Follows a touch from the pointer to the swap that the board manager is asked for. Gestures are
 * either scripted through the engine's pointer events or fed straight to a piece's handlers, and
 * the outcome is read from `mSwapLocationsIndices`, which is empty when nothing was requested.
 * That state outlives a gesture, so tests that compare it reset it beforehand. Highlights and the
 * piece's stored touch positions are checked as well, since they must return to rest once the
 * touch ends.
 */
#include "BoardViewScene.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "input/InputManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

using boardview::BoardViewScene;
using OrbitUI::Piece;

namespace {

using Swap = std::optional<std::array<BoardPoint, 2>>;

// The pressed cell comes first and the neighbour second. The comparison is ordered, so a request
// with the two cells exchanged would not match.
Swap SwapOf(int x0, int y0, int x1, int y1) {
    return std::array<BoardPoint, 2>{BoardPoint{static_cast<float>(x0), static_cast<float>(y0)},
                                     BoardPoint{static_cast<float>(x1), static_cast<float>(y1)}};
}

// A piece counts only if its highlight is switched on and shows the named sprite, because a hidden
// highlight may still carry a sprite from earlier. Pieces are dereferenced without a check, so the
// board must be full.
std::set<Piece*> Highlighted(const OrbitUI::Board& board, const std::string& spriteName) {
    std::set<Piece*> out;
    for (Piece* piece : board.pieces) {
        if (piece->highlight->GetObject().ActiveSelf() &&
            piece->highlight->SpriteName() == spriteName) {
            out.insert(piece);
        }
    }
    return out;
}

} // namespace

// A press, a drag and a release on a real piece, through the engine's pointer events: the swap
// the board manager is asked for, if any.
TEST(PieceInputTest, DragsTurnIntoTheNeighbouringCell) {
    BoardViewScene s;
    struct Case {
        const char* what;
        int x, y;
        float dx, dy;
        Swap expected;
    };
    // Cells run from 0 to 6 and y grows upwards. The larger part of the drag picks the axis, so
    // (50, 30) goes right, and a tie such as (40, 40) goes vertical. The drag must be longer than
    // 1: 1.5 asks for a swap and exactly 1 does not. Length beyond that changes nothing, so 260
    // still reaches only the next cell. A target outside the board, such as x = 7, requests
    // nothing.
    const Case cases[] = {
        {"right", 3, 3, 60, 0, SwapOf(3, 3, 4, 3)},
        {"left", 3, 3, -60, 0, SwapOf(3, 3, 2, 3)},
        {"up", 3, 3, 0, 60, SwapOf(3, 3, 3, 4)},
        {"down", 3, 3, 0, -60, SwapOf(3, 3, 3, 2)},
        {"far past the neighbour", 3, 3, 260, 0, SwapOf(3, 3, 4, 3)},
        {"mostly sideways", 3, 3, 50, 30, SwapOf(3, 3, 4, 3)},
        {"mostly down", 3, 3, 30, -50, SwapOf(3, 3, 3, 2)},
        {"diagonal up-right counts as vertical", 3, 3, 40, 40, SwapOf(3, 3, 3, 4)},
        {"diagonal down-left counts as vertical", 3, 3, -40, -40, SwapOf(3, 3, 3, 2)},
        {"just over the threshold", 3, 3, 1.5f, 0, SwapOf(3, 3, 4, 3)},
        {"tap", 3, 3, 0, 0, std::nullopt},
        {"exactly the threshold", 3, 3, 1, 0, std::nullopt},
        {"off the right edge", 6, 3, 60, 0, std::nullopt},
        {"off the bottom edge", 0, 0, 0, -60, std::nullopt},
        {"off the top edge", 3, 6, 0, 60, std::nullopt},
        {"along the left edge", 0, 5, 0, -60, SwapOf(0, 5, 0, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one scene. The previous release left input switched off and may have left
        // a request behind, so both are put back before the next gesture.
        s.inputObject->SetActive(true);
        s.Boards().State().mSwapLocationsIndices.reset();
        const engine::Vector2 from = BoardViewScene::Centre(c.x, c.y);
        // The waits put press, move and release on separate frames, as with a real finger. The
        // five frames run below leave room for the whole script.
        s.Script()
            .Down(from.x, from.y)
            .Wait(1)
            .Move(from.x + c.dx, from.y + c.dy)
            .Wait(1)
            .Up(from.x + c.dx, from.y + c.dy);
        s.engine->RunFrames(5);

        EXPECT_EQ(s.Boards().State().mSwapLocationsIndices, c.expected);
        Piece* piece = s.board->GetPiece(c.x, c.y);
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->isSwapable);
        // (-1, -1) is the resting value of the three touch fields. A leftover position here would
        // leak into the next gesture on the same piece.
        EXPECT_EQ(piece->startInput, (engine::Vector2{-1, -1}));
        EXPECT_EQ(piece->endInput, (engine::Vector2{-1, -1}));
        EXPECT_EQ(piece->startTouchPos, (engine::Vector2{-1, -1}));
        EXPECT_TRUE(Highlighted(*s.board, "pressed").empty());
        EXPECT_TRUE(Highlighted(*s.board, "partner").empty());
        // The release hands input over to the playback, which switches it on again.
        EXPECT_FALSE(s.inputObject->ActiveSelf());
    }
}

TEST(PieceInputTest, PressHighlightsThePieceAndThePartnersOfItsPossibleSwaps) {
    BoardViewScene s;
    // Find a cell with at least one possible swap on the board the game core made.
    int px = -1, py = -1;
    PossibleDirections options;
    // Both loop conditions test `px`, so the search stops at the first cell that has an option,
    // and `options` belongs to exactly that cell.
    for (int y = 0; y < 7 && px < 0; ++y) {
        for (int x = 0; x < 7 && px < 0; ++x) {
            // A new object for each cell, so ids found for an earlier cell cannot be mistaken for
            // options of this one.
            PossibleDirections o;
            s.Boards().GetPotentialSwapOptions({float(x), float(y)}, o);
            if (!o[0].empty() || !o[1].empty() || !o[2].empty() || !o[3].empty()) {
                px = x, py = y, options = o;
            }
        }
    }
    ASSERT_GE(px, 0) << "the first board always holds a move";
    // A set, because one piece may help in several directions but is highlighted once. The ids are
    // looked up with `at`, which throws on an id that the grid does not know, so a stale id fails
    // the test.
    std::set<Piece*> partners;
    for (const auto& ids : options) {
        for (int32_t id : ids) {
            partners.insert(s.grid->piecesJumpTable.at(id));
        }
    }

    Piece* pressed = s.board->GetPiece(px, py);
    const engine::Vector2 at = BoardViewScene::Centre(px, py);
    // No release is scripted yet, so the highlights and touch fields can be examined while the
    // finger is still down.
    s.Script().Down(at.x, at.y);
    s.engine->RunFrames(2);
    EXPECT_EQ(Highlighted(*s.board, "pressed"), std::set<Piece*>{pressed});
    std::set<Piece*> shown = Highlighted(*s.board, "partner");
    EXPECT_EQ(shown, partners);
    EXPECT_EQ(pressed->startInput, (engine::Vector2{float(px), float(py)}));
    EXPECT_EQ(pressed->startTouchPos, at);
    EXPECT_EQ(pressed->HasMatch(),
              !options[1].empty() || !options[2].empty() || !options[3].empty());

    // Released where it was pressed, so this is a tap: both kinds of highlight must go out
    // although no swap follows.
    s.Script().Up(at.x, at.y);
    s.engine->RunFrames(2);
    EXPECT_TRUE(Highlighted(*s.board, "pressed").empty());
    EXPECT_TRUE(Highlighted(*s.board, "partner").empty());
}

TEST(PieceInputTest, PiecesSwitchedOffOrTouchesTakenAwayRequestNothing) {
    BoardViewScene s;
    const engine::Vector2 from = BoardViewScene::Centre(2, 2);

    // The drag of 60 to the right would request a swap from (2, 2) to (3, 2) if the pieces were
    // listening.
    s.board->SetPiecesInputActive(false);
    s.Boards().State().mSwapLocationsIndices.reset();
    s.Script()
        .Down(from.x, from.y)
        .Wait(1)
        .Move(from.x + 60, from.y)
        .Wait(1)
        .Up(from.x + 60, from.y);
    s.engine->RunFrames(5);
    EXPECT_EQ(s.Boards().State().mSwapLocationsIndices, std::nullopt);
    EXPECT_TRUE(Highlighted(*s.board, "pressed").empty());
    // Input stays on here, unlike after a handled release: the piece never took the press, so
    // nothing was handed over to the playback.
    EXPECT_TRUE(s.inputObject->ActiveSelf());

    s.board->SetPiecesInputActive(true);
    // The same long drag, but ended by a cancel in place of a release. The press is accepted this
    // time, so the cancel has to put out the highlight and reset the start position without asking
    // for a swap.
    s.Script().Down(from.x, from.y).Wait(1).Move(from.x + 60, from.y).Wait(1).Cancel();
    s.engine->RunFrames(5);
    EXPECT_EQ(s.Boards().State().mSwapLocationsIndices, std::nullopt);
    EXPECT_TRUE(Highlighted(*s.board, "pressed").empty());
    EXPECT_EQ(s.board->GetPiece(2, 2)->startInput, (engine::Vector2{-1, -1}));
}

TEST(PieceInputTest, DirectionToCell) {
    struct Case {
        engine::Vector2 dir, start, expected;
    };
    // Half the epsilon, so a component of this size has to be treated as zero.
    const float tiny = InputManager::EPSILON_FOR_NORMALIZED_INPUT_SWIPE / 2;
    // With no usable direction the answer is (-1, -1). In the third case x counts as zero and y is
    // positive, so (3, 3) becomes (3, 4). An even diagonal moves vertically: (2, 5) goes to (2,
    // 4). The result is not limited to the board, as (0, 4) going left gives (-1, 4), so callers
    // must check the edges themselves.
    const Case cases[] = {
        {{0, 0}, {3, 3}, {-1, -1}},     {{tiny, -tiny}, {3, 3}, {-1, -1}},
        {{tiny, 0.5f}, {3, 3}, {3, 4}}, {{-1, 0}, {0, 4}, {-1, 4}},
        {{0, -1}, {4, 0}, {4, -1}},     {{0.7071f, -0.7071f}, {2, 5}, {2, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Piece::ConvertDirToBoardIndex(c.dir, c.start), c.expected)
            << c.dir.x << "," << c.dir.y;
    }
    // A drag of length 1 gives no direction and one of length 3 gives a unit step, which agrees
    // with the threshold rows of the drag test.
    EXPECT_EQ(Piece::GetSwipeDirectionCardinalDirs({10, 10}, {10, 11}), (engine::Vector2{0, 0}));
    EXPECT_EQ(Piece::GetSwipeDirectionCardinalDirs({10, 10}, {10, 13}), (engine::Vector2{0, 1}));
}

// Drives the handlers directly with a finger held where the drag ends, as at a release.
static bool PressDragRelease(Piece& piece, engine::Vector2 at, engine::Vector2 to) {
    engine::Input::State().BeginFrame();
    engine::Input::State().PointerDown(at.x, at.y);
    piece.OnMousePressed();
    // A second input frame keeps the press and the move apart. The pointer is never lifted, so the
    // release handler still finds it at `to` when it works out the drag.
    engine::Input::State().BeginFrame();
    engine::Input::State().PointerMove(to.x, to.y);
    return piece.OnMouseReleased();
}

TEST(PieceInputTest, ReleaseReportsWhetherTheSwapMatched) {
    BoardViewScene s;
    // Directions RIGHT 1 and UP 2 of the first board: a swap with partners matches, one without
    // does not.
    bool sawMatch = false, sawMiss = false;
    // Stops at 5 in both directions, so the neighbour to the right or above lies on the board and
    // an edge cannot be the reason for a miss.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            PossibleDirections o;
            s.Boards().GetPotentialSwapOptions({float(x), float(y)}, o);
            for (int dir : {1, 2}) {
                const bool matches = !o[dir].empty();
                // One example of each outcome is enough, so a direction whose outcome has already
                // been seen is skipped.
                if ((matches && sawMatch) || (!matches && sawMiss)) {
                    continue;
                }
                const engine::Vector2 at = BoardViewScene::Centre(x, y);
                const engine::Vector2 step =
                    dir == 1 ? engine::Vector2{40, 0} : engine::Vector2{0, 40};
                s.Boards().State().mSwapLocationsIndices.reset();
                // Two things are checked: the handler's return value tells whether the swap
                // matched, while the request below is recorded either way.
                EXPECT_EQ(PressDragRelease(*s.board->GetPiece(x, y), at, at + step), matches);
                EXPECT_EQ(s.Boards().State().mSwapLocationsIndices,
                          dir == 1 ? SwapOf(x, y, x + 1, y) : SwapOf(x, y, x, y + 1));
                (matches ? sawMatch : sawMiss) = true;
                if (sawMatch && sawMiss) {
                    return;
                }
                // A match changed the board: look again from a fresh one.
                if (matches) {
                    // Leaves only the direction loop. The options in `o` were computed before the
                    // swap, and the next cell queries them again.
                    break;
                }
            }
        }
    }
    // Seeing both outcomes returns from inside the loops. Getting this far means one of them never
    // turned up, so the check fails and does not let the test pass without having tested both.
    EXPECT_TRUE(sawMatch && sawMiss);
}

TEST(PieceInputTest, ScriptedSwapAsksTheBoardAndWaitsAFrame) {
    BoardViewScene s;
    s.Boards().State().mSwapLocationsIndices.reset();
    Piece* piece = s.board->GetPiece(1, 1);
    engine::RoutineHandle swap = s.facade->StartRoutine(piece->Swap({1, 1}, {1, 2}));
    // The request is already there before a frame has run, so the routine does its work up to its
    // first wait as soon as it is started.
    EXPECT_EQ(s.Boards().State().mSwapLocationsIndices, SwapOf(1, 1, 1, 2));
    EXPECT_TRUE(engine::RoutineRunner::Default().IsRunning(swap));
    s.engine->RunFrames(2);
    EXPECT_FALSE(engine::RoutineRunner::Default().IsRunning(swap));
}
