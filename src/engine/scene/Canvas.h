#pragma once

#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/Screen.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {

class Camera;
class CanvasScaler;

enum class RenderMode { SCREEN_SPACE_OVERLAY = 0, SCREEN_SPACE_CAMERA = 1, WORLD_SPACE = 2 };

/// The root of a UI tree. Its object gets a rect transform; a root canvas in a screen-space mode
/// drives that rect transform every frame (Scene::Update calls Refresh) so the tree fills the
/// screen, or the camera's viewport:
///  - SCREEN_SPACE_OVERLAY: world units are screen pixels (origin bottom-left), drawn over
///    everything without a camera;
///  - SCREEN_SPACE_CAMERA: the canvas stands PlaneDistance() in front of WorldCamera() and fills
///    its view (overlay behaviour when there is no camera);
///  - WORLD_SPACE: the rect transform is left as the game sets it.
/// A CanvasScaler on the same object sets the scale factor (canvas units per screen pixel).
class Canvas : public Component {
public:
    RenderMode GetRenderMode() const { return mRenderMode; }
    void SetRenderMode(RenderMode mode);
    /// The camera of SCREEN_SPACE_CAMERA (and the one events use in WORLD_SPACE); nullptr if
    /// unset or destroyed.
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return mPlaneDistance; }
    void SetPlaneDistance(float distance);
    /// Draw order among root canvases (and nested ones that override sorting): lower first.
    int SortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }
    bool OverrideSorting() const { return mOverrideSorting; }
    void SetOverrideSorting(bool v) { mOverrideSorting = v; }

    /// No canvas above it.
    bool IsRootCanvas() const;
    /// The top-most canvas above (or this one).
    Canvas* RootCanvas();
    /// Screen pixels per canvas unit: from the scaler of the root canvas, 1 without one.
    float ScaleFactor() const;
    /// The screen area the canvas covers in pixels: the screen, or its camera's viewport.
    Rect PixelRect() const;

    /// Lays out the canvas rect transform for the current screen (or camera). Does nothing for
    /// world-space and nested canvases. Runs every Scene::Update and whenever a setting of the
    /// canvas or its scaler changes.
    void Refresh();

    /// Maps a world point on this canvas to a screen point (pixels, bottom-left origin; z the
    /// distance from the camera, 0 for an overlay).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The camera that shows this canvas (nullptr for an overlay).
    Camera* RenderCamera() const;

protected:
    void Attached() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasScaler;
    void RefreshIfLive();
    /// The object's first canvas scaler, or null: looked up again only when its components
    /// change, since a frame asks on every refresh.
    const CanvasScaler* Scaler() const;

    RenderMode mRenderMode = RenderMode::SCREEN_SPACE_OVERLAY;
    Camera* mCamera = nullptr;
    LifetimeWatch mCameraWatch;
    float mPlaneDistance = 100.0f;
    int mSortingOrder = 0;
    bool mOverrideSorting = false;
    mutable const CanvasScaler* mScaler = nullptr;
    mutable uint64_t mScalerVersion = 0;
};

} // namespace engine
