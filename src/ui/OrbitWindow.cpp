#include "ui/OrbitWindow.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"

namespace OrbitUI {

void OrbitWindow::Show() {
    GetObject().SetActive(true);
}

void OrbitWindow::Close() {
    GetObject().SetActive(false);
}

bool OrbitWindow::IsOpen() const {
    return GetObject().ActiveInHierarchy();
}

void MainMenuWindow::OnDisable() {
    if (buttonStart) {
        engine::TweenManager::Default().Kill(&buttonStart->GetTransform());
    }
}

void SettingsWindow::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape) ||
        engine::Input::GetKeyDown(engine::Key::Back)) {
        Close();
    }
}

} // namespace OrbitUI
