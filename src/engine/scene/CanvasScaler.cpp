/*
 * Works out how many screen pixels one canvas unit takes and has the canvas on the same object
 * laid out again when a setting changes. Setters check or clamp their input, store it and call
 * RefreshCanvas; the canvas then calls back into ComputeScaleFactor with its pixel size and the
 * screen's dpi.
 */
#include "engine/scene/CanvasScaler.h"

#include "engine/DebugLog.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    // ComputeScaleFactor divides by both components.
    if (resolution.x <= 0 || resolution.y <= 0) {
        DebugLog::LogWarning("canvas scaler: reference resolution must be positive");
        return;
    }
    mReference = resolution;
    RefreshCanvas();
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    mScaleMode = mode;
    RefreshCanvas();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    mMatchMode = mode;
    RefreshCanvas();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    mMatch = Mathf::Clamp01(match);
    RefreshCanvas();
}

void CanvasScaler::SetScaleFactor(float factor) {
    if (factor > 0) {
        mScaleFactor = factor;
        RefreshCanvas();
    }
}

void CanvasScaler::SetDefaultSpriteDpi(float dpi) {
    if (dpi > 0) {
        mSpriteDpi = dpi;
        RefreshCanvas();
    }
}

void CanvasScaler::SetFallbackScreenDpi(float dpi) {
    if (dpi > 0) {
        mFallbackDpi = dpi;
        RefreshCanvas();
    }
}

// OnEnable and OnDisable come here too. SetEnabled has already changed the flag by then, so
// Canvas::ScaleFactor ignores a scaler just switched off and uses 1.
void CanvasScaler::RefreshCanvas() {
    if (Canvas* canvas = GetObject().GetComponent<Canvas>()) {
        canvas->RefreshIfLive();
    }
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize, float dpi) const {
    switch (mScaleMode) {
    case ScaleMode::CONSTANT_PIXEL_SIZE:
        return mScaleFactor;
    case ScaleMode::CONSTANT_PHYSICAL_SIZE:
        // A 192 dpi screen with sprites made for 96 gives 2.
        return (dpi > 0 ? dpi : mFallbackDpi) / mSpriteDpi;
    case ScaleMode::SCALE_WITH_SCREEN_SIZE:
        break;
    }
    if (screenSize.x <= 0 || screenSize.y <= 0) {
        return 1.0f; // a minimised window: keep a usable layout
    }
    // A 1080x2400 screen against a 1080x1920 reference gives sx = 1 and sy = 1.25. EXPAND then
    // takes 1, for a canvas of 1080x2400 units; SHRINK takes 1.25, for 864x1920.
    float sx = screenSize.x / mReference.x;
    float sy = screenSize.y / mReference.y;
    switch (mMatchMode) {
    case ScreenMatchMode::EXPAND:
        return std::min(sx, sy);
    case ScreenMatchMode::SHRINK:
        return std::max(sx, sy);
    case ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT:
        break;
    }
    // blend in log space so that twice as wide and half as high cancel out at match 0.5
    float logW = std::log2(sx);
    float logH = std::log2(sy);
    // With sx = 2, sy = 0.5 and match 0.5 the logs 1 and -1 blend to 0, giving 1; a plain average
    // would give 1.25.
    return std::exp2(logW + (logH - logW) * mMatch);
}

} // namespace engine
