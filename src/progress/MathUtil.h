#pragma once

#include <cmath>
#include <stdexcept>

/// Angle helpers of the prize wheel: remainders that stay positive for negative angles.
struct MathUtil {
    static constexpr float TWO_PI = 6.2831855f;
    static constexpr float HALF_PI = 1.5707964f;

    /// a - floor(a / b) * b: in [0, b) for a positive b, whatever the sign of a.
    static float PeriodicMod(float a, float b) { return a - std::floor(a / b) * b; }

    /// t folded into [min, max). Throws std::domain_error when min >= max.
    static float RepeatInterval(float min, float max, float t) {
        if (!(min < max)) {
            throw std::domain_error("Max must be greater than min, dumbass.");
        }
        return PeriodicMod(t - min, max - min) + min;
    }
};
