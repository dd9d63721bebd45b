#pragma once

#include "AppOptions.h"

/// Runs orbit-garden: opens the preference store, picks the backend, builds the screen and runs
/// the frames the options ask for. Returns the process exit code; errors are thrown to main.
int RunGarden(const AppOptions& options);
