#pragma once

namespace engine {
class Camera;
class Canvas;
class Scene;
class SceneObject;
} // namespace engine

class AdManager;
class AudioManager;
class DebugSettingsManager;
class GameSounds;
class GameEffects;
class GameUI;
class OrbitAPI;
class OrbitConstants;
class OrbitRefs;

namespace OrbitUI {
class Board;
class BoosterContainer;
class Boss;
class GoalsContainer;
class OrbitGrid;
class PlayerProgress;
class UIMarkers;
} // namespace OrbitUI

namespace content {

class HouseAdView;
class ReviewDialogView;
class ToastStrip;

struct GameSceneOptions {
    /// Add the facade (OrbitAPI) to the API object once everything else stands. Off, the caller
    /// adds it (after setting OrbitAPI::sRandomSeed, say) to `apiObject`.
    bool withFacade = true;
    /// Set the game's tuning values on the constants object; off keeps the component defaults.
    bool tuneForPlay = true;
    /// The developer switch MAIN_MENU: the splash and the main menu, whose start button the
    /// start-up waits for.
    bool mainMenu = true;
};

/// The main handles of the game's scene, for the program and the tests.
struct GameScene {
    engine::Camera* camera = nullptr;
    /// "_UI": the main canvas and the UI root with every view wired.
    engine::SceneObject* uiObject = nullptr;
    engine::Canvas* canvas = nullptr;
    GameUI* ui = nullptr;
    /// "_EFFECTS": the named particle effects and the two audio sources.
    engine::SceneObject* effectsObject = nullptr;
    GameEffects* effects = nullptr;
    /// "InputSystems": the event system; switching it off switches every touch off.
    engine::SceneObject* inputSystem = nullptr;
    /// The object that carries the constants, the developer switches, the scene references, the
    /// audio manager and the facade. The scene's first root, so it is the first to go when the
    /// scene is torn down, before the views its plain objects point into.
    engine::SceneObject* apiObject = nullptr;
    OrbitConstants* constants = nullptr;
    DebugSettingsManager* debugSettings = nullptr;
    OrbitRefs* refs = nullptr;
    AudioManager* audio = nullptr;
    GameSounds* sounds = nullptr;
    AdManager* adManager = nullptr;
    /// "_ADS": the house ads' banner and interstitial card.
    HouseAdView* ads = nullptr;
    /// nullptr when the options left it to the caller.
    OrbitAPI* api = nullptr;

    OrbitUI::Board* board = nullptr;
    OrbitUI::OrbitGrid* grid = nullptr;
    OrbitUI::GoalsContainer* goals = nullptr;
    OrbitUI::PlayerProgress* progress = nullptr;
    OrbitUI::UIMarkers* markers = nullptr;
    OrbitUI::BoosterContainer* boosters = nullptr;
    OrbitUI::Boss* boss = nullptr;

    /// The phone services' views, on a canvas of their own over everything.
    engine::SceneObject* systemObject = nullptr;
    ToastStrip* toasts = nullptr;
    ReviewDialogView* review = nullptr;
};

/// Builds the whole game scene into `scene`: every view and its wiring, the piece and goal
/// sprites, the particle effect templates, the sound clips and the tuning values. Everything
/// stands where the built-in layout puts it on the reference screen; the start-up's UI build
/// places the board, goals row, booster tray and background again for the screen at hand.
GameScene BuildGameScene(engine::Scene& scene, const GameSceneOptions& options = {});

} // namespace content
