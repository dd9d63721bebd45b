#pragma once

#include <cmath>
#include <cstdint>

/// Truncates a board coordinate given as a float towards zero. Values that are not numbers or lie
/// far off the board become -1, which no cell has: converting them directly would be undefined.
inline int32_t TruncateBoardCoordinate(float value) {
    if (!std::isfinite(value) || value <= -1.0e6f || value >= 1.0e6f) {
        return -1;
    }
    return static_cast<int32_t>(value);
}
