/*
 * Maps points between world, viewport and screen pixels, for orthographic and perspective views
 * alike. World points go through the inverse of the object's position and rotation and are then
 * divided by the view's extents at their depth; the way back multiplies by the same extents.
 * Screen conversions go through PixelRect, so they follow the current screen size. Enabling and
 * disabling keep the scene's camera list in step.
 */
#include "engine/scene/Camera.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Camera* Camera::Main() {
    Scene* scene = Scene::Active();
    return scene ? scene->MainCamera() : nullptr;
}

Rect Camera::PixelRect() const {
    // The edges are clamped rather than the size, so a viewport hanging off the screen is cut: x
    // -0.25 with width 0.5 leaves 0 to 0.25.
    float x0 = Mathf::Clamp01(mViewport.x);
    float y0 = Mathf::Clamp01(mViewport.y);
    float x1 = Mathf::Clamp01(mViewport.x + mViewport.width);
    float y1 = Mathf::Clamp01(mViewport.y + mViewport.height);
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

namespace {

// Half the height of the view at distance z in front of the camera.
float HalfHeight(bool orthographic, float orthographicSize, float fieldOfView, float z) {
    if (orthographic) {
        return orthographicSize;
    }
    // At 60 degrees and z = 10 this is tan(30°) * 10, about 5.77. Behind the camera z is negative
    // and so is the result.
    return std::tan(fieldOfView * 0.5f * Mathf::DEG2RAD) * z;
}

} // namespace

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 c = WorldToCameraMatrix().MultiplyPoint3x4(world);
    float halfH = HalfHeight(mOrthographic, mOrthographicSize, mFieldOfView, c.z);
    float halfW = halfH * Aspect();
    if (std::fabs(halfH) < Mathf::EPSILON || std::fabs(halfW) < Mathf::EPSILON) {
        // on the camera's own plane (or an empty view): everything maps to the centre
        return {0.5f, 0.5f, c.z};
    }
    return {c.x / (2.0f * halfW) + 0.5f, c.y / (2.0f * halfH) + 0.5f, c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float halfH = HalfHeight(mOrthographic, mOrthographicSize, mFieldOfView, viewport.z);
    float halfW = halfH * Aspect();
    // Viewport 0.5 is the view's centre, so x = 1 with a half width of 8 gives 8 units to the
    // right.
    Vector3 c{(viewport.x - 0.5f) * 2.0f * halfW, (viewport.y - 0.5f) * 2.0f * halfH, viewport.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * c;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect r = PixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

void Camera::OnEnable() {
    GetScene().mCameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(GetScene().mCameras, this);
}

} // namespace engine
