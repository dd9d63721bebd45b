#pragma once

namespace engine {

/// Easing curves: how a tween's progress (0..1 in time) maps to progress in value. Every curve
/// maps 0 to 0 and 1 to 1; back and elastic overshoot in between, bounce stays inside.
enum class Ease {
    LINEAR = 0,
    IN_SINE,
    OUT_SINE,
    IN_OUT_SINE,
    IN_QUAD,
    OUT_QUAD,
    IN_OUT_QUAD,
    IN_CUBIC,
    OUT_CUBIC,
    IN_OUT_CUBIC,
    IN_QUART,
    OUT_QUART,
    IN_OUT_QUART,
    IN_EXPO,
    OUT_EXPO,
    IN_OUT_EXPO,
    IN_CIRC,
    OUT_CIRC,
    IN_OUT_CIRC,
    IN_BACK,
    OUT_BACK,
    IN_OUT_BACK,
    IN_BOUNCE,
    OUT_BOUNCE,
    IN_OUT_BOUNCE,
    IN_ELASTIC,
    OUT_ELASTIC,
    IN_OUT_ELASTIC,
    MAX_EASE
};

/// The eased progress for time progress t; t is clamped to 0..1.
float Evaluate(Ease ease, float t);

/// Short name of a curve ("InOutQuad"), for logs and tools.
const char* EaseName(Ease ease);

} // namespace engine
