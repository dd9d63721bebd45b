/*
 * Maps time progress to value progress with one closed formula per curve. Evaluate clamps its
 * input, returns the two ends untouched and then picks the formula, with helpers for the bounce
 * and the power curves. The OUT curves are their IN curves turned round, 1 - in(1 - t), and the
 * IN_OUT curves join two half-size pieces at t = 0.5.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// Sets the overshoot: with this value IN_BACK dips to about -0.1 near t = 0.42.
constexpr float BACK = 1.70158f;
// Larger because IN_OUT_BACK halves its result; the dip then still reaches about -0.1.
constexpr float BACK_IN_OUT = BACK * 1.525f;

// Four parabolas of equal steepness that meet at 1. The first reaches 1 at t = 1/2.75, since n
// equals d squared; the others dip to 0.75, 0.9375 and 0.984375 at their middles. Changing n or d
// alone breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The second half mirrors the first: with power 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPower(float t, float power) {
    return t < 0.5f ? std::pow(2.0f * t, power) / 2.0f
                    : 1.0f - std::pow(-2.0f * t + 2.0f, power) / 2.0f;
}

} // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The ends are exact for every curve, whatever rounding the formulas do in between.
    if (t == 0.0f || t == 1.0f)
        return t;
    switch (ease) {
    case Ease::LINEAR:
    // The end marker is no curve and behaves as linear.
    case Ease::MAX_EASE:
        return t;
    case Ease::IN_SINE:
        return 1.0f - std::cos(t * PI / 2.0f);
    case Ease::OUT_SINE:
        return std::sin(t * PI / 2.0f);
    case Ease::IN_OUT_SINE:
        return -(std::cos(PI * t) - 1.0f) / 2.0f;
    case Ease::IN_QUAD:
        return t * t;
    case Ease::OUT_QUAD:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::IN_OUT_QUAD:
        return InOutPower(t, 2.0f);
    case Ease::IN_CUBIC:
        return t * t * t;
    case Ease::OUT_CUBIC:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::IN_OUT_CUBIC:
        return InOutPower(t, 3.0f);
    case Ease::IN_QUART:
        return t * t * t * t;
    case Ease::OUT_QUART:
        return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::IN_OUT_QUART:
        return InOutPower(t, 4.0f);
    case Ease::IN_EXPO:
        // At t = 0 this would give 2^-10, about 0.001, which is why the ends return early.
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OUT_EXPO:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::IN_OUT_EXPO:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::IN_CIRC:
        // The clamp on t keeps the value under the root from going negative, here and in the other
        // circle curves.
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OUT_CIRC:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::IN_OUT_CIRC:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::IN_BACK:
        return (BACK + 1.0f) * t * t * t - BACK * t * t;
    case Ease::OUT_BACK: {
        // u runs from -1 to 0, which turns IN_BACK round: the curve rises to about 1.1 before it
        // settles at 1.
        const float u = t - 1.0f;
        return 1.0f + (BACK + 1.0f) * u * u * u + BACK * u * u;
    }
    case Ease::IN_OUT_BACK: {
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return u * u * ((BACK_IN_OUT + 1.0f) * u - BACK_IN_OUT) / 2.0f;
        }
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((BACK_IN_OUT + 1.0f) * u + BACK_IN_OUT) + 2.0f) / 2.0f;
    }
    case Ease::IN_BOUNCE:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OUT_BOUNCE:
        return OutBounce(t);
    case Ease::IN_OUT_BOUNCE:
        // The bounce runs backwards in the first half and forwards in the second; at t = 0.5 the
        // result is (1 + 0) / 2 = 0.5.
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    case Ease::IN_ELASTIC: {
        // One swing lasts 0.3 of the duration, as t * 10 has to grow by 3 for a full turn.
        constexpr float c = 2.0f * PI / 3.0f;
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c);
    }
    case Ease::OUT_ELASTIC: {
        constexpr float c = 2.0f * PI / 3.0f;
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
    }
    case Ease::IN_OUT_ELASTIC: {
        // Here a swing lasts 4.5 / 20 = 0.225. At t = 0.5 the sine is -1, so both halves give 0.5
        // and join without a jump.
        constexpr float c = 2.0f * PI / 4.5f;
        return t < 0.5f
                   ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) /
                         2.0f
                   : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c)) /
                             2.0f +
                         1.0f;
    }
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

const char* EaseName(Ease ease) {
    static constexpr const char* NAMES[] = {
        "Linear",      "InSine",    "OutSine",    "InOutSine",   "InQuad",   "OutQuad",
        "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",  "OutQuart",
        "InOutQuart",  "InExpo",    "OutExpo",    "InOutExpo",   "InCirc",   "OutCirc",
        "InOutCirc",   "InBack",    "OutBack",    "InOutBack",   "InBounce", "OutBounce",
        "InOutBounce", "InElastic", "OutElastic", "InOutElastic"};
    // Checks the count but not the order: a new curve needs its name at the same position as in
    // the enum.
    static_assert(sizeof(NAMES) / sizeof(NAMES[0]) == static_cast<int>(Ease::MAX_EASE));
    const int i = static_cast<int>(ease);
    return i >= 0 && i < static_cast<int>(Ease::MAX_EASE) ? NAMES[i] : "?";
}

} // namespace engine
