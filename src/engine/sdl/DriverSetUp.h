#pragma once

#include "engine/Sanitizer.h"

#if ORBIT_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

/// The GL driver behind a window keeps allocations it never frees (some made lazily, on the first
/// frame drawn) and unloads its libraries before the leak checker looks, so they cannot be told
/// apart from ours by name. Leak checks pause while the driver sets itself up, and only then.
struct DriverSetUp {
#if ORBIT_ADDRESS_SANITIZER
    DriverSetUp() {
        __lsan_disable();
    }
    ~DriverSetUp() {
        __lsan_enable();
    }
#else
    DriverSetUp() = default;
#endif
    DriverSetUp(const DriverSetUp&) = delete;
    DriverSetUp& operator=(const DriverSetUp&) = delete;
};

} // namespace engine
