#pragma once

#include "content/GameScene.h"
#include "core/DefaultSeed.h"
#include "engine/Math.h"
#include "engine/app/Engine.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/GameServices.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct DebugSettings;
class BoardManager;
class GameManager;
class LevelManager;
class OrbitAPI;
class UserExperienceManager;
class VisualBoardManager;

namespace engine {
class SceneObject;
}
namespace OrbitUI {
class MainMenuWindow;
class Piece;
} // namespace OrbitUI

namespace scenario {

/// The whole game on the headless engine: the real scene, the real start-up, the real main loop,
/// and a finger that presses, drags and lifts on the pieces where they are drawn.
class ScenarioGame {
public:
    struct Options {
        /// Shared by a game and the one started after it, as the device's store is.
        std::shared_ptr<engine::PreferenceStore> store =
            std::make_shared<engine::MemoryPreferenceStore>();
        /// The player's cloud saved games, shared by the games of one player (the same device
        /// restarted, or a second device).
        std::shared_ptr<platform::CloudStorage> cloud = std::make_shared<platform::MemoryCloud>();
        platform::ServicesMode services = platform::ServicesMode::SIGNED_IN;
        uint64_t seed = DEFAULT_SEED;
        /// Every animation speed set to this value; none keeps the scene's tuning.
        std::optional<float> speed;
        /// Draw frames into memory (for screenshots) instead of nowhere.
        bool drawToMemory = false;
        /// The phone's screen in pixels.
        int width = 1080;
        int height = 1920;
        /// The developer switch MAIN_MENU: the splash and the main menu, whose start button the
        /// start-up then waits for. Off, the level starts as soon as the board is ready.
        bool mainMenu = false;
        /// The first level's cut scene and the tutorials, as a new player meets them. Off, their
        /// developer switches are off: nothing guides, and the first board stays the random one.
        bool guides = false;
        /// Sets other developer switches before the start-up begins.
        std::function<void(DebugSettings&)> switches;
    };

    ScenarioGame();
    explicit ScenarioGame(Options options);
    ~ScenarioGame();
    ScenarioGame(const ScenarioGame&) = delete;
    ScenarioGame& operator=(const ScenarioGame&) = delete;

    /// Runs frames until the start-up has reached the main loop and the first board is shown and
    /// takes touches, with no tutorial showing. False when that has not happened within
    /// `maxFrames`.
    bool RunUntilPlaying(int maxFrames = 3000);
    void Frames(int count);
    /// Runs frames until `done` holds (tested before each frame); false after `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    /// Runs frames until `seconds` of real time have passed since launch.
    void RunUntilSecond(double seconds);
    /// Runs until no move is queued or playing and input is back on.
    bool RunUntilIdle(int maxFrames = 3000);

    // --- the finger, on cells [column, row] ---
    /// The middle of a UI object's rectangle in screen pixels; throws for one without a rectangle.
    static engine::Vector2 MiddleOf(const engine::SceneObject& object);
    /// The middle of the piece shown at the cell, in screen pixels.
    engine::Vector2 CellOnScreen(int column, int row) const;
    void Press(int column, int row);
    /// Drags the pressed finger to the middle of another cell over a few frames.
    void DragTo(int column, int row);
    void Release();
    /// Frames a drag across one cell takes.
    static constexpr int DRAG_FRAMES = 4;
    /// The same on a point of the screen: a finger down there, one frame.
    void PressAt(engine::Vector2 point);
    /// The pressed finger moved to a point in even steps, one frame each.
    void DragToPoint(engine::Vector2 point, int frames = DRAG_FRAMES);
    /// Down on one piece, a drag to the neighbour, up there: one swipe as a finger makes it.
    void Swipe(int column, int row, int toColumn, int toRow);
    /// Down and up on the middle of a UI object (a button), one frame apart.
    void Tap(const engine::SceneObject& target);

    // --- the model and the views ---
    engine::Engine& Engine() { return *mEngine; }
    const content::GameScene& Scene() const { return mScene; }
    OrbitAPI& Api() const;
    GameManager& Core() const;
    BoardManager& Board() const;
    /// The board manager, or null before the start-up has made it.
    const BoardManager* FindBoard() const;
    UserExperienceManager& Experience() const;
    LevelManager& Level() const;
    VisualBoardManager& Visual() const;
    OrbitUI::Piece* PieceAt(int column, int row) const;
    /// Whether touches reach the board (the input object is active).
    bool InputOn() const;
    /// Every cell's piece shows the model's type and carries its object id; the first difference
    /// is described in `why`.
    bool ViewMatchesModel(std::string* why = nullptr) const;
    /// The scene's main menu.
    OrbitUI::MainMenuWindow* Menu() const;
    /// The game services this game talks to.
    platform::GameServices& Services() { return *mServices; }

private:
    Options mOptions;
    std::unique_ptr<platform::GameServices> mServices;
    std::unique_ptr<engine::Engine> mEngine;
    content::GameScene mScene;
    engine::Vector2 mFinger{-1, -1};
};

} // namespace scenario
