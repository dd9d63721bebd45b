#pragma once

#include "platform/GameServices.h"
#include "play/InputLog.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace engine {
class PreferenceStore;
class SceneObject;
struct Vector2;
} // namespace engine

namespace play {

enum class Policy { RANDOM, GREEDY };
/// What the auto-player plays with: a finger (pointer presses, drags and releases) or only keys
/// (cursor moves, pick-ups, booster keys, Enter on the windows).
enum class InputKind { POINTER, KEYS };

/// How the auto-player plays.
struct AutoPlayOptions {
    /// Levels to finish (won or failed) before it stops.
    int levels = 1;
    Policy policy = Policy::RANDOM;
    InputKind input = InputKind::POINTER;
    /// Every animation speed set to this; none keeps the tuning.
    std::optional<float> speed;
    uint64_t seed = DEFAULT_SEED;
    /// The saves the game reads and writes.
    std::shared_ptr<engine::PreferenceStore> store;
    /// The cloud saved games; none gives a cloud that lasts for the run.
    std::shared_ptr<platform::CloudStorage> cloud;
    platform::ServicesMode services = platform::ServicesMode::SIGNED_IN;
    /// One JSON line per level and the summary; nothing when null.
    std::ostream* log = nullptr;
    /// A line every few seconds of real time; nothing when null.
    std::ostream* progress = nullptr;
    /// Keeps every input here for a replay.
    InputLog* record = nullptr;
    /// After every played move, the board model's invariants and the views against the model;
    /// the first fault ends the run with an error.
    bool checkInvariants = false;
    /// Frames one level may take before the run gives up on it.
    long maxFramesPerLevel = 400'000;
};

/// How a run ended.
struct AutoPlayResult {
    int levels = 0;
    int won = 0;
    int failed = 0;
    /// The last level's moves left when its end window opened.
    int lastMovesLeft = 0;
    bool lastBoss = false;
    int lastMovesAllowed = 0;
    double seconds = 0;
    /// Moves after which the invariants were checked.
    long long checkedMoves = 0;
    std::string stateHash;
};

/// Plays levels through the real game on the headless engine: swipes on the pieces, booster
/// drags from the tray and presses on the end windows' buttons, all as pointer input.
AutoPlayResult AutoPlay(const AutoPlayOptions& options);

/// Plays a recorded log back into a fresh game whose saves start from the record's and live only
/// in memory: a replay never writes a player's store. Writes the same JSON lines, and a progress
/// line every few seconds of real time to `progress` (when given).
AutoPlayResult Replay(const InputLog& log, std::ostream* jsonLog, std::ostream* progress = nullptr,
                      bool checkInvariants = false);

/// The win rate and mean moves left per level of both policies over the first `levels` levels,
/// `runs` games each, every game started on its level in a fresh store. Prints a table.
void Balance(int levels, int runs, std::optional<float> speed, std::ostream& out,
             std::ostream* progress);

} // namespace play
