/*
 * Forwards update and fit calls to a background scene read from the UI root at construction, and
 * skips them when it is null.
 */
#include "background/BackgroundSceneManager.h"

#include "background/BackgroundScene.h"
#include "stage/GameUI.h"

BackgroundSceneManager::BackgroundSceneManager(GameUI* ui)
    : backgroundScene(ui ? ui->backgroundScene : nullptr) {}

void BackgroundSceneManager::UpdateScene() {
    if (backgroundScene) {
        backgroundScene->UpdateScene();
    }
}

void BackgroundSceneManager::FitToScreen() {
    if (backgroundScene) {
        backgroundScene->FitToScreen();
    }
}
