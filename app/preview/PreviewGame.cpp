/*
 * Runs the game core inside the preview and feeds its moves to the board view. Setup must come
 * before Start, which launches the loop only when both core and board are there. The loop shows
 * the board once, then alternates a core pass with playback, so the core stands still while a move
 * is animated.
 */
#include "preview/PreviewGame.h"

#include "preview/PreviewBoard.h"

#include "board/BoardManager.h"
#include "core/GameManager.h"
#include "engine/DebugLog.h"
#include "engine/Random.h"

namespace OrbitUI {

namespace {
// The core's passes before the board view takes the first board, as the game's start-up does.
constexpr int START_UP_PASSES = 5;
} // namespace

PreviewGame::PreviewGame() = default;
PreviewGame::~PreviewGame() = default;

void PreviewGame::Setup(PreviewBoard& board, std::optional<uint64_t> seed) {
    mBoard = &board;
    mGameManager = std::make_unique<GameManager>();
    mGameManager->SetUp();
    if (seed) {
        // Done after SetUp, so that the given seed has the last word.
        engine::Random::InitState(*seed);
    }
}

void PreviewGame::Start() {
    if (mGameManager && mBoard) {
        StartRoutine(MainLoop(), "mainLoop");
    }
}

engine::Routine PreviewGame::MainLoop() {
    co_await mGameManager->StartUp();
    for (int pass = 0; pass < START_UP_PASSES; ++pass) {
        co_await mGameManager->RunFrame();
        ++mCorePasses;
    }
    auto* model = mGameManager->Get<BoardManager>(ManagerTypes::BOARD);
    if (model == nullptr) {
        engine::DebugLog::LogError("preview: the game core has no board manager");
        co_return;
    }
    BoardManagerStateBasic& state = model->State();
    // When no snapshot has been kept yet, one is made from the current board.
    mBoard->ShowBoard(state.mLastSnapshot ? state.mLastSnapshot
                                          : state.CreateNewBoardFromCurrentBoardMesh());
    for (;;) {
        co_await mGameManager->RunFrame();
        ++mCorePasses;
        co_await mBoard->PlayQueuedMoves();
    }
}

} // namespace OrbitUI
