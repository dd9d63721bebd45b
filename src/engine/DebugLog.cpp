/*
 * Passes each log line to up to three outputs in turn: stderr, an optional callback, and a ring of
 * strings held in memory. The ring is built when the first line arrives. After that, a next-slot
 * index and a count describe what it holds, and the readers walk it from the oldest line forward.
 * All state is static, so every caller shares one log, and the echo defaults come from environment
 * variables read at start-up.
 */
#include "engine/DebugLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::vector<std::string> DebugLog::sRing;
std::size_t DebugLog::sRingNext = 0;
std::size_t DebugLog::sRingCount = 0;
namespace {
constexpr std::size_t RING_LINE_ROOM = 96;
}
std::size_t DebugLog::sRingCapacity = 4096;
// Only the variable's presence counts: set to any value, even an empty one, it turns the echo off.
bool DebugLog::sEcho = std::getenv("ORBIT_QUIET_LOG") == nullptr;
namespace {
LogLevel StartEchoLevel() {
    const char* verbose = std::getenv("ORBIT_VERBOSE");
    // Unset, empty and exactly "0" all leave the echo at warnings; any other text, "no" included,
    // lowers it to info.
    const bool on = verbose != nullptr && *verbose != '\0' && std::string_view(verbose) != "0";
    return on ? LogLevel::INFO : LogLevel::WARNING;
}
} // namespace
LogLevel DebugLog::sEchoLevel = StartEchoLevel();
std::function<void(LogLevel, std::string_view)> DebugLog::sSink;

std::string_view DebugLog::Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::WARNING:
        return "[warning] ";
    case LogLevel::ERROR:
        return "[error] ";
    default:
        return "[info] ";
    }
}

void DebugLog::Write(LogLevel level, std::string_view line, bool echoAlways) {
    const std::string_view prefix = Prefix(level);
    if (sEcho && (echoAlways || level >= sEchoLevel)) {
        std::fprintf(stderr, "%.*s%.*s\n", static_cast<int>(prefix.size()), prefix.data(),
                     static_cast<int>(line.size()), line.data());
    }
    // The sink gets the bare line without the prefix, whatever the echo settings are, and before
    // the ring stores it.
    if (sSink) {
        sSink(level, line);
    }
    if (sRingCapacity == 0) {
        return;
    }
    // The ring starts out empty, so the first line lands here; SetRingCapacity rebuilds it itself.
    if (sRing.size() != sRingCapacity) {
        MakeRing();
    }
    sRing[sRingNext].assign(prefix).append(line);
    sRingNext = (sRingNext + 1) % sRingCapacity;
    sRingCount = std::min(sRingCount + 1, sRingCapacity);
}

void DebugLog::MakeRing() {
    // Every slot gets room for a usual line up front: logging in play then never grows the ring.
    sRing.assign(sRingCapacity, std::string());
    for (std::string& slot : sRing) {
        slot.reserve(RING_LINE_ROOM);
    }
    sRingNext = 0;
    sRingCount = 0;
}

std::size_t DebugLog::Oldest() {
    // With 4 slots, next 1 and count 3 this gives (1 + 4 - 3) % 4 = 2, so the lines sit in slots
    // 2, 3 and 0. Adding the size first keeps the unsigned difference from going below zero.
    return sRing.empty() ? 0 : (sRingNext + sRing.size() - sRingCount) % sRing.size();
}

std::vector<std::string> DebugLog::Lines() {
    std::vector<std::string> lines;
    lines.reserve(sRingCount);
    const std::size_t first = Oldest();
    for (std::size_t i = 0; i < sRingCount; ++i) {
        lines.push_back(sRing[(first + i) % sRing.size()]);
    }
    return lines;
}

bool DebugLog::Contains(std::string_view text) {
    const std::size_t first = Oldest();
    for (std::size_t i = 0; i < sRingCount; ++i) {
        if (sRing[(first + i) % sRing.size()].find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void DebugLog::ClearRing() {
    // The strings stay in their slots with their storage; a count of 0 is what hides them from the
    // readers.
    sRingNext = 0;
    sRingCount = 0;
}

void DebugLog::SetRingCapacity(std::size_t capacity) {
    std::vector<std::string> lines = Lines();
    if (lines.size() > capacity) {
        // Drops from the front, so the newest lines survive a smaller capacity.
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(capacity));
    }
    sRingCapacity = capacity;
    sRing.clear();
    if (capacity == 0) {
        sRingNext = 0;
        sRingCount = 0;
        return;
    }
    MakeRing();
    // These lines already carry their prefix, so they are copied straight in: going through Write
    // would prefix, echo and sink them a second time.
    for (const std::string& line : lines) {
        sRing[sRingNext].assign(line);
        sRingNext = (sRingNext + 1) % sRingCapacity;
        ++sRingCount;
    }
}

void DebugLog::SetEchoToStderr(bool echo) {
    sEcho = echo;
}

void DebugLog::SetEchoLevel(LogLevel level) {
    sEchoLevel = level;
}

void DebugLog::SetSink(std::function<void(LogLevel, std::string_view)> sink) {
    sSink = std::move(sink);
}

} // namespace engine
