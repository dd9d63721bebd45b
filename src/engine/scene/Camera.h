#pragma once

#include "engine/Math.h"
#include "engine/Screen.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace engine {

/// A view of the world from its object's position, looking along the object's forward (+z)
/// axis, onto a viewport rectangle of the screen.
///
/// Coordinates: screen points are pixels with the origin at the bottom-left of the screen; viewport
/// points are 0..1 of the camera's viewport rectangle, also from its bottom-left; in both, z is the
/// distance in front of the camera in world units.
class Camera : public Component {
public:
    /// The main camera of the active scene (Scene::MainCamera); nullptr when there is none.
    static Camera* Main();

    bool Orthographic() const { return mOrthographic; }
    void SetOrthographic(bool orthographic) { mOrthographic = orthographic; }
    /// Half the height of the view in world units (orthographic).
    float OrthographicSize() const { return mOrthographicSize; }
    void SetOrthographicSize(float size) { mOrthographicSize = size; }
    /// Vertical field of view in degrees (perspective).
    float FieldOfView() const { return mFieldOfView; }
    void SetFieldOfView(float degrees) { mFieldOfView = degrees; }
    float NearClipPlane() const { return mNear; }
    void SetNearClipPlane(float z) { mNear = z; }
    float FarClipPlane() const { return mFar; }
    void SetFarClipPlane(float z) { mFar = z; }

    /// The viewport in 0..1 of the screen, from the bottom-left corner.
    Rect ViewportRect() const { return mViewport; }
    void SetViewportRect(Rect viewport) { mViewport = viewport; }
    /// The viewport in screen pixels.
    Rect PixelRect() const;
    float PixelWidth() const { return PixelRect().width; }
    float PixelHeight() const { return PixelRect().height; }
    /// Width over height of the viewport in pixels.
    float Aspect() const;

    Color BackgroundColor() const { return mBackground; }
    void SetBackgroundColor(Color c) { mBackground = c; }
    /// Layers this camera draws (bit n for layer n).
    int CullingMask() const { return mCullingMask; }
    void SetCullingMask(int mask) { mCullingMask = mask; }
    /// Cameras draw in increasing depth.
    float Depth() const { return mDepth; }
    void SetDepth(float depth) { mDepth = depth; }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    /// World space to the camera's own space (x right, y up, z forward), scale ignored.
    Matrix4x4 WorldToCameraMatrix() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool mOrthographic = true;
    float mOrthographicSize = 5.0f;
    float mFieldOfView = 60.0f;
    float mNear = 0.3f;
    float mFar = 1000.0f;
    Rect mViewport{0, 0, 1, 1};
    Color mBackground = Color::FromBytes(0x19, 0x19, 0x30);
    int mCullingMask = Layers::ALL_MASK;
    float mDepth = 0;
};

} // namespace engine
