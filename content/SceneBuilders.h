#pragma once

// The parts of the game scene, each built by its own file; GameScene.cpp calls them in order.

namespace engine {
class Camera;
class Scene;
class SceneObject;
} // namespace engine
class KeyboardPlay;

namespace content {

struct GameScene;

/// A camera whose world is screen pixels, as the overlay canvases' is.
engine::Camera* BuildCamera(engine::Scene& scene);
/// The sky behind everything, on a canvas of its own drawn first.
void BuildBackdrop(engine::Scene& scene);
/// "bg_scene": the space scene with its ship and planets, under the UI root. Returns its object.
engine::SceneObject* BuildBackgroundScene(engine::Scene& scene, GameScene& parts);
/// The board with its 49 pieces, the sprite lists and the shuffle markers.
void BuildBoard(engine::Scene& scene, GameScene& parts, engine::SceneObject* bgScene);
/// The progress panel with its popup templates, and the goals row with its template.
void BuildHud(engine::Scene& scene, GameScene& parts);
/// The booster tray, the boss view and the level-end windows.
void BuildTrayBossAndWindows(engine::Scene& scene, GameScene& parts);
/// Over everything: the tutorial overlay with the tutorials' data, and the first level's cut
/// scene.
void BuildGuides(engine::Scene& scene, GameScene& parts);
/// The empty tray's greyed places and the hint of how a booster is earned.
void BuildTrayHint(engine::Scene& scene, GameScene& parts);
/// The reduce-motion and colour-mark switches in the settings window, and the marked pieces.
void BuildComfortSettings(engine::Scene& scene, GameScene& parts);
/// The mini-game button beside the tray and the prize wheel's window it opens.
void BuildPrizeWheel(engine::Scene& scene, GameScene& parts);
/// The keyboard's cursor over the board and focus ring around a window's or a dialog's control.
KeyboardPlay* BuildKeyboardPlay(engine::Scene& scene, GameScene& parts);

/// Keeps the level's views out of sight until the start-up first hides them, with sparkles over
/// the sky until the level shows them.
void BuildStartUpCurtain(engine::Scene& scene, GameScene& parts);

} // namespace content
