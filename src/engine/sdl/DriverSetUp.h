#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ORBIT_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBIT_LEAK_CHECKS 1
#endif
#endif
#ifdef ORBIT_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

/// The GL driver behind a window keeps allocations it never frees (some made lazily, on the first
/// frame drawn) and unloads its libraries before the leak checker looks, so they cannot be told
/// apart from ours by name. Leak checks pause while the driver sets itself up, and only then.
struct DriverSetUp {
#ifdef ORBIT_LEAK_CHECKS
    DriverSetUp() { __lsan_disable(); }
    ~DriverSetUp() { __lsan_enable(); }
#else
    DriverSetUp() = default;
#endif
    DriverSetUp(const DriverSetUp&) = delete;
    DriverSetUp& operator=(const DriverSetUp&) = delete;
};

} // namespace engine
