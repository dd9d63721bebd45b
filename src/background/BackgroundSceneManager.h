#pragma once

namespace OrbitUI {
class BackgroundScene;
}
class GameUI;

/// Drives the scene's backdrop for the level flow.
class BackgroundSceneManager {
public:
    /// Takes the UI root's background scene; without one both operations do nothing.
    explicit BackgroundSceneManager(GameUI* ui);

    void UpdateScene();
    void FitToScreen();

    OrbitUI::BackgroundScene* backgroundScene = nullptr;
};
