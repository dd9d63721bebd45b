#pragma once

#include "ui/OrbitUIElement.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
class Transform;
} // namespace engine

namespace OrbitUI {

/// A full-screen or pop-up window: open exactly while its object is active in the hierarchy.
class OrbitWindow : public OrbitUIElement {
public:
    virtual void Show();
    virtual void Close();
    /// The window and every parent above it are active.
    virtual bool IsOpen() const;

    engine::Image* background = nullptr;
    /// Escape closes it (settings, the prize wheel); windows that end a level wait for a button.
    bool closesOnEscape = false;
};

/// The main menu; the start-up fades `cg` and pulses the start button while it waits.
class MainMenuWindow : public OrbitWindow {
public:
    engine::Button* buttonStart = nullptr;
    engine::CanvasGroup* cg = nullptr;

protected:
    /// Once the menu is gone, the start button's pulse is stopped. Updates do not reach an
    /// inactive object, so the menu leaving the hierarchy is caught as it is disabled.
    void OnDisable() override;
};

class OrbitButtonToggle;

/// Sound and music switches and the rating button; the settings read and wire them. The back key
/// (Escape) closes it.
class SettingsWindow : public OrbitWindow {
public:
    OrbitButtonToggle* toggleSounds = nullptr;
    OrbitButtonToggle* toggleMusic = nullptr;
    engine::Button* ratingButton = nullptr;

protected:
    void Update() override;
};

/// The level-complete window: the level's score, the button that closes it, and the spinning
/// stripes behind it.
class SuccessWindow : public OrbitWindow {
public:
    engine::Text* score = nullptr;
    engine::Button* button = nullptr;
    engine::Transform* stripeBG = nullptr;
};

/// The level-failed window: its message and the button that closes it.
class FailedWindow : public OrbitWindow {
public:
    engine::Text* text = nullptr;
    engine::Button* button = nullptr;
};

} // namespace OrbitUI
