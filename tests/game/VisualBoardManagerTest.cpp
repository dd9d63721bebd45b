/*
 * Plays the animation steps of board moves through the visual board of a real level manager and
 * checks that pieces, goals, effects and counters end up where they should. The board model
 * changes as soon as packets are made, while the pieces catch up only as the steps play, so tests
 * read the model first and compare the pieces with it later. Whole moves are queued and played by
 * the Update routine; single steps such as a removal, a fill or a goal flight are started
 * directly. Routines share the default runner and move on as the engine runs frames, so the scene
 * stops them all before it drops the level.
 */
#include "presentation/VisualBoardManager.h"
#include "BoardViewScene.h"
#include "board/BoardMessageCreateNewBoard.h"
#include "debug/DebugSettingsManager.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "input/UserExperienceManager.h"
#include "level/BossManager.h"
#include "level/GoalManager.h"
#include "level/LevelManager.h"
#include "presentation/Boss.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/OrbitParticleSystem.h"
#include "presentation/OrbitParticleSystemPool.h"
#include "presentation/PiecePool.h"
#include "progress/PlayerProgress.h"
#include "progress/PlayerProgressManager.h"
#include "ui/SmoothHorizontalLayout.h"
#include "ui/UIMarkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using boardview::BoardViewScene;
using engine::Vector3;
using OrbitUI::Piece;
using Packets = VisualBoardManager::Packets;

namespace {

std::shared_ptr<engine::Sprite> MakeSprite(const std::string& name) {
    return BoardViewScene::Sprite(name);
}

/// An effect that stays alive for a few seconds, so every copy played during a move is still
/// handed out when the move ends.
engine::Prefab LongEffect(const std::string& name) {
    return shell_test::EffectPrefab(name, 3, 1.0f, 4.0f);
}

/// The board view with its six colour sprites, spare pieces, a goals row, the named effects and
/// the real level manager, whose visual board is under test. Animations are quick.
struct PlaybackScene : BoardViewScene {
    // Also the base for counting: the target minus what a goal has left is the number of pieces
    // counted against it.
    static constexpr int GOAL_TARGET = 200;

    PlaybackScene() {
        constants->SWAP_SPEED = 0.1f;
        constants->FALL_SPEED = 0.1f;
        constants->SHUFFLE_SPEED = 0.4f;
        InitColourBoard();
        goals = AddGoalsRow();
        // A goal per colour and the match-any goal, out of reach: the level is never won here.
        std::vector<std::shared_ptr<engine::Sprite>> sprites;
        for (int i = 0; i < 6; ++i) {
            sprites.push_back(MakeSprite("n" + std::to_string(i)));
        }
        sprites.push_back(MakeSprite("any"));
        // The order matters to the tests: goals 0 to 5 are the colours by type, and goal 6 is
        // match-any.
        goals->ConvertSpritesToGoal(sprites, std::vector<int>(7, GOAL_TARGET));

        for (const char* name : {"teleport", "boosterRow", "boosterCol", "sparkleArea"}) {
            effects->particleSystems.valuePairs.push_back({name, LongEffect(name), 2});
        }
        engine->RunFrames(1);

        level = std::make_unique<LevelManager>(ui, effects);
        // Borrowed from the level, so it is valid only as long as the level lives.
        vbm = level->visualBoardManager.get();
        vbm->ueManager = Ux();
        // A known start for the move counts: one paid move leaves 19, two leave 18.
        level->movesLeft = 20;
    }
    ~PlaybackScene() {
        // Routines still in the runner may work on the level's visual board, so they are stopped
        // while it still exists.
        engine::RoutineRunner::Default().StopAll();
        level.reset();
    }

    BoardDataArray Model() {
        // Returned by value, so a snapshot keeps its content when later moves change the board.
        return Boards().State().CreateNewBoardFromCurrentBoardMesh()->mTypeLayoutArray;
    }

    // Counts 60 frames to a second; the extra frame makes up for the fraction cut off by the cast.
    // One second is 61 frames.
    void Seconds(float s) { engine->RunFrames(static_cast<int>(s * 60) + 1); }

    /// Every cell's piece shows the model's type (and object id when asked), rests on its cell,
    /// is visible and knows its cell.
    void ExpectBoardIsModel(const BoardDataArray& model, bool withObjectIds) {
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                const Piece* piece = board->GetPiece(x, y);
                // Fatal because the piece is used right below, but it ends only this helper; the
                // calling test carries on.
                ASSERT_NE(piece, nullptr) << x << "," << y;
                EXPECT_EQ(piece->imageType, static_cast<int>(model.At(y, x).type)) << x << "," << y;
                if (withObjectIds) {
                    EXPECT_EQ(piece->objectID, static_cast<int32_t>(model.At(y, x).objectId))
                        << x << "," << y;
                }
                EXPECT_EQ(piece->index, (CellIndex{x, y}));
                EXPECT_TRUE(piece->image->Enabled()) << x << "," << y;
                const Vector3 rest = board->GetGridLocation(x, y);
                // Half a unit of slack allows for rounding where an animation comes to rest.
                EXPECT_LT((piece->GetTransform().LocalPosition() - rest).Magnitude(), 0.5f)
                    << x << "," << y;
            }
        }
    }

    static int Removed(const Packets& packets) {
        int count = 0;
        for (const auto& packet : packets) {
            for (const auto& step : packet.mAnimationStepsList) {
                // Only REMOVE steps add to the count, one for each move in the step.
                count += step.mType == BoardPieceAnimationType::REMOVE
                             ? static_cast<int>(step.mMovesList.size())
                             : 0;
            }
        }
        return count;
    }
    int PointsOf(const Packets& packets) const {
        int points = 0;
        for (const auto& packet : packets) {
            for (const auto& step : packet.mAnimationStepsList) {
                if (step.mType == BoardPieceAnimationType::REMOVE) {
                    // Asked step by step and then summed, as the points depend on how many pieces
                    // one step removes; passing the total of a cascade in one call need not give
                    // the same score.
                    points += level->GetPoints(static_cast<int>(step.mMovesList.size()));
                }
            }
        }
        return points;
    }
    int InUse(const char* effect) const {
        const OrbitParticleSystemPool* pool = effects->FindPool(effect);
        // An unknown effect name also gives 0, so an expected 0 depends on the name being spelt as
        // it was registered.
        return pool ? pool->InUseCount() : 0;
    }
    bool InputOn() const { return inputObject->ActiveSelf(); }

    OrbitUI::GoalsContainer* goals = nullptr;
    std::unique_ptr<LevelManager> level;
    VisualBoardManager* vbm = nullptr;
};

} // namespace

TEST(VisualBoardManagerTest, PlayedSwapLeavesThePiecesAsTheModelHasThemReusingRemovedPieces) {
    PlaybackScene s;
    // Remembered to show at the end that the same pieces are still in use.
    const std::set<Piece*> original(s.board->pieces.begin(), s.board->pieces.end());
    const size_t piecesInScene = s.Scene().FindObjectsOfType<Piece>(true).size();
    const int scoreBefore = s.level->GetScore();

    const Packets packets = s.FirstValidSwap();
    ASSERT_FALSE(packets.empty());
    // The swap is already in the model here, although no piece has moved yet.
    const BoardDataArray model = s.Model();
    const int removed = PlaybackScene::Removed(packets);
    ASSERT_GT(removed, 0);
    // Without the user-experience manager the final re-typing does nothing, so what the pieces
    // show comes from the step players alone.
    s.vbm->ueManager = nullptr;
    s.vbm->QueuePackets(packets, false);

    engine::RoutineRunner& runner = engine::RoutineRunner::Default();
    const engine::RoutineHandle run = runner.Start(s.vbm->Update());
    s.engine->RunFrames(3);
    // A few frames in, the move must still be playing, with input off and the flag up.
    EXPECT_TRUE(runner.IsRunning(run));
    EXPECT_FALSE(s.InputOn());
    EXPECT_TRUE(s.vbm->isAnimationRunning);
    // The limit turns a routine that never ends into a failed assertion instead of a hanging test.
    for (int i = 0; i < 3000 && runner.IsRunning(run); ++i) {
        s.engine->RunFrame();
    }
    ASSERT_FALSE(runner.IsRunning(run));
    s.Seconds(1.0f); // the last flights land and the last jellies settle

    EXPECT_TRUE(s.InputOn());
    EXPECT_FALSE(s.vbm->IsAnimating());
    EXPECT_EQ(s.level->GetMovesLeft(), 19);
    EXPECT_EQ(s.level->GetScore(), scoreBefore + s.PointsOf(packets));
    // Each removed piece counts once for match-any and once for its own colour.
    int colourCounts = 0;
    for (int i = 0; i < 6; ++i) {
        // Each colour goal started at the target, so the difference is the number of pieces of
        // that colour counted. Together the six must give every removed piece once.
        colourCounts += PlaybackScene::GOAL_TARGET - s.goals->goals.at(i)->targetBackendCount;
    }
    EXPECT_EQ(colourCounts, removed);
    EXPECT_EQ(s.goals->goals.at(6)->targetBackendCount, PlaybackScene::GOAL_TARGET - removed);
    EXPECT_TRUE(s.vbm->removedPieces.empty());
    // Object ids are left out here, since the step players were run without the final re-typing.
    // They are compared further down, after the manager is back and the board has been replaced.
    s.ExpectBoardIsModel(model, false);

    // Every cell holds one of the board's own pieces, each once: removed pieces came back as
    // the fills, and no piece was made.
    std::set<Piece*> onBoard;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            onBoard.insert(s.board->GetPiece(x, y));
        }
    }
    // One comparison covers several faults: a piece in two cells would make the set too small, and
    // an empty cell or a newly made piece would add a stranger.
    EXPECT_EQ(onBoard, original);
    EXPECT_EQ(s.Scene().FindObjectsOfType<Piece>(true).size(), piecesInScene);
    // Copies lent out for flights to the goals have all been handed back.
    EXPECT_EQ(s.board->piecePool->InUseCount(), 0);

    s.vbm->ueManager = s.Ux();
    s.vbm->ReplaceBoard();
    s.ExpectBoardIsModel(model, true);
}

TEST(VisualBoardManagerTest, EmptyMoveTakesNoMoveAndPlaysNothing) {
    PlaybackScene s;
    std::vector<Vector3> before;
    for (Piece* piece : s.board->pieces) {
        before.push_back(piece->GetTransform().LocalPosition());
    }
    // Switched off by hand, so that finding it on afterwards shows the update did it.
    s.facade->SetInputActive(false);
    s.vbm->QueuePackets({}, false);
    ASSERT_TRUE(s.Run(s.vbm->Update()));

    EXPECT_EQ(s.level->GetMovesLeft(), 20);
    EXPECT_TRUE(s.InputOn());
    EXPECT_FALSE(s.vbm->isAnimationRunning);
    EXPECT_TRUE(s.vbm->queue.empty());
    for (size_t i = 0; i < before.size(); ++i) {
        // Compared exactly and without slack: even a move that returned to its start with a
        // rounding error would show.
        EXPECT_EQ(s.board->pieces[i]->GetTransform().LocalPosition(), before[i]) << i;
    }
    EXPECT_EQ(s.InUse("teleport"), 0);
}

TEST(VisualBoardManagerTest, TwoQueuedMovesPlayInTwoRunsWithTheFlagHeldBetween) {
    struct Case {
        const char* name;
        bool real;
    };
    for (const Case& c : {Case{"two swaps", true}, Case{"two empty moves", false}}) {
        SCOPED_TRACE(c.name);
        PlaybackScene s;
        Packets first, second;
        if (c.real) {
            first = s.FirstValidSwap();
            // The second swap is searched on the board the first one left, so both are in the
            // model before either plays. The pieces can therefore match the model only after the
            // second run.
            second = s.FirstValidSwap();
            ASSERT_FALSE(first.empty() || second.empty());
        }
        const BoardDataArray model = s.Model();
        s.vbm->QueuePackets(first, false);
        s.vbm->QueuePackets(second, false);

        // The first run must end although the flag stays set for the next move.
        ASSERT_TRUE(s.Run(s.vbm->Update()));
        // One update takes one move from the queue, and the second has to wait for the next call.
        EXPECT_EQ(s.vbm->queue.size(), 1u);
        EXPECT_TRUE(s.vbm->isAnimationRunning);
        EXPECT_EQ(s.level->GetMovesLeft(), c.real ? 19 : 20);

        ASSERT_TRUE(s.Run(s.vbm->Update()));
        EXPECT_TRUE(s.vbm->queue.empty());
        EXPECT_FALSE(s.vbm->isAnimationRunning);
        EXPECT_EQ(s.level->GetMovesLeft(), c.real ? 18 : 20);
        if (c.real) {
            s.Seconds(1.0f);
            s.ExpectBoardIsModel(model, true);
        }
    }
}

TEST(VisualBoardManagerTest, BoosterMoveShowsItsBurstOnlyOnItsOwnRemoval) {
    PlaybackScene s;
    // No lines anywhere; taking the piece at (3, 0) drops column 3 by one and lines up four
    // pieces of type 1 on row 1: a cascade after the booster's own removal.
    BoardDataArray layout = BoardDataArray::Complete(7, 7, [](int n) {
        const int row = n / 7, column = n % 7;
        uint32_t type = static_cast<uint32_t>((column + 2 * row) % 6);
        // Before the booster, row 1 reads 2, 3, 1, 5, 1, 1, 2. Taking (3, 0) lets the 1 from row 2
        // fall into column 3 of row 1, and columns 2 to 5 then all hold 1. The cell at (5, 1)
        // needs no override, as 5 + 2 = 7 leaves 1 modulo 6.
        if ((row == 1 && (column == 2 || column == 4)) || (row == 2 && column == 3)) {
            type = 1;
        }
        return BoardData(type, BoardData::CellAddress{column, row});
    });
    const Packets reset = s.Boards().ChangeFullBoard(layout);
    ASSERT_FALSE(reset.empty());
    // Brings the pieces onto the new layout directly, without playing the reset packets, so that
    // the booster starts with view and model in agreement.
    s.Ux()->ReplaceBoard(reset.front().Board()->mTypeLayoutArray);

    Packets packets;
    s.Boards().RemoveIndices({{3, 0}}, packets);
    int removals = 0;
    for (const auto& packet : packets) {
        for (const auto& step : packet.mAnimationStepsList) {
            removals += step.mType == BoardPieceAnimationType::REMOVE ? 1 : 0;
        }
    }
    // Without a second removal the test could not tell a burst limited to the booster from one
    // shown on each removal.
    ASSERT_GE(removals, 2) << "the board should cascade";
    ASSERT_EQ(packets.front().mAnimationStepsList.front().mType, BoardPieceAnimationType::REMOVE);

    // The second argument marks the move as a booster's.
    s.vbm->QueuePackets(packets, true);
    ASSERT_TRUE(s.Run(s.vbm->Update()));
    // A single piece reads as a column; the cascade played no burst of its own.
    EXPECT_EQ(s.InUse("boosterCol"), 1);
    EXPECT_EQ(s.InUse("boosterRow"), 0);
    EXPECT_FALSE(s.vbm->isBoosterExecuting);
}

TEST(VisualBoardManagerTest, HintAfterMaxPlusOneIdleRunsNotCountingExternalAnimations) {
    PlaybackScene s;
    s.vbm->hintFramesMax = 3;
    // Set far out of reach, so that whatever the idle counter triggers stays out of this test.
    s.vbm->idleFramesMax = 1000;
    // Three runs bring the counter to its maximum of 3, which is not yet enough: the hint comes on
    // the run after that.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(s.Run(s.vbm->Update()));
    }
    EXPECT_EQ(s.InUse("sparkleArea"), 0);

    // Runs during an external animation neither count nor switch input on.
    s.vbm->isExternalAnimationRunning = true;
    s.facade->SetInputActive(false);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(s.Run(s.vbm->Update()));
    }
    // Still 3 after two more runs, so neither was counted.
    EXPECT_EQ(s.vbm->hintFramesCount, 3);
    EXPECT_FALSE(s.InputOn());
    EXPECT_EQ(s.InUse("sparkleArea"), 0);

    s.vbm->isExternalAnimationRunning = false;
    ASSERT_TRUE(s.Run(s.vbm->Update()));
    EXPECT_TRUE(s.InputOn());
    // The hint starts its own count again but leaves the idle count alone, which stands at 4:
    // three runs before the external animation and one after it.
    EXPECT_EQ(s.vbm->hintFramesCount, 0);
    ASSERT_EQ(s.InUse("sparkleArea"), 1);
    EXPECT_EQ(s.vbm->idleFramesCount, 4);

    // The sparkle stands on a piece that has a match.
    const OrbitParticleSystemPool* pool = s.effects->FindPool("sparkleArea");
    ASSERT_NE(pool, nullptr);
    Vector3 at;
    for (OrbitUI::OrbitParticleSystem* fx :
         s.Scene().FindObjectsOfType<OrbitUI::OrbitParticleSystem>(true)) {
        // Pool copies that are not playing are inactive, so the active one with this name is the
        // hint.
        if (fx->GetObject().ActiveSelf() && fx->mName.find("sparkleArea") != std::string::npos) {
            at = fx->GetTransform().Position();
        }
    }
    Piece* hinted = nullptr;
    for (Piece* piece : s.board->pieces) {
        // The hint carries no reference to its piece, so the piece is found by its position.
        if ((piece->GetTransform().Position() - at).Magnitude() < 0.01f) {
            hinted = piece;
        }
    }
    ASSERT_NE(hinted, nullptr);
    EXPECT_TRUE(hinted->HasMatch());
}

TEST(VisualBoardManagerTest, ShuffleRetypesThePiecesOnceWhenTheFirstPiecePassesItsMarker) {
    PlaybackScene s;
    engine::SceneObject* markerObject = s.AddBox("markers", 0, 0, 10, 10);
    auto* markers = markerObject->AddComponent<OrbitUI::UIMarkers>();
    for (const auto& [x, y] : {std::pair{-300.0f, 900.0f}, std::pair{1000.0f, 900.0f}}) {
        engine::SceneObject* m = s.AddBox("marker", x, y, 1, 1, s.board->GetObject().Parent());
        markers->shuffleTransforms.push_back(m->GetRectTransform());
    }
    s.ui->markers = markers;

    const BoardDataArray before = s.Model();
    Packets packets;
    s.Boards().ShuffleBoard(packets);
    ASSERT_FALSE(packets.empty());
    const BoardDataArray after = s.Model();
    const BoardPieceAnimationData* shuffle = nullptr;
    for (const auto& step : packets.back().mAnimationStepsList) {
        // Keeps the last shuffle step if the packet should hold more than one.
        shuffle = step.mType == BoardPieceAnimationType::SHUFFLE ? &step : shuffle;
    }
    ASSERT_NE(shuffle, nullptr);
    auto showsAfter = [&] {
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                if (s.board->GetPiece(x, y)->imageType != static_cast<int>(after.At(y, x).type)) {
                    return false;
                }
            }
        }
        return true;
    };
    // If the pieces already showed the shuffled layout, the loop below would stop at frame 0 and
    // say nothing about the moment of the change.
    ASSERT_FALSE(showsAfter());

    // Animate is called directly, without the queue and Update, so the packets being played have
    // to be put in place by hand.
    s.vbm->currentPacketsProcessing = packets;
    engine::RoutineRunner& runner = engine::RoutineRunner::Default();
    const engine::RoutineHandle run = runner.Start(s.vbm->Animate(*shuffle, false));
    int frames = 0;
    // Steps a frame at a time to find the moment of the change: it must come after more than two
    // frames, but while the shuffle is still running.
    while (!showsAfter() && runner.IsRunning(run) && frames < 600) {
        s.engine->RunFrame();
        ++frames;
    }
    EXPECT_GT(frames, 2) << "retyped before any piece reached its marker";
    ASSERT_TRUE(runner.IsRunning(run)) << "retyped only when the shuffle had ended";
    ASSERT_TRUE(showsAfter());
    // Another retyping would undo this.
    Piece* marked = s.board->GetPiece(0, 0);
    // Adding one modulo 6 gives a valid type that surely differs from the current one; 5 becomes
    // 0.
    const int changed = (marked->imageType + 1) % 6;
    marked->imageType = changed;
    for (int i = 0; i < 600 && runner.IsRunning(run); ++i) {
        s.engine->RunFrame();
    }
    ASSERT_FALSE(runner.IsRunning(run));
    EXPECT_EQ(marked->imageType, changed);
    // Puts back the right type, or the comparison with the model would fail on the test's own
    // change.
    marked->SetType(static_cast<int>(after.At(0, 0).type));
    // At 0.05 s each, 49 pieces take 2.45 s, so three seconds cover them all.
    s.Seconds(3.0f); // the lazy sprite refresh, 0.05 s a piece
    s.ExpectBoardIsModel(after, true);
    for (Piece* piece : s.board->pieces) {
        EXPECT_EQ(piece->image->SpriteName(), "n" + std::to_string(piece->imageType));
    }
    (void)before;
}

TEST(VisualBoardManagerTest, APieceWithNoGoalCountsOnceWhenTheFirstGoalIsMatchAny) {
    PlaybackScene s;
    // Sprite "n5" names neither goal, so the piece falls back to the first goal, which is also
    // match-any. Counting it under both rules would leave 7 where 8 is expected.
    s.goals->ConvertSpritesToGoal({MakeSprite("any"), MakeSprite("n2")}, {9, 5});
    OrbitUI::Goal* any = s.goals->goals[0];
    OrbitUI::Goal* own = s.goals->goals[1];
    const Vector3 from = s.board->GetPiece(3, 3)->GetTransform().Position();
    engine::RoutineRunner& runner = engine::RoutineRunner::Default();
    engine::RoutineHandle flight = runner.Start(s.vbm->FlyToGoal("n5", 5, from));
    EXPECT_EQ(any->targetBackendCount, 8);
    EXPECT_EQ(any->targetCount, 8);
    EXPECT_EQ(own->targetBackendCount, 5);
    // The counts were checked before any frame ran; the frames here only let the copy land and go
    // back to the pool.
    for (int i = 0; i < 600 && runner.IsRunning(flight); ++i) {
        s.engine->RunFrame();
    }
    ASSERT_FALSE(runner.IsRunning(flight));
    EXPECT_EQ(s.board->piecePool->InUseCount(), 0);
}

TEST(VisualBoardManagerTest, GoalFlightCountsMatchAnyAndItsOwnGoalAndDiesWithItsGoal) {
    PlaybackScene s;
    // Match-any stands second here, so the fallback to the first goal and the match-any count hit
    // different goals and can be told apart.
    s.goals->ConvertSpritesToGoal({MakeSprite("n2"), MakeSprite("any"), MakeSprite("n4")},
                                  {5, 9, 7});
    OrbitUI::Goal* own = s.goals->goals[0];
    OrbitUI::Goal* any = s.goals->goals[1];
    OrbitUI::Goal* other = s.goals->goals[2];
    const Vector3 from = s.board->GetPiece(3, 3)->GetTransform().Position();

    engine::RoutineRunner& runner = engine::RoutineRunner::Default();
    engine::RoutineHandle flight = runner.Start(s.vbm->FlyToGoal("n2", 2, from));
    // Counted as the flight leaves.
    EXPECT_EQ(any->targetBackendCount, 8);
    EXPECT_EQ(any->targetCount, 8);
    EXPECT_EQ(own->targetBackendCount, 4);
    EXPECT_EQ(own->targetCount, 4);
    EXPECT_EQ(other->targetBackendCount, 7);
    EXPECT_TRUE(s.vbm->isAnimationRunning);
    // What flies is a copy from the pool; the board's own piece is not used for it.
    ASSERT_EQ(s.board->piecePool->InUseCount(), 1);
    for (int i = 0; i < 600 && runner.IsRunning(flight); ++i) {
        s.engine->RunFrame();
    }
    ASSERT_FALSE(runner.IsRunning(flight));
    EXPECT_FALSE(s.vbm->isAnimationRunning);
    EXPECT_EQ(s.board->piecePool->InUseCount(), 0);

    // A piece whose sprite names no goal counts against the first goal on a normal level.
    flight = runner.Start(s.vbm->FlyToGoal("n5", 5, from));
    // Both drop by one more: the first goal from 4 to 3 through the fallback, match-any from 8 to
    // 7.
    EXPECT_EQ(own->targetBackendCount, 3);
    EXPECT_EQ(any->targetBackendCount, 7);
    s.engine->RunFrames(3);
    Piece* copy = nullptr;
    for (Piece* piece : s.Scene().FindObjectsOfType<Piece>(false)) {
        // Among the active pieces, the one that is not on the board's list is the flying copy.
        if (std::find(s.board->pieces.begin(), s.board->pieces.end(), piece) ==
            s.board->pieces.end()) {
            copy = piece;
        }
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->imageType, 5);
    // The watch can still be asked after the object is destroyed, when the pointer itself must no
    // longer be used.
    const engine::LifetimeWatch copyAlive = copy->GetObject().Watch();

    // The level's goals are rebuilt under the flight: the copy goes and never returns.
    s.goals->DestroyGoals();
    for (int i = 0; i < 600 && runner.IsRunning(flight); ++i) {
        s.engine->RunFrame();
    }
    ASSERT_FALSE(runner.IsRunning(flight));
    EXPECT_FALSE(copyAlive.Alive());
    EXPECT_FALSE(s.vbm->isAnimationRunning);
    // One short of a spare for each of the 49 cells: the destroyed copy is not handed back and not
    // replaced.
    EXPECT_EQ(s.board->piecePool->UnusedCount(), 48);

    // On a boss level a piece whose sprite names no goal counts only for match-any, and does
    // not fly.
    s.goals->ConvertSpritesToGoal({MakeSprite("any")}, {9});
    s.constants->BOSS_FREQUENCY = {-1, 0};
    s.level->playerProgressManager->UpdateLevel(3, false);
    ASSERT_TRUE(s.level->IsBossLevel());
    flight = runner.Start(s.vbm->FlyToGoal("n5", 5, from));
    // Ended within the start call itself, before any frame, which is how the test sees that
    // nothing flies. The count still went down from 9 to 8.
    EXPECT_FALSE(runner.IsRunning(flight));
    EXPECT_EQ(s.goals->goals[0]->targetBackendCount, 8);
    EXPECT_EQ(s.board->piecePool->InUseCount(), 0);
}

TEST(VisualBoardManagerTest, FillWithNoRemovedPieceTakesASpareThatJoinsTheBoard) {
    PlaybackScene s;
    BoardPieceAnimationData fill(BoardPieceAnimationType::FILL);
    // The move comes from off the board with no type and ends on (2, 6) as type 3, which is how a
    // fill describes a new piece.
    fill.mMovesList.push_back(BoardPieceMoves(OFF_BOARD_CELL, -1, CellIndex{2, 6}, 3));
    Piece* replaced = s.board->GetPiece(2, 6);
    // Removed pieces are used up first, so this list has to be empty for the fill to turn to the
    // spares.
    ASSERT_TRUE(s.vbm->removedPieces.empty());
    ASSERT_TRUE(s.Run(s.vbm->Fill(fill)));

    Piece* spare = s.board->GetPiece(2, 6);
    ASSERT_NE(spare, nullptr);
    EXPECT_NE(spare, replaced);
    EXPECT_EQ(spare->imageType, 3);
    // A spare taken for good has to change owner: it becomes a child of the board and joins its
    // list, unlike a copy lent for a flight.
    EXPECT_EQ(spare->GetObject().Parent(), &s.board->GetObject());
    EXPECT_NE(std::find(s.board->pieces.begin(), s.board->pieces.end(), spare),
              s.board->pieces.end());
    EXPECT_LT((spare->GetTransform().LocalPosition() - s.board->GetGridLocation(2, 6)).Magnitude(),
              0.5f);
}

TEST(VisualBoardManagerTest, RemovalNextToTwoCagesBreaksThemOneAfterTheOtherFirst) {
    PlaybackScene s;
    engine::SceneObject* bossObject = s.AddBox("boss", 500, 1300, 100, 100);
    auto* boss = bossObject->AddComponent<OrbitUI::Boss>();
    boss->goCage = engine::Prefab(
        "cage", [](engine::SceneObject& root) { root.AddComponent<engine::Image>(); }, true);
    BossManager& bosses = *s.level->bossManager;
    // Makes sure the shared instance is this level's manager, so the cages set up below are the
    // ones the removal will find.
    ASSERT_EQ(BossManager::Instance, &bosses);
    bosses.boss = boss;
    bosses.board = s.board;
    // Each throw is run to its end, so both cages are in the dictionary before the removal starts.
    ASSERT_TRUE(s.Run(bosses.ThrowCage({1, 1})));
    ASSERT_TRUE(s.Run(bosses.ThrowCage({5, 5})));
    ASSERT_EQ(bosses.cagesDictionary.size(), 2u);
    const engine::LifetimeWatch first = bosses.cagesDictionary.at({1, 1})->Watch();
    const engine::LifetimeWatch second = bosses.cagesDictionary.at({5, 5})->Watch();

    BoardPieceAnimationData remove(BoardPieceAnimationType::REMOVE);
    Piece* leaving = s.board->GetPiece(1, 2);
    // Takes the piece's real type, so the step matches what stands on the cell.
    remove.mMovesList.push_back(
        BoardPieceMoves(CellIndex{1, 2}, leaving->imageType, OFF_BOARD_CELL, -1));
    // Each cage gets an entry of its own, and the order of the entries is the order in which the
    // cages break.
    for (const CellIndex& cell : {CellIndex{1, 1}, CellIndex{5, 5}}) {
        auto info = std::make_shared<BoardInformationNextToCage>();
        info->mIndices = {cell};
        remove.mInformationList.emplace_back(BoardUpdateInformationType::NEXT_TO_CAGE, info);
    }
    // Entries of other kinds are passed over.
    remove.mInformationList.emplace_back(BoardUpdateInformationType::L_SHAPE, nullptr);

    engine::RoutineRunner& runner = engine::RoutineRunner::Default();
    const engine::RoutineHandle run = runner.Start(s.vbm->Remove(remove, false));
    s.Seconds(0.3f);
    // Both cages are still whole and the piece is still visible, because the removal waits for the
    // cages.
    EXPECT_TRUE(first.Alive() && second.Alive());
    EXPECT_TRUE(leaving->image->Enabled());
    s.Seconds(0.4f); // 0.7 s: the first has broken, the second is shaking
    EXPECT_FALSE(first.Alive());
    EXPECT_TRUE(second.Alive());
    EXPECT_TRUE(leaving->image->Enabled());
    // The grid also keeps the piece until the last cage is gone, so nothing can fill the cell
    // early.
    EXPECT_EQ(s.board->GetPiece(1, 2), leaving);
    for (int i = 0; i < 120 && runner.IsRunning(run); ++i) {
        s.engine->RunFrame();
    }
    ASSERT_FALSE(runner.IsRunning(run));
    EXPECT_FALSE(second.Alive());
    EXPECT_TRUE(bosses.cagesDictionary.empty());
    EXPECT_FALSE(leaving->image->Enabled());
    // The cell is now empty and the hidden piece waits in the removed list, from which a later
    // fill can take it.
    EXPECT_EQ(s.board->GetPiece(1, 2), nullptr);
    ASSERT_EQ(s.vbm->removedPieces.size(), 1u);
    EXPECT_EQ(s.vbm->removedPieces.front(), leaving);
}

TEST(VisualBoardManagerTest, BossLevelShuffleEndsWithThePiecesShowingTheRandomBoardItMade) {
    PlaybackScene s;
    s.constants->BOSS_FREQUENCY = {-1, 0}; // every level from 2 on
    s.level->playerProgressManager->UpdateLevel(3, false);
    ASSERT_TRUE(s.level->IsBossLevel());
    engine::SceneObject* markerObject = s.AddBox("markers", 0, 0, 10, 10);
    auto* markers = markerObject->AddComponent<OrbitUI::UIMarkers>();
    markers->shuffleTransforms.push_back(
        s.AddBox("marker", 400, 1200, 1, 1, s.board->GetObject().Parent())->GetRectTransform());
    s.ui->markers = markers;

    Packets packets;
    s.Boards().ShuffleBoard(packets);
    ASSERT_FALSE(packets.empty());
    // Taken before playing, as the result of the shuffle itself; on a boss level it is only an
    // intermediate board.
    const BoardDataArray shuffled = s.Model();
    s.vbm->QueuePackets(packets, false);
    ASSERT_TRUE(s.Run(s.vbm->Update()));
    s.Seconds(3.0f);

    // The model moved on to a random board during the flight; the pieces follow it, not the
    // shuffle's own result.
    const BoardDataArray model = s.Model();
    // Fatal because with equal boards the last check would pass without showing which of the two
    // the pieces follow.
    ASSERT_FALSE(model == shuffled);
    s.ExpectBoardIsModel(model, true);
}

TEST(VisualBoardManagerTest, BoosterBurstFollowsTheShapeOfWhatTheBoosterTakes) {
    struct Case {
        const char* name;
        std::vector<CellIndex> cells;
        int rows;
        int columns;
    };
    // Cells that share a row give one row burst, and cells that share a column give one column
    // burst. Scattered cells give a column burst for each of the seven columns, and an empty list
    // falls under both shapes and gives one of each.
    const std::vector<Case> cases = {
        {"a row", {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}, 1, 0},
        {"a column", {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}}, 0, 1},
        {"every piece of one colour", {{0, 0}, {3, 2}, {5, 6}}, 0, 7},
        {"nothing", {}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackScene s;
        std::vector<Piece*> pieces;
        for (const CellIndex& cell : c.cells) {
            pieces.push_back(s.board->GetPiece(cell[0], cell[1]));
        }
        // Ends half-way through the burst, well before the effect dies out.
        engine::RoutineRunner& runner = engine::RoutineRunner::Default();
        // Started on its own, outside a move, so only the bursts of this call are counted.
        const engine::RoutineHandle run = runner.Start(s.vbm->ShowBoosterAnimation(pieces));
        int frames = 0;
        for (; frames < 600 && runner.IsRunning(run); ++frames) {
            s.engine->RunFrame();
        }
        EXPECT_FALSE(runner.IsRunning(run));
        // About 30 frames is half a second at 60 frames a second, with a little slack for the
        // frames at either end.
        EXPECT_NEAR(frames, 30, 3);
        EXPECT_EQ(s.InUse("boosterRow"), c.rows);
        EXPECT_EQ(s.InUse("boosterCol"), c.columns);
        // Without pieces there is no first one to stand on, and the seven-column case is not tied
        // to the first piece either.
        if (!pieces.empty() && c.columns != 7) {
            // Over the first piece.
            bool found = false;
            for (auto* fx : s.Scene().FindObjectsOfType<OrbitUI::OrbitParticleSystem>(false)) {
                found = found || (fx->GetTransform().Position() -
                                  pieces.front()->image->GetTransform().Position())
                                         .Magnitude() < 0.01f;
            }
            EXPECT_TRUE(found);
        }
    }
}

TEST(VisualBoardManagerTest, DeveloperPauseHoldsARemovalHighlightedUntilSpace) {
    PlaybackScene s;
    auto* settings = s.api->AddComponent<DebugSettingsManager>();
    settings->PAUSE_BEFORE_REMOVE = true;
    engine::SceneObject* panelObject = s.AddBox("progress", 0, 1800, 1080, 100);
    auto* panel = panelObject->AddComponent<OrbitUI::PlayerProgress>();
    panel->textLevel =
        s.Scene().CreateRectObject("level", panelObject)->AddComponent<engine::Text>();
    // The pause reports through this panel's level text, which the test reads to tell waiting from
    // released.
    s.ui->playerProgress = panel;

    BoardPieceAnimationData remove(BoardPieceAnimationType::REMOVE);
    for (int x = 0; x < 3; ++x) {
        remove.mMovesList.push_back(BoardPieceMoves(CellIndex{x, 4}, 0, OFF_BOARD_CELL, -1));
    }
    // Fetched before the removal starts, since the grid no longer holds them once they are taken
    // off.
    const std::vector<Piece*> pieces = s.vbm->GetPieces(remove.mMovesList);
    engine::RoutineRunner& runner = engine::RoutineRunner::Default();
    const engine::RoutineHandle run = runner.Start(s.vbm->Remove(remove, false));
    // Half a second without a key press must change nothing: the pieces stay lit and visible.
    s.engine->RunFrames(30);
    EXPECT_TRUE(runner.IsRunning(run));
    EXPECT_EQ(panel->textLevel->GetText(), "waiting for space");
    for (const Piece* piece : pieces) {
        EXPECT_TRUE(piece->highlight->GetObject().ActiveSelf());
        EXPECT_TRUE(piece->image->Enabled());
    }

    // The key is held for one step and then released, so the press falls within the three frames
    // run next.
    s.Script().Press(engine::Key::Space).Wait(1).Release(engine::Key::Space);
    s.engine->RunFrames(3);
    EXPECT_FALSE(runner.IsRunning(run));
    EXPECT_EQ(panel->textLevel->GetText(), "space detected!");
    for (const Piece* piece : pieces) {
        // Highlights are switched off along with the images, so a piece that is reused later does
        // not come back lit.
        EXPECT_FALSE(piece->highlight->GetObject().ActiveSelf());
        EXPECT_FALSE(piece->image->Enabled());
    }
}
