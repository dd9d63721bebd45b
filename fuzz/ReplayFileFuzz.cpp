// Feeds arbitrary bytes to the reader of recorded input logs (--replay). It must never crash: a
// log is either refused with its error, or it is one the game can play (frames in order, every
// input before the end, numbers finite) and writes back to a text that reads the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "play/InputLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    play::InputLog log;
    try {
        log = play::ReadInputLog(in);
    } catch (const play::InputLogError&) {
        return 0;
    }
    if (log.width <= 0 || log.height <= 0 || (log.speed && !std::isfinite(*log.speed)))
        std::abort();
    long frame = 0;
    for (const play::InputEvent& event : log.events) {
        if (event.frame < frame || event.frame > log.endFrame || !std::isfinite(event.x) ||
            !std::isfinite(event.y))
            std::abort();
        frame = event.frame;
    }
    std::ostringstream written;
    play::WriteInputLog(written, log);
    std::istringstream again(written.str());
    try {
        if (!(play::ReadInputLog(again) == log))
            std::abort();
    } catch (const play::InputLogError&) {
        std::abort();
    }
    return 0;
}
