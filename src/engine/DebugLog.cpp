#include "engine/DebugLog.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

std::deque<std::string> DebugLog::sRing;
std::size_t DebugLog::sRingCapacity = 4096;
bool DebugLog::sEcho = std::getenv("ORBIT_QUIET_LOG") == nullptr;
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

void DebugLog::Write(LogLevel level, std::string_view line) {
    std::string text;
    text.reserve(line.size() + 12);
    text.append(Prefix(level));
    text.append(line);
    if (sEcho) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    if (sSink) {
        sSink(level, line);
    }
    if (sRingCapacity == 0) {
        return;
    }
    while (sRing.size() >= sRingCapacity) {
        sRing.pop_front();
    }
    sRing.push_back(std::move(text));
}

std::vector<std::string> DebugLog::Lines() { return {sRing.begin(), sRing.end()}; }

bool DebugLog::Contains(std::string_view text) {
    for (const auto& line : sRing) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void DebugLog::ClearRing() { sRing.clear(); }

void DebugLog::SetRingCapacity(std::size_t capacity) {
    sRingCapacity = capacity;
    while (sRing.size() > sRingCapacity) {
        sRing.pop_front();
    }
}

void DebugLog::SetEchoToStderr(bool echo) { sEcho = echo; }

void DebugLog::SetSink(std::function<void(LogLevel, std::string_view)> sink) {
    sSink = std::move(sink);
}

} // namespace engine
