#include "play/AutoPlayer.h"

#include "board/BoardData.h"
#include "board/BoardInvariants.h"
#include "board/BoardManager.h"
#include "board/BoardManagerStateBasic.h"
#include "board/BoardSize.h"
#include "board/GridType.h"
#include "content/AdViews.h"
#include "engine/Screen.h"
#include "engine/audio/AudioDevice.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Sprite.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "input/UserExperienceManagerNormal.h"
#include "level/BoosterManager.h"
#include "level/GoalManager.h"
#include "level/LevelManager.h"
#include "matching/MatchingMesh.h"
#include "play/ScenarioGame.h"
#include "presentation/BoosterContainer.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/Piece.h"
#include "presentation/VisualBoardManager.h"
#include "save/PlayerSaveState.h"
#include "shell/KeyboardPlay.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "tutorial/CutSceneManager.h"
#include "tutorial/TutorialSystem.h"
#include "ui/OrbitWindow.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace play {

namespace {

using Clock = std::chrono::steady_clock;
using scenario::ScenarioGame;

// A finger crosses one cell in a few frames, and the tray-to-board distance in a few more.
constexpr int SWIPE_FRAMES = 4;
constexpr int BOOSTER_DRAG_FRAMES = 8;
// When the tray holds a booster, about one decision in this many drops one.
constexpr int BOOSTER_CHANCE = 6;
// An end window's button pressed too early (still opening) is pressed again after this long.
constexpr long RETAP_FRAMES = 30;
constexpr double PROGRESS_SECONDS = 5.0;
constexpr int BOOSTER_KINDS = 3;

/// Resident memory of this process in megabytes; 0 where the system does not say.
double ResidentMegabytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) {
        return 0;
    }
    long pages = 0;
    long resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
                           (1024.0 * 1024.0)
                     : 0;
}

/// The saved values a run depends on; a replay starts from the same ones.
const std::array<const char*, 6> INT_KEYS = {
    "level", "score", "booster0", "booster1", "booster2", PlayerSaveState::FIRST_RUN_KEY};
const std::array<const char*, 5> TEXT_KEYS = {"cutscene0", "bossTutorial", "boosterTutorial0",
                                              "boosterTutorial1", "boosterTutorial2"};

bool WindowOpen(const OrbitUI::OrbitWindow* window) {
    return window && window->IsOpen();
}

/// The tray's count of a kind; -1 when the tray has no booster of it.
int BoosterCount(const ScenarioGame& game, int kind) {
    const OrbitUI::BoosterContainer* tray = game.Scene().ui->boosterContainer;
    const OrbitUI::Booster* booster = tray ? tray->Find(kind) : nullptr;
    return booster ? booster->count : -1;
}

std::string StateHash(const ScenarioGame& game) {
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](int64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= static_cast<uint64_t>(value >> (8 * byte)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    // A run that ends early in the start-up has no level or board yet; they count as absent.
    const LevelManager* level = game.Api().levelManager;
    mix(level ? level->GetLevel() : -1);
    mix(level ? level->GetScore() : -1);
    mix(level ? level->GetMovesLeft() : -1);
    if (const BoardManager* boards = game.FindBoard()) {
        const BoardDataArray& board = boards->Mesh().Board();
        for (int row = 0; row < board.Rows(); ++row) {
            for (int column = 0; column < board.Columns(); ++column) {
                const BoardData* data = board.Get(row, column);
                mix(data ? static_cast<int64_t>(data->type) : -1);
                mix(data ? static_cast<int64_t>(data->objectId) : -1);
            }
        }
    } else {
        mix(-1);
    }
    for (int kind = 0; kind < BOOSTER_KINDS; ++kind) {
        mix(BoosterCount(game, kind));
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

/// A running game with the finger that plays it and the eyes that write down each level.
class Session {
public:
    Session(ScenarioGame& game, std::ostream* log, std::ostream* progress, InputLog* record,
            bool checkInvariants)
        : mGame(game), mLog(log), mProgress(progress), mRecord(record), mCheck(checkInvariants),
          mStarted(Clock::now()), mLastProgress(mStarted) {}

    // --- the finger ---
    void Send(InputEvent::Kind kind, engine::Vector2 at) {
        if (mRecord) {
            mRecord->events.push_back({engine::Time::FrameCount(), kind, at.x, at.y});
        }
        engine::ScriptedInput& script = mGame.Engine().Headless()->Script();
        switch (kind) {
        case InputEvent::Kind::DOWN:
            script.Down(at.x, at.y);
            break;
        case InputEvent::Kind::MOVE:
            script.Move(at.x, at.y);
            break;
        case InputEvent::Kind::UP:
            script.Up(at.x, at.y);
            break;
        }
    }

    /// Down at one point, a straight drag over `frames` frames, up at the other.
    void Drag(engine::Vector2 from, engine::Vector2 to, int frames) {
        Send(InputEvent::Kind::DOWN, from);
        Frame();
        for (int step = 1; step <= frames; ++step) {
            Send(InputEvent::Kind::MOVE, from + (to - from) * (static_cast<float>(step) / frames));
            Frame();
        }
        Send(InputEvent::Kind::UP, to);
        Frame();
    }

    // --- the keys ---
    /// One key pressed this frame and let go at the start of the next, then the frames the
    /// keyboard play needs to finish the press, drag or release it started.
    void KeyTap(engine::Key key) {
        engine::ScriptedInput& script = mGame.Engine().Headless()->Script();
        script.Press(key);
        Frame();
        script.Release(key);
        while (KeyboardPlay::Instance && KeyboardPlay::Instance->Busy()) {
            Frame();
        }
    }

    /// The board cursor walked to a cell, columns first; false when a window opened on the way
    /// (the level ended), which takes the keys from then on.
    bool CursorTo(int column, int row) {
        const KeyboardPlay* keys = KeyboardPlay::Instance;
        if (!keys) {
            throw std::runtime_error("keyboard play asked for, but the scene has none");
        }
        // Each key moves it one cell; a cursor that does not follow is a fault worth stopping on.
        for (int tries = 0; tries < BOARD_COLUMNS + BOARD_ROWS; ++tries) {
            if (mGame.Scene().ui->IsWindowOpen()) {
                return false;
            }
            if (keys->CursorColumn() != column) {
                KeyTap(keys->CursorColumn() < column ? engine::Key::Right : engine::Key::Left);
            } else if (keys->CursorRow() != row) {
                KeyTap(keys->CursorRow() < row ? engine::Key::Up : engine::Key::Down);
            } else {
                return true;
            }
        }
        throw std::runtime_error("the keyboard cursor did not reach " + std::to_string(column) +
                                 "," + std::to_string(row) + " (it is at " +
                                 std::to_string(keys->CursorColumn()) + "," +
                                 std::to_string(keys->CursorRow()) + ")");
    }

    void Tap(const engine::SceneObject& target) { TapAt(ScenarioGame::MiddleOf(target)); }

    void TapAt(engine::Vector2 at) {
        Send(InputEvent::Kind::DOWN, at);
        Frame();
        Send(InputEvent::Kind::UP, at);
        Frame();
    }

    // --- frames and what they show ---
    void Frame() {
        mGame.Frames(1);
        ++mLevelFrames;
        Observe();
    }

    /// The board takes a move: the main loop runs, nothing plays, no window is open, no earned
    /// booster is still flying to the tray and no tutorial is showing or about to (a player
    /// sees the booster arrive, and its tutorial, first). Waiting for the booster also keeps
    /// keys and pointer in step: the tutorial it starts takes over whatever board it lands on.
    bool Idle() const {
        return mGame.Api().IsMainLoopRunning() && UserExperienceManagerNormal::IsBoardReady &&
               mGame.InputOn() && !mGame.Visual().IsAnimating() && mGame.Visual().queue.empty() &&
               !mGame.Scene().ui->IsWindowOpen() && mGame.Level().IsBoardInPlay() &&
               !mGame.Level().boosterManager->IsBoosterFlyingIn() &&
               !mGame.Level().tutorialSystem->IsTutorialRunning() &&
               !mGame.Level().tutorialSystem->IsBoosterTutorialPending();
    }

    /// The window that ends the level, while it is open.
    const OrbitUI::OrbitWindow* EndWindow() const {
        const GameUI& ui = *mGame.Scene().ui;
        if (WindowOpen(ui.windowMissionSuccess)) {
            return ui.windowMissionSuccess;
        }
        if (WindowOpen(ui.windowMissionFailed)) {
            return ui.windowMissionFailed;
        }
        return nullptr;
    }
    /// The close button of the house ad's card, while the card is up.
    const engine::Button* AdCloseButton() const {
        const content::HouseAdView* ads = mGame.Scene().ads;
        return ads && ads->CardShowing() ? ads->close : nullptr;
    }
    /// The main menu's start button, once it can be pressed.
    const engine::Button* StartButton() const {
        const OrbitUI::MainMenuWindow* menu = mGame.Menu();
        if (!WindowOpen(menu) || !menu->buttonStart || !menu->buttonStart->IsInteractable() ||
            mGame.Api().isMenuClosing) {
            return nullptr;
        }
        return menu->buttonStart;
    }
    const engine::Button* EndButton() const {
        const GameUI& ui = *mGame.Scene().ui;
        if (WindowOpen(ui.windowMissionSuccess)) {
            return ui.windowMissionSuccess->button;
        }
        if (WindowOpen(ui.windowMissionFailed)) {
            return ui.windowMissionFailed->button;
        }
        return nullptr;
    }

    void Observe() {
        if (!mInLevel) {
            // A level (or another attempt at one) begins when its goals are made: a guide may ask
            // for its first move before the board is idle, and that move counts in the level.
            const LevelManager* level = mGame.Api().levelManager;
            if (level && level->goalManager->GeneratedCount() != mGoalsMade && !EndWindow()) {
                mGoalsMade = level->goalManager->GeneratedCount();
                BeginLevel();
            }
            return;
        }
        if (const OrbitUI::OrbitWindow* window = EndWindow()) {
            EndLevel(window == mGame.Scene().ui->windowMissionSuccess);
            return;
        }
        const VisualBoardManager& visual = mGame.Visual();
        if (visual.playedMoves != mPlayedMoves) {
            mPlayedMoves = visual.playedMoves;
            int removals = 0;
            for (const auto& packet : visual.currentPacketsProcessing) {
                for (const BoardPieceAnimationData& step : packet.mAnimationStepsList) {
                    removals += step.mType == BoardPieceAnimationType::REMOVE ? 1 : 0;
                }
            }
            mCascades += removals > 1 ? removals - 1 : 0;
        }
        if (mCheck && mCheckedAt != visual.playedMoves && Idle()) {
            mCheckedAt = visual.playedMoves;
            CheckInvariants();
        }
        LevelManager& level = mGame.Level();
        if (level.GetLevel() == mLevel) {
            mScore = level.GetScore();
            mMovesLeft = level.GetMovesLeft();
        }
        for (int kind = 0; kind < BOOSTER_KINDS; ++kind) {
            const int count = BoosterCount(mGame, kind);
            const int before = mBoosters[kind];
            if (count > before && before >= 0) {
                mEarned[kind] += count - before;
            } else if (count > 0 && before < 0) {
                mEarned[kind] += count;
            } else if (count < before && count >= 0) {
                mUsed[kind] += before - count;
            }
            mBoosters[kind] = count;
        }
        ReportProgress();
    }

    bool InLevel() const { return mInLevel; }
    long LevelFrames() const { return mLevelFrames; }
    const AutoPlayResult& Result() const { return mResult; }
    int Level() const { return mLevel; }

    AutoPlayResult Finish() {
        mResult.seconds = Seconds(mStarted);
        mResult.stateHash = StateHash(mGame);
        if (mLog) {
            nlohmann::ordered_json summary;
            summary["summary"] = true;
            summary["levels"] = mResult.levels;
            summary["won"] = mResult.won;
            summary["failed"] = mResult.failed;
            summary["levelsPerSecond"] =
                mResult.seconds > 0 ? mResult.levels / mResult.seconds : 0.0;
            summary["stateHash"] = mResult.stateHash;
            *mLog << summary.dump() << "\n";
            mLog->flush();
        }
        return mResult;
    }

private:
    static double Seconds(Clock::time_point since) {
        return std::chrono::duration<double>(Clock::now() - since).count();
    }

    void BeginLevel() {
        mInLevel = true;
        LevelManager& level = mGame.Level();
        mLevel = level.GetLevel();
        mBoss = level.IsBossLevel();
        mMovesAllowed = level.GetMovesAllowed(mLevel);
        mStartScore = level.GetScore();
        mScore = mStartScore;
        mMovesLeft = level.GetMovesLeft();
        mGoals = nlohmann::ordered_json::array();
        const std::vector<int>& generated = level.goalManager->GeneratedGoals().mGoalTargets;
        if (const OrbitUI::GoalsContainer* goals = mGame.Scene().ui->goalsContainer) {
            for (size_t i = 0; i < goals->goals.size(); ++i) {
                if (!goals->IsAlive(i)) {
                    continue;
                }
                const OrbitUI::Goal* goal = goals->goals[i];
                nlohmann::ordered_json entry;
                entry["id"] = goal->id;
                // What the level asked for, and what was left of it when play began.
                if (i < generated.size()) {
                    entry["generated"] = generated[i];
                }
                entry["target"] = goal->targetCount;
                mGoals.push_back(entry);
            }
        }
        mEarned = {};
        mUsed = {};
        for (int kind = 0; kind < BOOSTER_KINDS; ++kind) {
            mBoosters[kind] = BoosterCount(mGame, kind);
        }
        mCascades = 0;
        mPlayedMoves = mGame.Visual().playedMoves;
        mLevelFrames = 0;
        mLevelStarted = Clock::now();
    }

    void EndLevel(bool won) {
        mInLevel = false;
        ++mResult.levels;
        ++(won ? mResult.won : mResult.failed);
        mResult.lastMovesLeft = won ? mMovesLeft : 0;
        mResult.lastBoss = mBoss;
        mResult.lastMovesAllowed = mMovesAllowed;
        if (!mLog) {
            return;
        }
        nlohmann::ordered_json line;
        line["level"] = mLevel;
        line["boss"] = mBoss;
        line["goals"] = mGoals;
        line["movesAllowed"] = mMovesAllowed;
        line["movesUsed"] = mMovesAllowed - (won ? mMovesLeft : 0);
        line["result"] = won ? "won" : "failed";
        line["score"] = mScore - mStartScore;
        line["boostersEarned"] = mEarned;
        line["boostersUsed"] = mUsed;
        line["cascades"] = mCascades;
        line["frames"] = mLevelFrames;
        line["seconds"] = Seconds(mLevelStarted);
        *mLog << line.dump() << "\n";
        mLog->flush();
    }

    void CheckInvariants() {
        const BoardManagerStateBasic& state = mGame.Board().State();
        const MatchingMesh& mesh = state.Mesh();
        BoardInvariants::Violations faults = BoardInvariants::CheckMesh(mesh);
        for (BoardInvariants::Violations more :
             {BoardInvariants::CheckFull(mesh), BoardInvariants::CheckCages(state)}) {
            faults.insert(faults.end(), more.begin(), more.end());
        }
        std::string view;
        if (!mGame.ViewMatchesModel(&view)) {
            faults.push_back("view: " + view);
        }
        ++mResult.checkedMoves;
        if (!faults.empty()) {
            std::string text = "level " + std::to_string(mLevel) + ", after move " +
                               std::to_string(mCheckedAt) + ":";
            for (const std::string& fault : faults) {
                text += "\n  " + fault;
            }
            throw std::runtime_error(text);
        }
    }

    void ReportProgress() {
        if (!mProgress || (mLevelFrames & 255) != 0) {
            return;
        }
        const Clock::time_point now = Clock::now();
        if (std::chrono::duration<double>(now - mLastProgress).count() < PROGRESS_SECONDS) {
            return;
        }
        mLastProgress = now;
        const double seconds = Seconds(mStarted);
        *mProgress << "autoplay: " << mResult.levels << " levels done (" << mResult.won << " won, "
                   << mResult.failed << " failed), level " << mLevel << " playing, "
                   << (seconds > 0 ? mResult.levels / seconds : 0.0) << " levels/s, "
                   << ResidentMegabytes() << " MB resident\n";
        mProgress->flush();
    }

    ScenarioGame& mGame;
    std::ostream* mLog;
    std::ostream* mProgress;
    InputLog* mRecord;
    bool mCheck;
    long long mCheckedAt = -1;
    Clock::time_point mStarted;
    Clock::time_point mLastProgress;
    Clock::time_point mLevelStarted;
    AutoPlayResult mResult;

    bool mInLevel = false;
    int mLevel = 0;
    /// The goal manager's count of goals made when the last level began.
    int mGoalsMade = 0;
    bool mBoss = false;
    int mMovesAllowed = 0;
    int mStartScore = 0;
    int mScore = 0;
    int mMovesLeft = 0;
    nlohmann::ordered_json mGoals;
    std::array<int, BOOSTER_KINDS> mBoosters{};
    std::array<int, BOOSTER_KINDS> mEarned{};
    std::array<int, BOOSTER_KINDS> mUsed{};
    int mCascades = 0;
    long long mPlayedMoves = 0;
    long mLevelFrames = 0;
};

/// A swap the board manager says clears something, and what it clears (object ids).
struct Candidate {
    int column = 0;
    int row = 0;
    int toColumn = 0;
    int toRow = 0;
    std::vector<int32_t> cleared;
};

std::vector<Candidate> PossibleSwaps(const ScenarioGame& game) {
    std::vector<Candidate> swaps;
    const BoardManager& board = game.Board();
    for (int row = 0; row < BOARD_ROWS; ++row) {
        for (int column = 0; column < BOARD_COLUMNS; ++column) {
            PossibleDirections directions;
            board.GetPotentialSwapOptions({static_cast<float>(column), static_cast<float>(row)},
                                          directions);
            for (int d = 0; d < MatchingMesh::DIRECTIONS; ++d) {
                const std::vector<int32_t>& cleared = directions[static_cast<size_t>(d)];
                if (cleared.empty()) {
                    continue;
                }
                const CellIndex step = BoardManagerStateBasic::GetVectorForDirection(d);
                const int toColumn = column + step[0];
                const int toRow = row + step[1];
                if (toColumn < 0 || toColumn >= BOARD_COLUMNS || toRow < 0 || toRow >= BOARD_ROWS ||
                    !game.PieceAt(column, row) || !game.PieceAt(toColumn, toRow)) {
                    continue;
                }
                swaps.push_back({column, row, toColumn, toRow, cleared});
            }
        }
    }
    return swaps;
}

/// What the greedy player knows of a piece on the board.
struct PieceInfo {
    int type = -1;
    int column = 0;
    int row = 0;
};

bool IsAnimal(int type) {
    return type >= static_cast<int>(GridType::BOSS_SPECIAL_WHITE) &&
           type <= static_cast<int>(GridType::BOSS_SPECIAL_BLACK);
}

/// What a swap does toward the open goals: every cleared piece for an open match-any goal, two
/// for a piece of an open colour goal. On a boss level the animals are the goal: pieces cleared
/// below an animal bring it down, pieces cleared beside one break its cage, and a swap that moves
/// an animal down is worth most.
int TowardGoals(const ScenarioGame& game, const Candidate& swap,
                const std::map<int32_t, PieceInfo>& pieces, const std::vector<PieceInfo>& animals) {
    const LevelManager& level = game.Level();
    const OrbitUI::GoalsContainer* container = game.Scene().ui->goalsContainer;
    std::map<std::string, bool> open;
    if (container) {
        // The row may still list goals of an earlier level that are gone.
        for (size_t i = 0; i < container->goals.size(); ++i) {
            if (container->IsAlive(i)) {
                open[container->goals[i]->id] = !container->goals[i]->IsGoalCompleted();
            }
        }
    }
    const std::vector<GoalLevelSource::SpritePtr> sprites = level.GetBoardPieceSprites();
    const GoalLevelSource::SpritePtr any = level.GetMatchAnySprite();
    const bool anyOpen = !container || (any && open.count(any->name) && open[any->name]);
    int value = 0;
    for (const int32_t id : swap.cleared) {
        value += anyOpen ? 1 : 0;
        const auto found = pieces.find(id);
        if (found == pieces.end()) {
            continue;
        }
        const PieceInfo& piece = found->second;
        for (const PieceInfo& animal : animals) {
            if (piece.column == animal.column && piece.row < animal.row) {
                value += 3;
            } else if (std::abs(piece.column - animal.column) + std::abs(piece.row - animal.row) ==
                       1) {
                value += 2;
            }
        }
        if (piece.type < 0 || piece.type >= static_cast<int>(sprites.size()) ||
            !sprites[piece.type]) {
            continue;
        }
        const std::string& name = sprites[piece.type]->name;
        value += open.count(name) && open[name] ? 2 : 0;
    }
    for (const PieceInfo& animal : animals) {
        const bool fromAnimal = animal.column == swap.column && animal.row == swap.row;
        const bool toAnimal = animal.column == swap.toColumn && animal.row == swap.toRow;
        if ((fromAnimal && swap.toRow < swap.row) || (toAnimal && swap.row < swap.toRow)) {
            value += 8;
        }
    }
    return value;
}

const Candidate& Choose(const ScenarioGame& game, const std::vector<Candidate>& swaps,
                        Policy policy, std::mt19937_64& random) {
    if (policy == Policy::RANDOM) {
        return swaps[std::uniform_int_distribution<size_t>(0, swaps.size() - 1)(random)];
    }
    std::map<int32_t, PieceInfo> pieces;
    std::vector<PieceInfo> animals;
    const BoardDataArray& board = game.Board().Mesh().Board();
    for (int row = 0; row < board.Rows(); ++row) {
        for (int column = 0; column < board.Columns(); ++column) {
            if (const BoardData* data = board.Get(row, column)) {
                const PieceInfo piece{static_cast<int>(data->type), column, row};
                pieces[static_cast<int32_t>(data->objectId)] = piece;
                if (IsAnimal(piece.type)) {
                    animals.push_back(piece);
                }
            }
        }
    }
    const Candidate* best = &swaps.front();
    std::pair<int, size_t> bestValue{-1, 0};
    for (const Candidate& swap : swaps) {
        const std::pair<int, size_t> value{TowardGoals(game, swap, pieces, animals),
                                           swap.cleared.size()};
        if (value > bestValue) {
            bestValue = value;
            best = &swap;
        }
    }
    return *best;
}

/// The board cell whose piece has this rectangle; the middle cell when none has.
std::pair<int, int> CellOf(const ScenarioGame& game, const engine::RectTransform* rect) {
    for (int row = 0; row < BOARD_ROWS; ++row) {
        for (int column = 0; column < BOARD_COLUMNS; ++column) {
            const OrbitUI::Piece* piece = game.PieceAt(column, row);
            if (piece && rect && piece->GetObject().GetRectTransform() == rect) {
                return {column, row};
            }
        }
    }
    return {BOARD_COLUMNS / 2, BOARD_ROWS / 2};
}

constexpr engine::Key SLOT_KEYS[] = {engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3};

engine::Key Towards(int column, int row, int toColumn, int toRow) {
    return toColumn > column   ? engine::Key::Right
           : toColumn < column ? engine::Key::Left
           : toRow > row       ? engine::Key::Up
                               : engine::Key::Down;
}

/// What a tutorial step or a cut scene asks, done with the keys: the cursor to the piece and an
/// arrow for a swipe, Enter for a tap, the booster's number key, the cursor and Enter for a drop.
bool FollowGuidesWithKeys(Session& session, const ScenarioGame& game,
                          const TutorialPrompt* prompt) {
    if (!prompt) {
        session.KeyTap(engine::Key::Return);
        return true;
    }
    switch (prompt->kind) {
    case TutorialPrompt::Kind::SWIPE: {
        const auto [column, row] = CellOf(game, prompt->from);
        const auto [toColumn, toRow] = CellOf(game, prompt->to);
        if (session.CursorTo(column, row)) {
            session.KeyTap(engine::Key::Return);
            session.KeyTap(Towards(column, row, toColumn, toRow));
        }
        return true;
    }
    case TutorialPrompt::Kind::TAP:
        session.KeyTap(engine::Key::Return);
        return true;
    case TutorialPrompt::Kind::DRAG_DROP: {
        const OrbitUI::BoosterContainer* tray = game.Scene().ui->boosterContainer;
        int slot = 0;
        for (size_t i = 0; tray && i < tray->boosters.size(); ++i) {
            if (tray->boosters[i] &&
                tray->boosters[i]->GetObject().GetRectTransform() == prompt->from) {
                slot = static_cast<int>(i);
            }
        }
        const auto [column, row] = CellOf(game, prompt->to);
        session.KeyTap(SLOT_KEYS[std::min(slot, KeyboardPlay::TRAY_KEYS - 1)]);
        if (session.CursorTo(column, row)) {
            session.KeyTap(engine::Key::Return);
        }
        return true;
    }
    case TutorialPrompt::Kind::NONE:
        break;
    }
    return false;
}

/// Taps through a cut scene's lines, and does what a showing tutorial step asks as its finger
/// shows it: the swipe, the tap or the booster drag. False when nothing waits for the player.
bool FollowGuides(Session& session, const ScenarioGame& game, InputKind input) {
    const CutSceneManager* cutScenes = game.Level().cutSceneManager.get();
    if (cutScenes && cutScenes->IsWaitingForClick()) {
        if (input == InputKind::KEYS) {
            return FollowGuidesWithKeys(session, game, nullptr);
        }
        session.TapAt({engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f});
        return true;
    }
    const TutorialSystem* tutorials = game.Level().tutorialSystem.get();
    if (!tutorials) {
        return false;
    }
    const TutorialPrompt& prompt = tutorials->Prompt();
    if (input == InputKind::KEYS) {
        return FollowGuidesWithKeys(session, game, &prompt);
    }
    switch (prompt.kind) {
    case TutorialPrompt::Kind::SWIPE:
        session.Drag(ScenarioGame::MiddleOf(prompt.from->GetObject()),
                     ScenarioGame::MiddleOf(prompt.to->GetObject()), SWIPE_FRAMES);
        return true;
    case TutorialPrompt::Kind::TAP:
        session.TapAt(ScenarioGame::MiddleOf(prompt.to->GetObject()));
        return true;
    case TutorialPrompt::Kind::DRAG_DROP: {
        // Onto the board's middle cell, as the keys drop it.
        const auto [column, row] = CellOf(game, prompt.to);
        session.Drag(ScenarioGame::MiddleOf(prompt.from->GetObject()),
                     game.CellOnScreen(column, row), BOOSTER_DRAG_FRAMES);
        return true;
    }
    case TutorialPrompt::Kind::NONE:
        break;
    }
    return false;
}

/// Drops a booster the tray holds on a random cell; false when it holds none.
bool DropBooster(Session& session, const ScenarioGame& game, std::mt19937_64& random,
                 InputKind input) {
    const OrbitUI::BoosterContainer* tray = game.Scene().ui->boosterContainer;
    if (!tray) {
        return false;
    }
    std::vector<const OrbitUI::Booster*> held;
    for (const OrbitUI::Booster* booster : tray->boosters) {
        if (booster && booster->count > 0 && booster->isBoosterActive) {
            held.push_back(booster);
        }
    }
    if (held.empty()) {
        return false;
    }
    const OrbitUI::Booster* booster =
        held[std::uniform_int_distribution<size_t>(0, held.size() - 1)(random)];
    const int column = std::uniform_int_distribution<int>(0, BOARD_COLUMNS - 1)(random);
    const int row = std::uniform_int_distribution<int>(0, BOARD_ROWS - 1)(random);
    if (!game.PieceAt(column, row)) {
        return false;
    }
    if (input == InputKind::POINTER) {
        session.Drag(ScenarioGame::MiddleOf(booster->GetObject()), game.CellOnScreen(column, row),
                     BOOSTER_DRAG_FRAMES);
        return true;
    }
    const auto slot = std::find(tray->boosters.begin(), tray->boosters.end(), booster);
    if (slot - tray->boosters.begin() >= KeyboardPlay::TRAY_KEYS) {
        return false;
    }
    session.KeyTap(SLOT_KEYS[slot - tray->boosters.begin()]);
    if (session.CursorTo(column, row)) {
        session.KeyTap(engine::Key::Return);
    }
    return true;
}

std::vector<SavedValue> SavedValues(const engine::PreferenceStore& store) {
    std::vector<SavedValue> values;
    for (const char* key : INT_KEYS) {
        SavedValue value{key, std::nullopt, std::nullopt};
        if (store.HasKey(key)) {
            value.number = store.GetInt(key);
        }
        values.push_back(value);
    }
    for (const char* key : TEXT_KEYS) {
        SavedValue value{key, std::nullopt, std::nullopt};
        if (store.HasKey(key)) {
            value.text = store.GetString(key);
        }
        values.push_back(value);
    }
    return values;
}

ScenarioGame::Options GameOptions(std::shared_ptr<engine::PreferenceStore> store, uint64_t seed,
                                  std::optional<float> speed,
                                  std::shared_ptr<platform::CloudStorage> cloud = nullptr) {
    ScenarioGame::Options options;
    if (store) {
        options.store = std::move(store);
    }
    if (cloud) {
        options.cloud = std::move(cloud);
    }
    options.seed = seed;
    options.speed = speed;
    // The whole start-up, as a player meets it: the splash, and the menu's start button.
    options.mainMenu = true;
    // A player's launch: the cut scene and the tutorials show as they come.
    options.guides = true;
    return options;
}

} // namespace

AutoPlayResult AutoPlay(const AutoPlayOptions& options) {
    ScenarioGame::Options gameOptions =
        GameOptions(options.store, options.seed, options.speed, options.cloud);
    gameOptions.services = options.services;
    if (options.record) {
        InputLog& record = *options.record;
        record = InputLog{};
        record.seed = options.seed;
        record.speed = options.speed;
        record.width = gameOptions.width;
        record.height = gameOptions.height;
        record.saved = SavedValues(*gameOptions.store);
        record.services = std::string(platform::ServicesModeName(options.services));
        platform::Bytes cloud;
        if (gameOptions.cloud->Load(PlayerSaveState::SAVE_GAME_NAME, cloud).empty() &&
            !cloud.empty()) {
            record.cloud = std::string(cloud.begin(), cloud.end());
        }
    }
    ScenarioGame game(gameOptions);
    Session session(game, options.log, options.progress, options.record, options.checkInvariants);
    // The policies draw from their own sequence: the game's must see only what a player does.
    std::mt19937_64 random(options.seed);
    const bool keys = options.input == InputKind::KEYS;
    long tapAt = -1;
    // Between levels: the end window's button is pressed (again, if a press went unheard) until
    // the next level starts.
    // A window's button: touched, or pressed with Enter as the window's focused control.
    const auto press = [&](const engine::Button& button) {
        if (keys) {
            session.KeyTap(engine::Key::Return);
        } else {
            session.Tap(button.GetObject());
        }
    };
    const auto betweenLevels = [&] {
        if (const engine::Button* start = session.StartButton()) {
            press(*start);
            return;
        }
        const engine::Button* button = session.EndButton();
        if (button && session.LevelFrames() >= tapAt) {
            press(*button);
            tapAt = session.LevelFrames() + RETAP_FRAMES;
            return;
        }
        session.Frame();
    };
    const auto checkTime = [&] {
        if (session.LevelFrames() > options.maxFramesPerLevel) {
            throw std::runtime_error("level " + std::to_string(session.Level()) +
                                     " still running after " +
                                     std::to_string(options.maxFramesPerLevel) + " frames");
        }
    };
    while (session.Result().levels < options.levels) {
        checkTime();
        // A house ad's card is closed with its button before anything else.
        if (const engine::Button* close = session.AdCloseButton()) {
            if (keys) {
                session.KeyTap(engine::Key::Escape);
            } else {
                session.Tap(close->GetObject());
            }
            continue;
        }
        if (game.Api().levelManager && FollowGuides(session, game, options.input)) {
            continue;
        }
        if (!session.InLevel()) {
            betweenLevels();
            continue;
        }
        tapAt = -1;
        if (!session.Idle()) {
            session.Frame();
            continue;
        }
        if (std::uniform_int_distribution<int>(0, BOOSTER_CHANCE - 1)(random) == 0 &&
            DropBooster(session, game, random, options.input)) {
            continue;
        }
        const std::vector<Candidate> swaps = PossibleSwaps(game);
        if (swaps.empty()) {
            // The game reshuffles a board without a move by itself.
            session.Frame();
            continue;
        }
        const Candidate& swap = Choose(game, swaps, options.policy, random);
        if (keys) {
            if (!session.CursorTo(swap.column, swap.row)) {
                continue;
            }
            session.KeyTap(engine::Key::Return);
            session.KeyTap(Towards(swap.column, swap.row, swap.toColumn, swap.toRow));
            continue;
        }
        session.Drag(game.CellOnScreen(swap.column, swap.row),
                     game.CellOnScreen(swap.toColumn, swap.toRow), SWIPE_FRAMES);
    }
    // The last level's end is played out as a player would: its window closed, the next level
    // started and its board taking moves, and with it the level end's save on its way to the
    // cloud (the next level's goals are made before that save).
    while (!(session.InLevel() && session.Idle())) {
        checkTime();
        if (!FollowGuides(session, game, options.input)) {
            betweenLevels();
        }
    }
    if (options.record) {
        options.record->endFrame = engine::Time::FrameCount();
    }
    return session.Finish();
}

AutoPlayResult Replay(const InputLog& log, std::ostream* jsonLog, std::ostream* progress,
                      bool checkInvariants) {
    // The recording's saved values go into a store of the replay's own, never a player's.
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    for (const SavedValue& value : log.saved) {
        if (value.number) {
            store->SetInt(value.key, *value.number);
        } else if (value.text) {
            store->SetString(value.key, *value.text);
        } else {
            store->DeleteKey(value.key);
        }
    }
    // And the cloud's into a cloud of its own.
    auto cloud = std::make_shared<platform::MemoryCloud>();
    if (log.cloud) {
        cloud->Store(PlayerSaveState::SAVE_GAME_NAME,
                     platform::Bytes(log.cloud->begin(), log.cloud->end()));
    }
    ScenarioGame::Options options = GameOptions(store, log.seed, log.speed, cloud);
    options.services =
        platform::ParseServicesMode(log.services).value_or(platform::ServicesMode::SIGNED_IN);
    options.width = log.width;
    options.height = log.height;
    ScenarioGame game(options);
    Session session(game, jsonLog, nullptr, nullptr, checkInvariants);
    const Clock::time_point started = Clock::now();
    Clock::time_point told = started;
    size_t next = 0;
    while (engine::Time::FrameCount() < log.endFrame) {
        while (next < log.events.size() && log.events[next].frame <= engine::Time::FrameCount()) {
            const InputEvent& event = log.events[next++];
            session.Send(event.kind, {event.x, event.y});
        }
        session.Frame();
        if (progress && (engine::Time::FrameCount() & 255) == 0 &&
            std::chrono::duration<double>(Clock::now() - told).count() >= PROGRESS_SECONDS) {
            told = Clock::now();
            const long frame = engine::Time::FrameCount();
            const double seconds = std::chrono::duration<double>(told - started).count();
            const double perSecond = seconds > 0 ? frame / seconds : 0.0;
            char line[160];
            std::snprintf(line, sizeof line,
                          "replay: frame %ld of %ld (%.1f%%), %.0f frames/s, about %.0f s to go\n",
                          frame, log.endFrame, 100.0 * frame / log.endFrame, perSecond,
                          perSecond > 0 ? (log.endFrame - frame) / perSecond : 0.0);
            *progress << line << std::flush;
        }
    }
    return session.Finish();
}

void Balance(int levels, int runs, std::optional<float> speed, std::ostream& out,
             std::ostream* progress) {
    out << "level  boss  moves  random-won  random-left  greedy-won  greedy-left\n";
    for (int level = 0; level < levels; ++level) {
        std::array<int, 2> won{};
        std::array<double, 2> left{};
        bool boss = false;
        int moves = 0;
        for (const Policy policy : {Policy::RANDOM, Policy::GREEDY}) {
            const size_t p = policy == Policy::RANDOM ? 0 : 1;
            for (int run = 0; run < runs; ++run) {
                auto store = std::make_shared<engine::MemoryPreferenceStore>();
                store->SetInt("level", level);
                store->SetInt(PlayerSaveState::FIRST_RUN_KEY, 1);
                AutoPlayOptions options;
                options.levels = 1;
                options.policy = policy;
                options.speed = speed;
                options.seed = 1 + static_cast<uint64_t>(run) * 7919 + static_cast<uint64_t>(level);
                options.store = store;
                const AutoPlayResult result = AutoPlay(options);
                won[p] += result.won;
                left[p] += result.lastMovesLeft;
                boss = result.lastBoss;
                moves = result.lastMovesAllowed;
            }
        }
        char line[128];
        std::snprintf(line, sizeof line, "%5d  %4s  %5d  %9.0f%%  %11.1f  %9.0f%%  %11.1f\n", level,
                      boss ? "yes" : "no", moves, 100.0 * won[0] / runs, left[0] / runs,
                      100.0 * won[1] / runs, left[1] / runs);
        out << line;
        out.flush();
        if (progress) {
            *progress << "balance: level " << level << " done\n";
        }
    }
}

} // namespace play
