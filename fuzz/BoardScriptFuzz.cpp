// Feeds arbitrary scripts to the orbit-board interpreter: every line must get an answer and
// nothing may crash, whatever the board manager is asked.
#include "BoardScript.h"

#include "engine/DebugLog.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::DebugLog::SetEchoToStderr(false);
    // Long scripts only repeat what short ones reach, and slow the search down.
    constexpr int MAX_LINES = 64;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    BoardScript script;
    int lines = 0;
    while (!text.empty() && lines++ < MAX_LINES) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const std::string answer = script.RunToText(line);
        if (answer.empty() || answer.find("\"line\"") == std::string::npos) {
            __builtin_trap();
        }
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return 0;
}
