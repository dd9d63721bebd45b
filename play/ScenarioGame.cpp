/*
 * Starts the game on a headless engine and plays it through scripted touches. The constructor
 * installs the store, the services and the switches before it adds the component that runs the
 * game, and the destructor takes them down in a set order. Everything after that advances by
 * running engine frames: the finger methods script an event and run a frame, while the waiting
 * methods test a condition between frames. Much of the set-up lives in static state, so two games
 * alive at once would overwrite each other's.
 */
#include "play/ScenarioGame.h"

#include "board/BoardData.h"
#include "board/BoardManager.h"
#include "board/BoardManagerStateBasic.h"
#include "core/GameManager.h"
#include "debug/DebugSettingsManager.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "input/UserExperienceManager.h"
#include "input/UserExperienceManagerNormal.h"
#include "level/LevelManager.h"
#include "matching/MatchingMesh.h"
#include "presentation/Board.h"
#include "presentation/Piece.h"
#include "presentation/VisualBoardManager.h"
#include "save/PlayerSaveState.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "stage/OrbitConstants.h"
#include "tutorial/TutorialSystem.h"
#include "ui/OrbitWindow.h"

#include <stdexcept>
#include <string>

namespace scenario {

ScenarioGame::ScenarioGame() : ScenarioGame(Options{}) {}

// The order matters: the preference store and the services are in place before the engine and the
// scene exist, so whatever reads them during the build finds this game's own.
ScenarioGame::ScenarioGame(Options options) : mOptions(std::move(options)) {
    PlayerSaveState::UsePreferenceStore(mOptions.store);
    mServices = std::make_unique<platform::GameServices>(mOptions.cloud, mOptions.services);
    platform::GameServices::Use(mServices.get());
    engine::HeadlessBackend::Options backend;
    backend.width = mOptions.width;
    backend.height = mOptions.height;
    backend.drawing = mOptions.drawToMemory ? engine::HeadlessBackend::Drawing::MEMORY
                                            : engine::HeadlessBackend::Drawing::NONE;
    mEngine = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>(backend));

    content::GameSceneOptions sceneOptions;
    sceneOptions.withFacade = false;
    mScene = content::BuildGameScene(mEngine->GetScene(), sceneOptions);
    if (mOptions.speed) {
        mScene.constants->OverrideAllAnimationSpeeds(*mOptions.speed);
    }
    // An instance that already exists is reused, and the switches below overwrite what it held.
    DebugSettingsManager* settings = DebugSettingsManager::Instance;
    if (!settings) {
        settings = mScene.apiObject->AddComponent<DebugSettingsManager>();
    }
    settings->MAIN_MENU = mOptions.mainMenu;
    settings->CUTSCENE_0 = mOptions.guides;
    settings->TUTORIAL_SWAP = mOptions.guides;
    settings->TUTORIAL_BOOSTER = mOptions.guides;
    settings->TUTORIAL_BOSS = mOptions.guides;
    // Runs after the fixed switches, so the caller can override these too, for example to turn on
    // a single tutorial.
    if (mOptions.switches) {
        mOptions.switches(*settings);
    }
    // The seed is static and must be set before the component is added, so that its start-up can't
    // draw from the previous seed.
    OrbitAPI::sRandomSeed = mOptions.seed;
    mScene.api = mScene.apiObject->AddComponent<OrbitAPI>();
}

// Pending service answers are finished while the engine and scene still exist. The engine goes
// next, then the tweens and the save state, which are static and would otherwise carry over into
// the next game. The seed and the shared stores are reset last for the same reason.
ScenarioGame::~ScenarioGame() {
    mServices->FinishAnswers();
    mEngine.reset();
    engine::TweenManager::Default().Clear();
    OrbitAPI::playerSaveState.reset();
    // The cloud work asked for is finished before the next game reads the same cloud.
    mServices.reset();
    OrbitAPI::sRandomSeed = DEFAULT_SEED;
    PlayerSaveState::ResetSharedStores();
}

bool ScenarioGame::RunUntilPlaying(int maxFrames) {
    return RunUntil(
        [this] {
            // The start-up tests stand first on purpose: Visual and Level follow manager pointers
            // without a null test, and `&&` stops before reaching them while the main loop isn't
            // running.
            return mScene.api->IsMainLoopRunning() && UserExperienceManagerNormal::IsBoardReady &&
                   InputOn() && !Visual().IsAnimating() && Visual().queue.empty() &&
                   !mScene.ui->IsWindowOpen() && Level().IsBoardInPlay() &&
                   !Level().tutorialSystem->IsTutorialRunning();
        },
        maxFrames);
}

void ScenarioGame::Frames(int count) {
    mEngine->RunFrames(count);
}

bool ScenarioGame::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) {
            return true;
        }
        mEngine->RunFrame();
    }
    // One last test after the final frame. With `maxFrames` 3, up to three frames run and `done`
    // is asked up to four times; with 0 it is asked once and no frame runs.
    return done();
}

void ScenarioGame::RunUntilSecond(double seconds) {
    // There is no frame limit here: the loop ends only because running frames moves the engine's
    // clock on. If the time has already passed, no frame runs.
    while (engine::Time::RealtimeSinceStartup() < seconds) {
        mEngine->RunFrame();
    }
}

bool ScenarioGame::RunUntilIdle(int maxFrames) {
    // Returns at once, without running a frame, if the game is already idle when called.
    return RunUntil(
        [this] { return Visual().queue.empty() && !Visual().IsAnimating() && InputOn(); },
        maxFrames);
}

engine::Vector2 ScenarioGame::MiddleOf(const engine::SceneObject& object) {
    const engine::RectTransform* rect = object.GetRectTransform();
    if (!rect) {
        throw std::runtime_error(object.Name() + " has no rectangle to touch");
    }
    engine::Vector2 sum{0, 0};
    for (const engine::Vector3& corner : rect->WorldCorners()) {
        sum = sum + corner.XY();
    }
    // The mean of the four corners, which is the middle for a rotated rectangle too. Corners at x
    // 100, 100, 180 and 180 add up to 560 and give 140.
    return sum * 0.25f;
}

engine::Vector2 ScenarioGame::CellOnScreen(int column, int row) const {
    // The position comes from the piece, not from a grid formula, so for a piece in motion it is
    // where the piece is at this moment.
    const OrbitUI::Piece* piece = PieceAt(column, row);
    if (!piece) {
        throw std::runtime_error("no piece at " + std::to_string(column) + "," +
                                 std::to_string(row));
    }
    return MiddleOf(piece->GetObject());
}

void ScenarioGame::Tap(const engine::SceneObject& target) {
    // Measured once, so the finger lifts where it went down even if the target moves in between.
    // Press and lift get a frame each, and `mFinger` isn't touched.
    const engine::Vector2 at = MiddleOf(target);
    mEngine->Headless()->Script().Down(at.x, at.y);
    mEngine->RunFrame();
    mEngine->Headless()->Script().Up(at.x, at.y);
    mEngine->RunFrame();
}

void ScenarioGame::Press(int column, int row) {
    PressAt(CellOnScreen(column, row));
}

void ScenarioGame::DragTo(int column, int row) {
    DragToPoint(CellOnScreen(column, row));
}

void ScenarioGame::PressAt(engine::Vector2 point) {
    // Remembered because DragToPoint starts from here and Release lifts here; a press has to come
    // before either.
    mFinger = point;
    mEngine->Headless()->Script().Down(mFinger.x, mFinger.y);
    mEngine->RunFrame();
}

void ScenarioGame::DragToPoint(engine::Vector2 point, int frames) {
    const engine::Vector2 from = mFinger;
    for (int step = 1; step <= frames; ++step) {
        // Each step is worked out from the start point, so rounding errors don't add up. From x
        // 100 to 180 in 4 frames the finger visits 120, 140, 160 and 180. With `frames` 0 it stays
        // where it was.
        mFinger = from + (point - from) * (static_cast<float>(step) / static_cast<float>(frames));
        mEngine->Headless()->Script().Move(mFinger.x, mFinger.y);
        mEngine->RunFrame();
    }
}

void ScenarioGame::Release() {
    mEngine->Headless()->Script().Up(mFinger.x, mFinger.y);
    mEngine->RunFrame();
}

// Takes six frames with the default drag: one down, four moving, one up. The target cell is looked
// up after the press frame, so it reflects any change that frame made.
void ScenarioGame::Swipe(int column, int row, int toColumn, int toRow) {
    Press(column, row);
    DragTo(toColumn, toRow);
    Release();
}

OrbitUI::MainMenuWindow* ScenarioGame::Menu() const {
    return mScene.ui ? mScene.ui->windowMainMenu : nullptr;
}

OrbitAPI& ScenarioGame::Api() const {
    return *mScene.api;
}

// This and the getters built on it dereference without a test, so they may be called only once the
// start-up has made the managers. FindBoard is the one to use earlier.
GameManager& ScenarioGame::Core() const {
    return *mScene.api->gameManager;
}

BoardManager& ScenarioGame::Board() const {
    return *Core().Get<BoardManager>(ManagerTypes::BOARD);
}

const BoardManager* ScenarioGame::FindBoard() const {
    const GameManager* core = mScene.api ? mScene.api->gameManager.get() : nullptr;
    return core ? core->Get<BoardManager>(ManagerTypes::BOARD) : nullptr;
}

UserExperienceManager& ScenarioGame::Experience() const {
    return *Core().Get<UserExperienceManager>(ManagerTypes::USER_EXPERIENCE);
}

LevelManager& ScenarioGame::Level() const {
    return *mScene.api->levelManager;
}

VisualBoardManager& ScenarioGame::Visual() const {
    return *Level().visualBoardManager;
}

OrbitUI::Piece* ScenarioGame::PieceAt(int column, int row) const {
    // Null while the scene has no board view, so callers must test the result.
    return mScene.board ? mScene.board->GetPiece(column, row) : nullptr;
}

bool ScenarioGame::InputOn() const {
    return mScene.inputSystem && mScene.inputSystem->ActiveSelf();
}

// Needs the board manager to exist. The model is asked by row and then column, but PieceAt by
// column and then row. The scan goes from row 0 up and stops at the first difference; `why` is
// left as it was when everything matches.
bool ScenarioGame::ViewMatchesModel(std::string* why) const {
    const BoardDataArray& model = Board().Mesh().Board();
    for (int row = 0; row < model.Rows(); ++row) {
        for (int column = 0; column < model.Columns(); ++column) {
            const std::string cell = std::to_string(column) + "," + std::to_string(row);
            const BoardData* data = model.Get(row, column);
            const OrbitUI::Piece* piece = PieceAt(column, row);
            std::string problem;
            if (!data) {
                problem = "no model record at " + cell;
            } else if (!piece) {
                problem = "no piece at " + cell;
            } else if (piece->imageType != static_cast<int>(data->type) ||
                       piece->objectID != static_cast<int>(data->objectId)) {
                problem = "piece at " + cell + " shows type " + std::to_string(piece->imageType) +
                          " id " + std::to_string(piece->objectID) + ", model has type " +
                          std::to_string(data->type) + " id " + std::to_string(data->objectId);
            }
            if (!problem.empty()) {
                if (why) {
                    *why = problem;
                }
                return false;
            }
        }
    }
    return true;
}

} // namespace scenario
