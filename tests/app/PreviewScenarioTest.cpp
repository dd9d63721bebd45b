// The preview played as a finger would: pointer down on a piece, a few moves, up on its
// neighbour, all through the headless backend's scripted input.

#include "preview/PreviewBoard.h"
#include "preview/PreviewGame.h"
#include "preview/PreviewPiece.h"
#include "preview/PreviewScene.h"

#include "board/BoardManager.h"
#include "core/GameManager.h"
#include "engine/DebugLog.h"
#include "engine/app/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>

using namespace OrbitUI;

namespace {

constexpr int SIZE = 7;
// Direction indices into PossibleDirections. Opposites sit side by side, so FindSwap reads left as
// RIGHT - 1 = 0 and down as UP + 1 = 3.
constexpr int RIGHT = 1;
constexpr int UP = 2;
// -1 turned unsigned is 0xFFFFFFFF, the objectId a layout cell carries when it holds no piece.
constexpr uint32_t EMPTY = static_cast<uint32_t>(-1);

// Asks the model, not the view. Tests keep a result from before a gesture to compare with a later
// one, so they rely on it not following the model's later changes.
BoardDataArray LiveBoard() {
    int32_t width = 0;
    int32_t height = 0;
    BoardDataArray layout;
    BoardManagerStateBasic::Mesh().GetBoard(width, height, layout);
    return layout;
}

/// Animation scale 0 ends every tween in its first frame; 1 plays them at their real length.
class PreviewScenario : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override {
        engine::HeadlessBackend::Options options;
        options.width = 540;
        options.height = 960;
        auto backend = std::make_unique<engine::HeadlessBackend>(options);
        // Taken before the move, since afterwards the unique_ptr here is empty and the engine owns
        // the backend.
        mHeadless = backend.get();
        mEngine = std::make_unique<engine::Engine>(std::move(backend));
        PreviewScene::Settings settings;
        settings.seed = 10;
        settings.animationScale = GetParam();
        mParts = PreviewScene::Build(mEngine->GetScene(), settings);
        // A fatal failure in SetUp keeps the test body from running, so every test may assume a
        // board that is ready.
        ASSERT_TRUE(RunUntil([&] { return Board().Ready(); }, 30));
    }

    // mHeadless points into the engine's backend, so nothing may use it after this.
    void TearDown() override { mEngine.reset(); }

    PreviewBoard& Board() const { return *mParts.board; }
    BoardManager& Model() const {
        return *mParts.game->Game().Get<BoardManager>(ManagerTypes::BOARD);
    }

    // Checks before each frame and once more after the last, so a condition already true costs no
    // frame and one met by the final frame still counts. With maxFrames 30 there are at most 30
    // frames and 31 checks.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            mEngine->RunFrame();
        }
        return done();
    }
    // The script has to be part of this: right after Drag the board is still idle with its input
    // on, and a wait without Done() would end before the first pointer event was delivered.
    bool Settled() const {
        return mHeadless->Script().Done() && !Board().Busy() && Board().InputActive();
    }

    // For each direction, the object ids that moving this cell's piece that way would clear; an
    // empty list means that move clears nothing for this piece.
    PossibleDirections Options(const CellIndex& cell) const {
        PossibleDirections options;
        Model().GetPotentialSwapOptions({static_cast<float>(cell[0]), static_cast<float>(cell[1])},
                                        options);
        return options;
    }

    /// The first swap to the right or upward that clears something (valid) or nothing.
    std::optional<std::pair<CellIndex, CellIndex>> FindSwap(bool valid) const {
        // Rows are scanned from y = 0 and each row from x = 0. Looking only right and up is
        // enough, because every neighbouring pair is then met once, from its left or lower cell.
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                const PossibleDirections here = Options({x, y});
                if (x + 1 < SIZE) {
                    // Either piece may be the one that makes the match. For {2,3} and {3,3} this
                    // reads Options({2,3})[1] and Options({3,3})[0]; the swap is invalid only if
                    // both are empty.
                    const bool clears =
                        !here[RIGHT].empty() || !Options({x + 1, y})[RIGHT - 1].empty();
                    if (clears == valid) {
                        return std::make_pair(CellIndex{x, y}, CellIndex{x + 1, y});
                    }
                }
                if (y + 1 < SIZE) {
                    const bool clears = !here[UP].empty() || !Options({x, y + 1})[UP + 1].empty();
                    if (clears == valid) {
                        return std::make_pair(CellIndex{x, y}, CellIndex{x, y + 1});
                    }
                }
            }
        }
        return std::nullopt;
    }

    // Only queues the gesture. The pointer events are delivered as frames run, so callers follow
    // this with RunUntil.
    void Drag(const CellIndex& from, const CellIndex& to) {
        const engine::Vector2 a = Board().CellScreenCenter(from[0], from[1]);
        const engine::Vector2 b = Board().CellScreenCenter(to[0], to[1]);
        mHeadless->Script().Swipe(a.x, a.y, b.x, b.y, 6);
    }

    /// Every cell shows the layout's type, at rest; an empty cell of the layout has no piece.
    void ExpectViewShows(const BoardDataArray& layout) const {
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                // The layout is addressed row first, (y, x), while GetPiece and GridLocation take
                // x first.
                const BoardData* cell = layout.Get(y, x);
                // An ASSERT here leaves only this helper, not the test that called it; a caller
                // that must stop has to look at HasFailure itself.
                ASSERT_NE(cell, nullptr);
                PreviewPiece* piece = Board().GetPiece(x, y);
                if (cell->objectId == EMPTY) {
                    EXPECT_EQ(piece, nullptr) << x << "," << y;
                    continue;
                }
                ASSERT_NE(piece, nullptr) << x << "," << y;
                EXPECT_EQ(piece->Type(), static_cast<int>(cell->type)) << x << "," << y;
                EXPECT_FALSE(piece->Hidden()) << x << "," << y;
                EXPECT_EQ(piece->Cell(), (CellIndex{x, y}));
                // Position and scale together show the piece is at rest: a move or scale tween cut
                // short would leave one of them off its final value.
                const engine::Vector2 at = piece->Rect().AnchoredPosition();
                EXPECT_FLOAT_EQ(at.x, PreviewBoard::GridLocation(x, y).x);
                EXPECT_FLOAT_EQ(at.y, PreviewBoard::GridLocation(x, y).y);
                EXPECT_FLOAT_EQ(piece->GetTransform().LocalScale().x, 1.0f);
            }
        }
    }

    // Not owned; valid from SetUp until TearDown resets the engine.
    engine::HeadlessBackend* mHeadless = nullptr;
    std::unique_ptr<engine::Engine> mEngine;
    PreviewScene mParts;
};

TEST_P(PreviewScenario, FirstBoardIsTheModelsBoard) {
    ExpectViewShows(LiveBoard());
    // Filling the first board must count neither as a swap nor as cleared pieces, since the later
    // tests expect both counters to start at zero.
    EXPECT_EQ(Board().Swaps(), 0);
    EXPECT_EQ(Board().Cleared(), 0);
}

TEST_P(PreviewScenario, ValidSwapPlaysTheModelsTurnToTheModelsBoard) {
    const auto swap = FindSwap(true);
    ASSERT_TRUE(swap.has_value());
    const BoardDataArray before = LiveBoard();
    // Drops what building the scene may have logged, so the check for "preview board:" below
    // speaks of this move alone.
    engine::DebugLog::ClearRing();
    Drag(swap->first, swap->second);

    // Input stays off from the release until the move has played.
    ASSERT_TRUE(RunUntil([&] { return Board().Swaps() == 1; }, 60));
    EXPECT_FALSE(Board().InputActive());
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, 600));

    const BoardPacketList& move = Board().LastMove();
    ASSERT_FALSE(move.empty());
    ASSERT_NE(move.back().Board(), nullptr);
    // The last packet holds the layout after all cascades. It has to equal the live board and
    // differ from the one before, which rules out a swap that was merely undone.
    const BoardDataArray& after = move.back().Board()->mTypeLayoutArray;
    EXPECT_EQ(after, LiveBoard());
    EXPECT_NE(after, before);
    ExpectViewShows(after);
    // The steps themselves brought every piece there, not the final snapshot.
    EXPECT_FALSE(engine::DebugLog::Contains("preview board:"));

    // Adds up the REMOVE steps of every packet, cascades included: a match of 3 followed by one of
    // 4 gives 7, and Cleared() must say 7 too.
    int removed = 0;
    for (const BoardMessageSwapResponsePacket& packet : move) {
        for (const BoardPieceAnimationData& step : packet.mAnimationStepsList) {
            if (step.mType == BoardPieceAnimationType::REMOVE) {
                removed += static_cast<int>(step.mMovesList.size());
            }
        }
    }
    EXPECT_GE(removed, 3);
    EXPECT_EQ(Board().Cleared(), removed);
    EXPECT_EQ(Board().Swaps(), 1);
}

TEST_P(PreviewScenario, SwapAfterSwapTheViewFollowsTheModelThroughEveryCascade) {
    engine::DebugLog::ClearRing();
    // LastMove() is read after each turn and the sum kept here, because Cleared() runs on over all
    // the turns.
    int cleared = 0;
    for (int turn = 1; turn <= 25; ++turn) {
        const auto swap = FindSwap(true);
        ASSERT_TRUE(swap.has_value()) << "turn " << turn;
        Drag(swap->first, swap->second);
        // Swaps() adds up as well, so turn 3 waits for a count of 3. The count alone is not
        // enough, as it is reached while the move is still playing; Settled() waits for the
        // cascades to end.
        ASSERT_TRUE(RunUntil([&] { return Board().Swaps() == turn && Settled(); }, 900))
            << "turn " << turn;
        for (const BoardMessageSwapResponsePacket& packet : Board().LastMove()) {
            for (const BoardPieceAnimationData& step : packet.mAnimationStepsList) {
                if (step.mType == BoardPieceAnimationType::REMOVE) {
                    cleared += static_cast<int>(step.mMovesList.size());
                }
            }
        }
        ExpectViewShows(LiveBoard());
        // Stops at the first turn whose view went wrong, so the report names that turn and not the
        // ones that follow from it.
        ASSERT_FALSE(HasFailure()) << "turn " << turn;
    }
    EXPECT_EQ(Board().Cleared(), cleared);
    EXPECT_FALSE(engine::DebugLog::Contains("preview board:"));
}

TEST_P(PreviewScenario, ShuffleRetypesThePiecesToTheShuffledBoard) {
    engine::DebugLog::ClearRing();
    const BoardDataArray before = LiveBoard();
    BoardPacketList packets;
    // The model is shuffled directly, without a gesture, so at this point only the model has
    // changed; the view learns of it through the queued packets.
    Model().ShuffleBoard(packets);
    ASSERT_FALSE(packets.empty());
    // The packets are moved away here, so the steps are examined through LastMove() further down.
    Board().QueueMove(std::move(packets));
    // Input has to go off in the QueueMove call itself, before any frame runs, or a touch could
    // land on pieces about to change.
    EXPECT_FALSE(Board().InputActive());
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, 900));

    bool shuffled = false;
    for (const BoardMessageSwapResponsePacket& packet : Board().LastMove()) {
        for (const BoardPieceAnimationData& step : packet.mAnimationStepsList) {
            shuffled = shuffled || step.mType == BoardPieceAnimationType::SHUFFLE;
        }
    }
    EXPECT_TRUE(shuffled);
    EXPECT_NE(LiveBoard(), before);
    ExpectViewShows(LiveBoard());
    EXPECT_FALSE(engine::DebugLog::Contains("preview board:"));
    // A queued move that did not come from a swap leaves the swap count alone.
    EXPECT_EQ(Board().Swaps(), 0);
}

TEST_P(PreviewScenario, InvalidSwapGoesThereAndBackAndChangesNothing) {
    const auto swap = FindSwap(false);
    ASSERT_TRUE(swap.has_value());
    const BoardDataArray before = LiveBoard();
    Drag(swap->first, swap->second);
    // The swap counter stays at 0 here and cannot signal progress, so the gesture's delivery is
    // awaited first, and then the way there and back.
    ASSERT_TRUE(RunUntil([&] { return mHeadless->Script().Done(); }, 30));
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, 600));

    EXPECT_EQ(LiveBoard(), before);
    ExpectViewShows(before);
    EXPECT_EQ(Board().Swaps(), 0);
    EXPECT_EQ(Board().Cleared(), 0);
}

TEST_P(PreviewScenario, PressHighlightsWhatItsSwapsWouldClear) {
    const auto swap = FindSwap(true);
    ASSERT_TRUE(swap.has_value());
    const CellIndex pressed = swap->first;
    const BoardDataArray before = LiveBoard();

    // Options gives object ids, while highlights are checked by cell, so each id is looked up in
    // the layout to find where it lies.
    std::set<CellIndex> partners;
    for (const std::vector<int32_t>& direction : Options(pressed)) {
        for (int32_t object : direction) {
            for (int y = 0; y < SIZE; ++y) {
                for (int x = 0; x < SIZE; ++x) {
                    if (static_cast<int32_t>(before.At(y, x).objectId) == object) {
                        partners.insert({x, y});
                    }
                }
            }
        }
    }
    // The pressed piece can be among those its own swap clears, but it is expected to show its own
    // highlight instead.
    partners.erase(pressed);
    ASSERT_FALSE(partners.empty());

    const engine::Vector2 at = Board().CellScreenCenter(pressed[0], pressed[1]);
    // No Up follows, so the press is still held while the highlights are read.
    mHeadless->Script().Down(at.x, at.y);
    mEngine->RunFrames(2);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const CellIndex cell{x, y};
            // The pressed cell is tested first, then the partners; -1 stands for no highlight.
            const int expected = cell == pressed            ? PreviewPiece::HIGHLIGHT_PRESSED
                                 : partners.count(cell) > 0 ? PreviewPiece::HIGHLIGHT_PARTNER
                                                            : -1;
            EXPECT_EQ(Board().GetPiece(x, y)->Highlight(), expected) << x << "," << y;
        }
    }
}

TEST_P(PreviewScenario, APressCutOffByInputGoingOffLeavesTheNextSwapWorking) {
    const auto swap = FindSwap(true);
    ASSERT_TRUE(swap.has_value());
    const engine::Vector2 at = Board().CellScreenCenter(3, 3);
    mHeadless->Script().Down(at.x, at.y).Move(at.x + 5, at.y);
    mEngine->RunFrames(3);
    // The event system goes off mid-press: the release never arrives.
    mParts.inputSystem->SetActive(false);
    mEngine->RunFrames(2);
    mParts.inputSystem->SetActive(true);
    // Lifts the scripted pointer once the event system is back, so that Drag starts with a new
    // press.
    mHeadless->Script().Up(at.x + 5, at.y);
    mEngine->RunFrames(2);

    Drag(swap->first, swap->second);
    // If the board still held on to the interrupted press, this drag would not be taken as a swap
    // of its own.
    EXPECT_TRUE(RunUntil([&] { return Board().Swaps() == 1 && Settled(); }, 600));
}

TEST_P(PreviewScenario, GesturesThatPointToNoNeighbourSwapNothing) {
    struct Gesture {
        const char* name;
        CellIndex cell;
        engine::Vector2 offset; // in cells
    };
    // The edge gestures start on the border and aim outside 0..6: {0,2} towards column -1, {4,6}
    // mainly towards row 7.
    const Gesture gestures[] = {
        {"tap", {3, 3}, {0, 0}},
        {"wobble under the threshold", {3, 3}, {0.05f, -0.05f}},
        {"off the left edge", {0, 2}, {-1, 0}},
        {"off the top edge", {4, 6}, {0.2f, 1}},
    };
    const BoardDataArray before = LiveBoard();
    for (const Gesture& gesture : gestures) {
        const engine::Vector2 a = Board().CellScreenCenter(gesture.cell[0], gesture.cell[1]);
        const engine::Vector2 next = Board().CellScreenCenter(1, 0);
        const engine::Vector2 origin = Board().CellScreenCenter(0, 0);
        // Cell size in screen units, from the centres of two neighbours, and used for y as well.
        // If it were 60, the wobble would move the pointer by 3 each way.
        const float cell = next.x - origin.x;
        mHeadless->Script().Swipe(a.x, a.y, a.x + gesture.offset.x * cell,
                                  a.y + gesture.offset.y * cell, 4);
        ASSERT_TRUE(RunUntil([&] { return Settled(); }, 60)) << gesture.name;
        // Two frames more, so that a swap started late by the release would still be caught.
        mEngine->RunFrames(2);
        EXPECT_EQ(LiveBoard(), before) << gesture.name;
        EXPECT_EQ(Board().Swaps(), 0) << gesture.name;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                EXPECT_EQ(Board().GetPiece(x, y)->Highlight(), -1) << gesture.name;
            }
        }
        ExpectViewShows(before);
    }
}

INSTANTIATE_TEST_SUITE_P(AnimationScales, PreviewScenario, ::testing::Values(0.0f, 1.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // googletest wants unique parameter names of letters, digits and
                             // underscores, which a printed float such as 0.5 would not give.
                             // Comparing floats exactly is fine here, as the value is the very
                             // literal listed above.
                             return info.param == 0.0f ? std::string("Instant")
                                                       : std::string("RealTime");
                         });

} // namespace
