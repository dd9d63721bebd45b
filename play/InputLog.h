#pragma once

#include "core/DefaultSeed.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace play {

/// One pointer action of the player, fed to the game before frame `frame` runs (frames counted
/// from the game's launch).
struct InputEvent {
    enum class Kind { DOWN, MOVE, UP };
    long frame = 0;
    Kind kind = Kind::DOWN;
    float x = 0;
    float y = 0;
    bool operator==(const InputEvent&) const = default;
};

/// A saved value the game starts from; none when the key was absent.
struct SavedValue {
    std::string key;
    std::optional<int> number;
    std::optional<std::string> text;
    bool operator==(const SavedValue&) const = default;
};

/// Everything a run of the game depends on: the seed, the animation speed, the saved values it
/// started from and every pointer action with its frame, up to the frame the run ended on.
struct InputLog {
    uint64_t seed = DEFAULT_SEED;
    std::optional<float> speed;
    int width = 1080;
    int height = 1920;
    std::vector<SavedValue> saved;
    /// How the game services behaved, and the cloud saved game's text at the start (none: the
    /// cloud held no saved game).
    std::string services = "signed-in";
    std::optional<std::string> cloud;
    std::vector<InputEvent> events;
    long endFrame = 0;
    bool operator==(const InputLog&) const = default;
};

/// A log file that cannot be played: the message names the line and what is wrong with it.
class InputLogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void WriteInputLog(std::ostream& out, const InputLog& log);
/// Reads a log written by WriteInputLog. Anything else (unknown lines, numbers out of range or
/// not finite, frames going backwards, events after the end, a missing end) is refused with an
/// InputLogError.
InputLog ReadInputLog(std::istream& in);

} // namespace play
