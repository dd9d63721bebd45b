#pragma once

#include "engine/Math.h"
#include "engine/Screen.h"

#include <array>

namespace engine {
class Canvas;
class RectTransform;
} // namespace engine

namespace OrbitUI {

/// Screen and rect-transform conversions shared by the layout and the hit tests.
class UIUtils {
public:
    /// The canvas the game's UI lives on. Until one is set (or once it is gone), the first root
    /// canvas of the active scene.
    static engine::Canvas* MainCanvas();
    static void SetMainCanvas(engine::Canvas* canvas);

    /// The pointer in the main canvas's space: pixels for an overlay, the canvas plane's world
    /// point for a camera or world-space canvas; (0, 0, 0) without a canvas.
    static engine::Vector3 GetMousePosition();
    /// A screen point (pixels, bottom-left origin) on the canvas's plane, in world space. An
    /// overlay canvas is already in pixels.
    static engine::Vector3 ScreenToCanvasWorld(const engine::Canvas& canvas,
                                               engine::Vector2 screen);

    /// The rect's lower-left corner and size in world units (size scaled by the lossy scale).
    static engine::Rect RectTransformToScreenSpace(const engine::RectTransform& rectTransform);
    /// Anchors at the parent's top-left corner, pivot at the lower-left corner, that corner at the
    /// world point `pos`, and the given size.
    static void SetPositionAndSize(engine::RectTransform& rectTrasnform, engine::Vector3 pos,
                                   float width, float height);
    static void SetRectTransformPivots(engine::RectTransform& rectTransform,
                                       engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                       engine::Vector2 pivot);
    /// Size along one axis, relative to the current anchors.
    static void SetWidth(engine::RectTransform& rectTransform, float width);
    static void SetHeight(engine::RectTransform& rectTransform, float height);
    /// Lower-left, upper-left, upper-right, lower-right.
    static std::array<engine::Vector3, 4> GetWorldCorners(const engine::RectTransform& rect);
};

} // namespace OrbitUI
