#include "LevelTestScene.h"
#include "board/BoardManager.h"
#include "engine/DebugLog.h"
#include "input/UserExperienceInputHandler.h"
#include "save/PlayerSaveState.h"
#include "save/TutorialSaveState.h"
#include "tutorial/TutorialSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <set>

using level_test::LevelScene;
using level_test::Packets;
using OrbitUI::Booster;

namespace {

int Saved(const std::string& key) {
    return PlayerSaveState().GetInt(key);
}

/// A level under way with the tray filled from saved counts (kinds 0, 1, 2; negative: none),
/// each booster a 100-pixel square in the tray below the board. With `device` the game starts
/// on that preference store, as a later launch on the same phone does.
struct TrayScene : LevelScene {
    explicit TrayScene(std::array<int, 3> counts,
                       std::shared_ptr<engine::MemoryPreferenceStore> device = nullptr)
        : LevelScene(false) {
        if (device) {
            store = device;
            PlayerSaveState::UsePreferenceStore(store);
        }
        PlayerSaveState save;
        for (int kind = 0; kind < 3; ++kind) {
            if (counts[kind] >= 0) {
                save.SaveInt("booster" + std::to_string(kind), counts[kind]);
            }
        }
        MakeLevel();
        EXPECT_TRUE(Run(level->SetupFrontend()));
        EXPECT_TRUE(Run(level->StartGame()));
        for (Booster* booster : tray->boosters) {
            engine::RectTransform* rect = booster->GetRectTransform();
            rect->SetAnchors({0, 0}, {0, 0});
            rect->SetPivot({0.5f, 0.5f});
            rect->SetAnchoredPosition({BoosterCentre(booster->typeID).x, 75});
            rect->SetSizeDelta({100, 100});
            engine::RectTransform* icon = booster->imageIcon->GetRectTransform();
            icon->SetAnchors({0, 0}, {1, 1});
            icon->SetSizeDelta({0, 0});
        }
        engine->RunFrames(2);
        // The level scene made its spare pieces afresh, which forgets the touch area.
        board->Build();
        EXPECT_TRUE(board->IsInsideBoard(boardview::BoardViewScene::Centre(3, 3)));
    }

    /// Where each kind's booster sits on screen.
    static engine::Vector2 BoosterCentre(int kind) { return {300.0f + 200.0f * kind, 175}; }

    /// A finger down on the booster, across to `to` in a few steps, and up there.
    void DragBooster(int kind, engine::Vector2 to) {
        const engine::Vector2 from = BoosterCentre(kind);
        const engine::Vector2 mid = (from + to) * 0.5f;
        Script()
            .Down(from.x, from.y)
            .Wait(1)
            .Move(mid.x, mid.y)
            .Wait(1)
            .Move(to.x, to.y)
            .Wait(1)
            .Up(to.x, to.y);
        engine->RunFrames(6);
    }

    int ModelType(int column, int row) const {
        const MatchingMesh& mesh =
            facade->gameManager->Get<BoardManager>(ManagerTypes::BOARD)->Mesh();
        const int32_t object =
            mesh.matchingVertices[static_cast<size_t>(column + 7 * row)].objectID;
        return object == MatchingMesh::NONE
                   ? -1
                   : mesh.matchingObjects[static_cast<size_t>(object)].type;
    }

    /// The vertices the queued move's first removal takes off the board.
    std::set<int32_t> FirstRemoval() const {
        std::set<int32_t> vertices;
        if (vbm->queue.empty()) {
            return vertices;
        }
        for (const auto& packet : vbm->queue.front().packets) {
            if (!packet.mRemoveResult.moves.empty()) {
                for (const auto& move : packet.mRemoveResult.moves) {
                    vertices.insert(move.startVertexID);
                }
                break;
            }
        }
        return vertices;
    }

    int Count(int kind) const {
        const Booster* booster = tray->Find(kind);
        return booster ? booster->count : -1;
    }

    bool Grey(int kind) const { return tray->Find(kind)->imageGreyOut->GetObject().ActiveSelf(); }
};

} // namespace

// Each kind dropped on a cell clears that cell's row, column or colour as a booster move: one
// move taken, one booster spent and saved, and the booster's own removal earns nothing.
TEST(BoosterTrayTest, EachKindDroppedOnACellClearsItsShareAsABoosterMove) {
    struct Case {
        const char* what;
        int kind;
        int column, row;
    };
    const Case cases[] = {
        {"row", 0, 2, 4},
        {"column", 1, 5, 1},
        {"all of the cell's colour", 2, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrayScene s({2, 2, 2});
        std::set<int32_t> expected;
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                const bool cleared = c.kind == 0 ? y == c.row
                                     : c.kind == 1
                                         ? x == c.column
                                         : s.ModelType(x, y) == s.ModelType(c.column, c.row);
                if (cleared) {
                    expected.insert(x + 7 * y);
                }
            }
        }
        const int movesBefore = s.level->GetMovesLeft();

        s.DragBooster(c.kind, boardview::BoardViewScene::Centre(c.column, c.row));
        ASSERT_EQ(s.vbm->queue.size(), 1u);
        EXPECT_TRUE(s.vbm->queue.front().isBoosterMove);
        EXPECT_EQ(s.FirstRemoval(), expected);
        EXPECT_EQ(s.Count(c.kind), 1);
        EXPECT_EQ(Saved("booster" + std::to_string(c.kind)), 1);
        EXPECT_EQ(s.tray->Find(c.kind)->textAmount->GetText(), "x 1");
        for (Booster* booster : s.tray->boosters) {
            EXPECT_TRUE(booster->isBoosterActive) << "every booster is usable again";
            EXPECT_FALSE(s.Grey(booster->typeID));
        }

        ASSERT_TRUE(s.Run(s.level->Update()));
        s.engine->RunFrames(60); // any fly-in would have landed by now
        EXPECT_EQ(s.level->GetMovesLeft(), movesBefore - 1);
        EXPECT_TRUE(s.vbm->queue.empty());
        EXPECT_TRUE(s.InputOn());
        for (int kind = 0; kind < 3; ++kind) {
            EXPECT_EQ(s.Count(kind), kind == c.kind ? 1 : 2) << "no booster earned, kind " << kind;
        }
    }
}

// While a booster is dragged its picture follows the finger, the other boosters are greyed out,
// and exactly the piece under the finger is highlighted.
TEST(BoosterTrayTest, DragShowsThePictureAndLightsOnlyThePieceUnderTheFinger) {
    TrayScene s({1, 1, -1});
    auto lit = [&s] {
        std::set<OrbitUI::Piece*> out;
        for (OrbitUI::Piece* piece : s.board->pieces) {
            if (piece->highlight && piece->highlight->GetObject().ActiveSelf()) {
                out.insert(piece);
            }
        }
        return out;
    };
    Booster* row = s.tray->Find(0);
    const engine::Vector2 from = TrayScene::BoosterCentre(0);
    s.Script().Down(from.x, from.y);
    s.engine->RunFrames(2);
    ASSERT_NE(row->copy, nullptr);
    EXPECT_TRUE(row->copy->ActiveSelf());
    EXPECT_EQ(row->copy->GetComponent<Booster>(), nullptr) << "the picture is not a booster";
    EXPECT_TRUE(row->isBoosterActive);
    EXPECT_FALSE(s.tray->Find(1)->isBoosterActive);
    EXPECT_TRUE(s.Grey(1));
    EXPECT_FALSE(s.Grey(0));

    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{4, 5}}) {
        const engine::Vector2 at = boardview::BoardViewScene::Centre(x, y);
        s.Script().Move(at.x, at.y);
        s.engine->RunFrames(2);
        EXPECT_EQ(lit(), std::set<OrbitUI::Piece*>{s.board->GetPiece(x, y)}) << x << "," << y;
        EXPECT_EQ(row->endInput, (engine::Vector2{float(x), float(y)}));
    }
    const engine::Vector3 picture = row->copy->GetTransform().Position();
    const engine::Vector2 finger = boardview::BoardViewScene::Centre(4, 5);
    EXPECT_LT((picture.XY() - finger).Magnitude(), (from - finger).Magnitude() * 0.2f)
        << "the picture has followed the finger";

    // Back off the board: nothing is lit, and letting go there uses nothing.
    s.Script().Move(540, 1500);
    s.engine->RunFrames(2);
    EXPECT_TRUE(lit().empty());
    s.Script().Up(540, 1500);
    s.engine->RunFrames(2);
    EXPECT_TRUE(s.vbm->queue.empty());
    EXPECT_EQ(s.Count(0), 1);
    EXPECT_EQ(row->copy, nullptr);
    EXPECT_TRUE(s.tray->Find(1)->isBoosterActive);
    EXPECT_FALSE(s.Grey(1));
    EXPECT_TRUE(s.InputOn());
    EXPECT_TRUE(s.Scene().FindObjectsOfType<Booster>(false).size() == 2u)
        << "the picture went back to its pool";
}

// Letting go anywhere but on a cell of the board, or a mere tap, uses nothing and leaves every
// booster usable.
TEST(BoosterTrayTest, ReleaseOffTheBoardOrATapUsesNothing) {
    TrayScene s({1, 1, 1});
    const engine::Vector2 places[] = {
        TrayScene::BoosterCentre(2),                  // over the tray
        {540, 1500},                                  // above the board
        {boardview::LEFT + 7 * boardview::CELL, 600}, // on the board's right edge
    };
    for (const engine::Vector2& to : places) {
        SCOPED_TRACE(to.x);
        s.DragBooster(2, to);
        EXPECT_TRUE(s.vbm->queue.empty());
        EXPECT_EQ(s.Count(2), 1);
        EXPECT_EQ(s.tray->Find(2)->copy, nullptr);
    }
    const engine::Vector2 at = TrayScene::BoosterCentre(1);
    s.Script().Down(at.x, at.y).Wait(1).Up(at.x, at.y);
    s.engine->RunFrames(4);
    EXPECT_TRUE(s.vbm->queue.empty());
    EXPECT_EQ(s.Count(1), 1);
    for (Booster* booster : s.tray->boosters) {
        EXPECT_TRUE(booster->isBoosterActive);
        EXPECT_FALSE(s.Grey(booster->typeID));
    }
    EXPECT_EQ(Saved("booster2"), 1);
}

// A booster with none left shows "x 0" greyed out and cannot be picked up or used.
TEST(BoosterTrayTest, EmptyBoosterIsGreyAndInert) {
    TrayScene s({0, 1, -1});
    Booster* empty = s.tray->Find(0);
    ASSERT_NE(empty, nullptr) << "a saved count of 0 still shows its booster";
    EXPECT_EQ(empty->textAmount->GetText(), "x 0");
    EXPECT_TRUE(s.Grey(0));

    s.DragBooster(0, boardview::BoardViewScene::Centre(3, 3));
    EXPECT_TRUE(s.vbm->queue.empty());
    EXPECT_EQ(s.Count(0), 0);
    EXPECT_EQ(empty->copy, nullptr);
    EXPECT_TRUE(s.Grey(0));
    EXPECT_TRUE(s.tray->Find(1)->isBoosterActive) << "the others were not greyed by it";
    EXPECT_FALSE(s.Grey(1));

    // Spending the last one greys it out, and switching the tray on again keeps it grey.
    s.DragBooster(1, boardview::BoardViewScene::Centre(3, 3));
    EXPECT_EQ(s.Count(1), 0);
    EXPECT_TRUE(s.Grey(1));
    ASSERT_TRUE(s.Run(s.level->Update()));
    s.DragBooster(1, boardview::BoardViewScene::Centre(3, 3));
    EXPECT_EQ(s.Count(1), 0);
    EXPECT_TRUE(s.vbm->queue.empty());
}

// A drag that starts in one level and ends in the next does nothing but put the picture back.
TEST(BoosterTrayTest, DragSpanningALevelChangeDoesNothing) {
    TrayScene s({1, -1, -1});
    Booster* row = s.tray->Find(0);
    const engine::Vector2 from = TrayScene::BoosterCentre(0);
    const engine::Vector2 to = boardview::BoardViewScene::Centre(3, 3);
    s.Script().Down(from.x, from.y).Wait(1).Move(to.x, to.y);
    s.engine->RunFrames(3);
    ASSERT_NE(row->copy, nullptr);

    s.MeetGoals();
    engine::RoutineRunner& runner = engine::RoutineRunner::Default();
    const engine::RoutineHandle cycle = runner.Start(s.level->Update());
    ASSERT_TRUE(s.RunUntil([&] { return s.success->IsOpen(); }, 1200));
    s.success->Close();
    ASSERT_TRUE(s.RunUntil([&] { return !runner.IsRunning(cycle); }, 600));
    ASSERT_EQ(s.level->GetLevel(), 1);
    s.vbm->queue.clear(); // the next level's opening shuffle is not what is looked at here
    s.facade->SetInputActive(true);

    s.Script().Up(to.x, to.y);
    s.engine->RunFrames(3);
    EXPECT_TRUE(s.vbm->queue.empty());
    EXPECT_EQ(s.Count(0), 1);
    EXPECT_EQ(Saved("booster0"), 1);
    EXPECT_EQ(row->copy, nullptr);
}

// Counts are saved under "booster0".."booster2" as they change, and the next launch's tray on
// the same device reads them back.
TEST(BoosterTrayTest, CountsAreSavedAndRestoredByTheNextLaunch) {
    std::shared_ptr<engine::MemoryPreferenceStore> device;
    {
        TrayScene s({3, 1, 2});
        device = s.store;
        s.DragBooster(0, boardview::BoardViewScene::Centre(0, 0));
        ASSERT_TRUE(s.Run(s.level->Update()));
        s.DragBooster(2, boardview::BoardViewScene::Centre(6, 6));
        ASSERT_TRUE(s.Run(s.level->Update()));
        s.level->UpdateBooster(1, 4, true);
        EXPECT_EQ(device->GetInt("booster0", -1), 2);
        EXPECT_EQ(device->GetInt("booster1", -1), 5);
        EXPECT_EQ(device->GetInt("booster2", -1), 1);
    }
    TrayScene s({-1, -1, -1}, device);
    EXPECT_EQ(s.Count(0), 2);
    EXPECT_EQ(s.Count(1), 5);
    EXPECT_EQ(s.Count(2), 1);
    EXPECT_EQ(s.tray->Find(1)->textAmount->GetText(), "x 5");
}

// The first booster of a kind a new player earns joins the tray and starts that kind's
// tutorial; more of the same kind only count up.
TEST(BoosterTrayTest, FirstEarnedBoosterOfAKindStartsItsTutorialOnce) {
    TrayScene s({-1, -1, -1});
    ASSERT_TRUE(s.tray->boosters.empty());
    const std::vector<std::vector<OrbitUI::Piece*>> four = {
        {s.board->GetPiece(0, 0), s.board->GetPiece(1, 0), s.board->GetPiece(2, 0),
         s.board->GetPiece(3, 0)}};
    TutorialSystem& tutorials = *s.level->tutorialSystem;
    ASSERT_TRUE(s.level->RewardBoosters(four, {MatchType::HORIZONTAL_4}, false));
    s.engine->RunFrames(60);
    EXPECT_EQ(s.Count(0), 1);
    EXPECT_EQ(s.tray->Find(0)->textAmount->GetText(), "x 1");
    EXPECT_TRUE(tutorials.isBoosterTutorialActive) << "the row tutorial was started";
    EXPECT_TRUE(tutorials.IsTutorialRunning());
    // Skipped, it still counts as seen.
    tutorials.StopTutorial();
    s.engine->RunFrames(5);
    EXPECT_FALSE(tutorials.IsTutorialRunning());
    EXPECT_TRUE(TutorialSaveState().IsTutorialCompleted(TutorialSaveState::BoosterTutorialName(0)));

    ASSERT_TRUE(s.level->RewardBoosters(four, {MatchType::HORIZONTAL_4}, false));
    s.engine->RunFrames(60);
    EXPECT_EQ(s.Count(0), 2);
    EXPECT_FALSE(tutorials.isBoosterTutorialActive);
    EXPECT_FALSE(tutorials.IsTutorialRunning());
}

// The tray's hit test answers for its boosters only, not for the tray between them.
TEST(BoosterTrayTest, TrayHitTestFindsTheBoosterUnderThePoint) {
    TrayScene s({1, 1, -1});
    OrbitUI::OrbitUIElement* hit = nullptr;
    const engine::Vector2 col = TrayScene::BoosterCentre(1);
    EXPECT_TRUE(s.tray->IsInBounds({col.x, col.y, 0}, hit));
    EXPECT_EQ(hit, s.tray->Find(1));
    const engine::Vector2 gap = (TrayScene::BoosterCentre(0) + col) * 0.5f;
    EXPECT_FALSE(s.tray->IsInBounds({gap.x, gap.y, 0}, hit));
    EXPECT_EQ(hit, nullptr);
}

// A touch message that lands on a booster picks it up as a press on it would.
TEST(BoosterTrayTest, TouchMessageOnABoosterPicksItUp) {
    TrayScene s({1, 1, -1});
    UserExperienceViews views;
    views.board = s.board;
    views.boosterTray = s.tray;
    UserExperienceInputHandler handler(true, views);
    const engine::Vector2 col = TrayScene::BoosterCentre(1);
    handler.SetTouchDown({col.x, col.y, 0});
    EXPECT_TRUE(s.tray->Find(1)->IsDragging());
    EXPECT_FALSE(s.tray->Find(0)->isBoosterActive) << "the other booster waits out the drag";
}

// Input switched off under a dragging finger drops the press without a release; the next press
// puts the stale picture away and works as usual.
TEST(BoosterTrayTest, DragCutOffByInputSwitchingOffLeavesNothingBehind) {
    TrayScene s({1, 1, -1});
    Booster* row = s.tray->Find(0);
    const engine::Vector2 from = TrayScene::BoosterCentre(0);
    const engine::Vector2 on = boardview::BoardViewScene::Centre(2, 2);
    s.Script().Down(from.x, from.y).Wait(1).Move(on.x, on.y);
    s.engine->RunFrames(3);
    engine::SceneObject* stale = row->copy;
    ASSERT_NE(stale, nullptr);
    s.facade->SetInputActive(false);
    s.Script().Up(on.x, on.y);
    s.engine->RunFrames(2);
    s.facade->SetInputActive(true);
    s.engine->RunFrames(1);

    s.DragBooster(1, boardview::BoardViewScene::Centre(4, 4));
    EXPECT_FALSE(stale->ActiveSelf()) << "the stale picture is back in its pool";
    EXPECT_EQ(row->copy, nullptr);
    EXPECT_EQ(s.Count(1), 0);
    EXPECT_EQ(s.Count(0), 1);
    ASSERT_TRUE(s.Run(s.level->Update()));
    s.DragBooster(0, boardview::BoardViewScene::Centre(4, 4));
    EXPECT_EQ(s.Count(0), 0) << "the interrupted booster is usable again";
}

// A count saved at the top of int (an edited or damaged save) stays there when one more is
// earned, instead of wrapping round to a negative count that greys the booster out.
TEST(BoosterTrayTest, CountSavedAtTheTopStaysThereWhenOneMoreIsEarned) {
    TrayScene s({INT_MAX, 1, -1});
    s.level->UpdateBooster(0, 1, true);
    EXPECT_EQ(s.Count(0), INT_MAX);
    EXPECT_EQ(s.store->GetInt("booster0", -1), INT_MAX);
    EXPECT_FALSE(s.Grey(0));
}
