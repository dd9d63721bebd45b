#pragma once

#include <cstdint>

/// The seed of the game's random sequence unless --seed says otherwise: the game manager's set-up
/// starts from it, and a recorded or automatic run without a seed of its own replays from it.
constexpr uint64_t DEFAULT_SEED = 10;
