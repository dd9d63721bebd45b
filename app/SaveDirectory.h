#pragma once

#include "engine/prefs/DataDirectory.h"

#include <memory>
#include <string>

/// What a second copy of the game on the same saves is told before it stops.
inline constexpr const char* ALREADY_RUNNING = "Orbit Garden is already running with this save";

/// Takes the saves' directory `dir` for this run (creating it when missing). False, with the
/// message on standard error (and in a message box when `windowed`), when another copy of the
/// game holds it.
bool TakeSaveDirectory(const std::string& dir, std::unique_ptr<engine::DataDirectoryLock>& lock,
                       bool windowed);
