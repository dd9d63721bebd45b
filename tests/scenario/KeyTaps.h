#pragma once

// Keys pressed as a player presses them, for the tests that play from the keyboard.

#include "ScenarioGame.h"

#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/ScriptedInput.h"
#include "engine/input/InputState.h"
#include "shell/KeyboardPlay.h"

namespace scenario {

/// One key pressed and let go, then the frames the keyboard play needs for its gesture.
inline void TapKey(ScenarioGame& game, engine::Key key) {
    engine::ScriptedInput& script = game.Engine().Headless()->Script();
    script.Press(key);
    game.Frames(1);
    script.Release(key);
    game.Frames(1);
    while (KeyboardPlay::Instance && KeyboardPlay::Instance->Busy()) {
        game.Frames(1);
    }
}

} // namespace scenario
