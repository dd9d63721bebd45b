#pragma once

#include "AppOptions.h"

/// Whether the options ask for the auto-player, a replay or a balance table.
bool WantsAutoPlay(const AppOptions& options);

/// Runs the auto-player, a replay or the balance table on the headless engine. Returns the exit
/// code; a file that cannot be read or played is reported and fails the run.
int RunAutoPlay(const AppOptions& options);
