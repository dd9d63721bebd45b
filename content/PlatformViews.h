#pragma once

#include "engine/scene/Component.h"
#include "shell/KeyboardPlay.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
class Text;
} // namespace engine

namespace content {

/// Shows the toast on show (platform::Toasts) in a strip across the top of the screen.
class ToastStrip : public engine::Component {
public:
    bool IsShowing() const;

    engine::SceneObject* strip = nullptr;
    engine::Text* text = nullptr;

protected:
    void Update() override;
};

/// The in-game store-review dialog: up while the dialog service waits for an answer, its four
/// buttons giving the four answers. The keys reach it as a window's do; Escape presses "Maybe
/// later".
class ReviewDialogView : public engine::Component, public KeyboardDialog {
public:
    bool IsShowing() const;

    bool IsDialogOpen() const override { return IsShowing(); }
    engine::SceneObject* DialogControls() const override { return window; }
    /// "Maybe later": the prompt may come again.
    engine::Selectable* DialogEscape() const override;

    engine::SceneObject* window = nullptr;
    engine::Button* rate = nullptr;
    engine::Button* feedback = nullptr;
    engine::Button* later = nullptr;
    engine::Button* refuse = nullptr;

protected:
    void Update() override;
};

struct PlatformViews {
    /// "_SYSTEM": a canvas over the game's UI and effects, which the game's UI toggling never
    /// touches.
    engine::SceneObject* root = nullptr;
    ToastStrip* toasts = nullptr;
    ReviewDialogView* review = nullptr;
};

/// Builds the views of the phone services: the review dialog and, over it, the toast strip.
PlatformViews BuildPlatformViews(engine::Scene& scene);

} // namespace content
