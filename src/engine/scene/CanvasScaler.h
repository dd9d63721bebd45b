#pragma once

#include "engine/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ScaleMode {
    CONSTANT_PIXEL_SIZE = 0,
    SCALE_WITH_SCREEN_SIZE = 1,
    CONSTANT_PHYSICAL_SIZE = 2
};
enum class ScreenMatchMode { MATCH_WIDTH_OR_HEIGHT = 0, EXPAND = 1, SHRINK = 2 };

/// Sets how many screen pixels one canvas unit takes, so the layout keeps its proportions on any
/// screen. With SCALE_WITH_SCREEN_SIZE a canvas is laid out for the reference resolution and
/// scaled to the screen: matching the width (match 0) keeps the reference width exactly and lets
/// the height follow the screen's aspect; match 1 does the same for the height; values between
/// blend the two in log space. EXPAND fits the whole reference into the screen, SHRINK fills the
/// screen with it.
class CanvasScaler : public Component {
public:
    static constexpr Vector2 DEFAULT_REFERENCE_RESOLUTION{1080, 1920};

    ScaleMode UiScaleMode() const { return mScaleMode; }
    void SetUiScaleMode(ScaleMode mode);
    Vector2 ReferenceResolution() const { return mReference; }
    /// A component of zero or less is refused (kept as it was).
    void SetReferenceResolution(Vector2 resolution);
    ScreenMatchMode GetScreenMatchMode() const { return mMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    float MatchWidthOrHeight() const { return mMatch; }
    void SetMatchWidthOrHeight(float match);
    /// The factor of CONSTANT_PIXEL_SIZE.
    float ScaleFactor() const { return mScaleFactor; }
    void SetScaleFactor(float factor);
    /// CONSTANT_PHYSICAL_SIZE: the dpi sprites are authored for, and the one assumed when the
    /// screen reports none.
    float DefaultSpriteDpi() const { return mSpriteDpi; }
    void SetDefaultSpriteDpi(float dpi);
    float FallbackScreenDpi() const { return mFallbackDpi; }
    void SetFallbackScreenDpi(float dpi);

    /// Screen pixels per canvas unit for a screen (or camera viewport) of that size and density.
    float ComputeScaleFactor(Vector2 screenSize, float dpi) const;

protected:
    void OnEnable() override { RefreshCanvas(); }
    void OnDisable() override { RefreshCanvas(); }

private:
    /// Lays the canvas on this object out again after a change.
    void RefreshCanvas();

    ScaleMode mScaleMode = ScaleMode::SCALE_WITH_SCREEN_SIZE;
    Vector2 mReference = DEFAULT_REFERENCE_RESOLUTION;
    ScreenMatchMode mMatchMode = ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT;
    float mMatch = 0.0f;
    float mScaleFactor = 1.0f;
    float mSpriteDpi = 96.0f;
    float mFallbackDpi = 96.0f;
};

} // namespace engine
