#pragma once

#include "engine/scene/Component.h"

/// The developer switches other parts of the game read, with the values the game assumes.
struct DebugSettings {
    /// While on, the component forces the values below when it is created.
    bool MASTER_SWITCH = true;
    bool AUTO_BUILD_UI = true;
    bool ALLOW_ADS = true;
    bool SAVE_GAME_STATE = true;
    bool TUTORIAL_SWAP = true;
    bool TUTORIAL_BOOSTER = true;
    bool TUTORIAL_BOSS = true;
    bool MAIN_MENU = true;
    bool SOUND = true;
    bool CUTSCENE_0 = true;
    bool UI_DEBUG_TEXT = true;
    bool START_WITH_BOOSTERS = false;
    bool PIECE_DEBUG_TYPE = false;
    bool SHOW_DEBUG_PANEL = false;
    bool PAUSE_BEFORE_REMOVE = false;

    /// Every switch back to the value the game assumes; the master switch stays as it is.
    void ForceDefaults();
};

/// The developer-settings component of the scene.
class DebugSettingsManager : public engine::Component, public DebugSettings {
public:
    ~DebugSettingsManager() override;

    static inline DebugSettingsManager* Instance = nullptr;

    /// The running scene's switches; the assumed values when the scene has no such component.
    static const DebugSettings& Current();

protected:
    void Attached() override;
};
