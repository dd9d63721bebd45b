#include "ui/OrbitWindow.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "platform/StoreReview.h"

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
    // The store-review prompt opened from here sits over the window and takes the back key.
    if ((engine::Input::GetKeyDown(engine::Key::Escape) ||
         engine::Input::GetKeyDown(engine::Key::Back)) &&
        !platform::DialogStoreReview::Dialog().IsShowing()) {
        Close();
    }
}

} // namespace OrbitUI
