// What the level does when a move leaves the board without a possible swap.
#include "level/LevelManager.h"

#include "board/BoardManager.h"
#include "board/BoardSize.h"
#include "board/GridType.h"
#include "core/GameManager.h"
#include "engine/DebugLog.h"
#include "engine/Random.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/SceneObject.h"
#include "input/UserExperienceManager.h"
#include "presentation/BoardNotice.h"
#include "presentation/VisualBoardManager.h"
#include "stage/GameHost.h"
#include "stage/GameUI.h"
#include "tutorial/TutorialSystem.h"

#include <array>
#include <utility>

const std::string LevelManager::NO_MOVES_TEXT = "No moves left: shuffling";

namespace {

BoardManager* BoardModel() {
    return GameManager::Current<BoardManager>(ManagerTypes::BOARD);
}

UserExperienceManager* UserExperience() {
    return GameManager::Current<UserExperienceManager>(ManagerTypes::USER_EXPERIENCE);
}

engine::Routine ShowBriefly(OrbitUI::BoardNotice* notice, std::string message, float seconds) {
    const engine::LifetimeWatch watch = notice->GetObject().Watch();
    notice->Show(message);
    co_await engine::WaitSecondsRealtime{seconds};
    if (watch.Alive()) {
        notice->Hide();
    }
}

} // namespace

bool LevelManager::HasPossibleMove() const {
    const BoardManager* board = BoardModel();
    // No board is never stuck.
    return !board || board->AnySwapPossible();
}

LevelManager::Packets LevelManager::RetypePlainPieces() const {
    BoardManager* board = BoardModel();
    if (!board) {
        return {};
    }
    const BoardManagerStateBasic::Snapshot snapshot =
        board->State().CreateNewBoardFromCurrentBoardMesh();
    const BoardDataArray& layout = snapshot->mTypeLayoutArray;
    constexpr int PLAIN = static_cast<int>(GridType::MAX_NORMAL_TYPES);
    std::array<std::array<int, BOARD_COLUMNS>, BOARD_ROWS> types{};
    for (int row = 0; row < BOARD_ROWS; ++row) {
        for (int column = 0; column < BOARD_COLUMNS; ++column) {
            // An empty cell counts as no colour at all.
            types[row][column] = layout.Has(row, column)
                                     ? static_cast<int>(layout.At(row, column).type)
                                     : static_cast<int>(GridType::MAX_GRID_TYPES);
        }
    }
    std::vector<BoardData> changes;
    for (int row = 0; row < BOARD_ROWS; ++row) {
        for (int column = 0; column < BOARD_COLUMNS; ++column) {
            if (types[row][column] >= PLAIN) {
                continue;
            }
            // Cells to the left and below already hold their new colours: keeping clear of two
            // equal ones there is enough for no line to stand anywhere.
            const int start = engine::Random::Range(0, PLAIN);
            int type = start;
            for (int k = 0; k < PLAIN; ++k) {
                type = (start + k) % PLAIN;
                const bool lineLeft =
                    column >= 2 && types[row][column - 1] == type && types[row][column - 2] == type;
                const bool lineBelow =
                    row >= 2 && types[row - 1][column] == type && types[row - 2][column] == type;
                if (!lineLeft && !lineBelow) {
                    break;
                }
            }
            types[row][column] = type;
            changes.emplace_back(static_cast<uint32_t>(type), BoardData::CellAddress{column, row});
        }
    }
    return board->ChangeTypeAtIndices(changes);
}

engine::Routine LevelManager::ShuffleIfStuck() {
    if (!mIsBoardUnchecked || !visualBoardManager->queue.empty() ||
        tutorialSystem->IsTutorialRunning()) {
        // Checked later: a queued move changes the board again, and a tutorial's board is the
        // tutorial's to keep.
        co_return;
    }
    mIsBoardUnchecked = false;
    BoardManager* board = BoardModel();
    if (!board || HasPossibleMove()) {
        co_return;
    }
    OrbitUI::BoardNotice* notice =
        ui ? ui->GetObject().GetComponentInChildren<OrbitUI::BoardNotice>(true) : nullptr;
    if (notice) {
        engine::Routine show = ShowBriefly(notice, NO_MOVES_TEXT, NO_MOVES_NOTICE_SECONDS);
        if (GameHost::Instance) {
            GameHost::Instance->StartRoutine(std::move(show));
        } else {
            engine::RoutineRunner::Default().Start(std::move(show));
        }
    }
    for (int attempt = 1; attempt <= MAX_STUCK_SHUFFLES; ++attempt) {
        engine::DebugLog::Log("No possible move left on the board: shuffle " +
                              std::to_string(attempt));
        Packets packets;
        if (IsBossLevel()) {
            // A full shuffle would sweep the animals and their cages off the board.
            packets = RetypePlainPieces();
        } else {
            board->ShuffleBoard(packets);
        }
        if (!visualBoardManager->ueManager) {
            visualBoardManager->ueManager = UserExperience();
        }
        // The game's doing, not the player's: no move is taken and the boss does not count it.
        visualBoardManager->QueuePackets(std::move(packets), false,
                                         VisualBoardManager::MoveCost::FREE);
        co_await visualBoardManager->Update();
        if (HasPossibleMove()) {
            co_return;
        }
    }
    engine::DebugLog::LogError("Board still has no possible move after " +
                               std::to_string(MAX_STUCK_SHUFFLES) + " shuffles");
}
