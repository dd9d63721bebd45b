#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { INFO = 0, WARNING = 1, ERROR = 2, MAX_LOG_LEVEL = 3 };

/// The engine's debug log: every line goes into an in-memory ring that tests read, and lines of
/// the echo level or above to stderr (warnings and errors unless the log is made verbose; the
/// ORBIT_VERBOSE environment variable does that from the start). Lines are prefixed with their
/// level. Once the ring is full, a new line takes the oldest one's slot and storage, so logging
/// in play does not touch the heap.
class DebugLog {
public:
    static void Log(std::string_view line) { Write(LogLevel::INFO, line); }
    static void LogWarning(std::string_view line) { Write(LogLevel::WARNING, line); }
    static void LogError(std::string_view line) { Write(LogLevel::ERROR, line); }
    /// An info line the player should see even in a quiet log (where the saves live).
    static void LogNotice(std::string_view line) { Write(LogLevel::INFO, line, true); }
    static void Write(LogLevel level, std::string_view line, bool echoAlways = false);

    /// The newest lines, oldest first, each with its level prefix ("[info] ...").
    static std::vector<std::string> Lines();
    /// True when some line of the ring contains the text.
    static bool Contains(std::string_view text);
    static void ClearRing();
    static void SetRingCapacity(std::size_t capacity);
    /// Stops or resumes echoing to stderr; the ring keeps filling.
    static void SetEchoToStderr(bool echo);
    /// The lowest level echoed to stderr: INFO for the full log, WARNING for a quiet one.
    static void SetEchoLevel(LogLevel level);
    static LogLevel EchoLevel() { return sEchoLevel; }
    /// An extra sink (a file, a developer console); empty to remove.
    static void SetSink(std::function<void(LogLevel, std::string_view)> sink);

    static std::string_view Prefix(LogLevel level);

private:
    /// Sized to the capacity at the first line; sRingNext is the slot the next line takes, and
    /// the sRingCount lines before it are the ones held.
    static void MakeRing();
    static std::size_t Oldest();
    static std::vector<std::string> sRing;
    static std::size_t sRingNext;
    static std::size_t sRingCount;
    static std::size_t sRingCapacity;
    static bool sEcho;
    static LogLevel sEchoLevel;
    static std::function<void(LogLevel, std::string_view)> sSink;
};

} // namespace engine
