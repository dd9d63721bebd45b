/*
 * Keeps a screen-space root canvas's rect transform matched to the screen or a camera's viewport.
 * The setters for mode, camera and plane distance store their value and reach Refresh through
 * RefreshIfLive. Refresh sizes the rect to the pixel area divided by the scale factor, then scales
 * the transform up again to cover that area. ScaleFactor and RenderCamera ask the root canvas, so
 * a nested canvas shares its answers.
 */
#include "engine/scene/Canvas.h"

#include "engine/scene/Camera.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

Camera* Canvas::WorldCamera() const {
    // The watch, not the pointer, tells whether the camera still exists, so a destroyed camera
    // reads as null instead of a dangling pointer.
    return mCameraWatch.Alive() ? mCamera : nullptr;
}

void Canvas::SetWorldCamera(Camera* camera) {
    mCamera = camera;
    mCameraWatch = camera ? camera->Watch() : LifetimeWatch{};
    RefreshIfLive();
}

void Canvas::SetRenderMode(RenderMode mode) {
    mRenderMode = mode;
    RefreshIfLive();
}

void Canvas::SetPlaneDistance(float distance) {
    mPlaneDistance = distance;
    RefreshIfLive();
}

void Canvas::RefreshIfLive() {
    // A canvas that is off is left alone; OnEnable lays it out when it comes on.
    if (IsActiveAndEnabled()) {
        Refresh();
    }
}

bool Canvas::IsRootCanvas() const {
    SceneObject* parent = GetObject().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // The walk goes on to the top of the hierarchy after a hit, so the last canvas found is the
    // top-most.
    for (SceneObject* o = GetObject().Parent(); o; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            root = c;
        }
    }
    return root;
}

Rect Canvas::PixelRect() const {
    if (mRenderMode == RenderMode::SCREEN_SPACE_CAMERA) {
        if (Camera* camera = WorldCamera()) {
            return camera->PixelRect();
        }
    }
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Canvas::ScaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    if (root->mRenderMode == RenderMode::WORLD_SPACE) {
        return 1.0f;
    }
    const CanvasScaler* scaler = root->Scaler();
    if (!scaler || !scaler->Enabled()) {
        return 1.0f;
    }
    Rect pixels = root->PixelRect();
    float factor = scaler->ComputeScaleFactor({pixels.width, pixels.height}, Screen::Dpi());
    // Refresh divides by this value, so a zero, negative, infinite or NaN factor becomes 1.
    return factor > 0 && std::isfinite(factor) ? factor : 1.0f;
}

const CanvasScaler* Canvas::Scaler() const {
    const SceneObject& object = GetObject();
    // The cached pointer is used only while the object's component version is unchanged.
    if (mScalerVersion != object.ComponentsVersion()) {
        mScaler = object.GetComponent<CanvasScaler>();
        mScalerVersion = object.ComponentsVersion();
    }
    return mScaler;
}

Camera* Canvas::RenderCamera() const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    switch (root->mRenderMode) {
    case RenderMode::SCREEN_SPACE_OVERLAY:
        return nullptr;
    case RenderMode::SCREEN_SPACE_CAMERA:
        return root->WorldCamera();
    case RenderMode::WORLD_SPACE:
        break;
    }
    Camera* camera = root->WorldCamera();
    return camera ? camera : Camera::Main();
}

void Canvas::Refresh() {
    if (mRenderMode == RenderMode::WORLD_SPACE || !IsRootCanvas()) {
        return;
    }
    RectTransform& rt = GetObject().MakeRectTransform();
    float scale = ScaleFactor();
    Rect pixels = PixelRect();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0.5f, 0.5f});
    // With a 2160x3840 screen and a scale of 2 the rect is 1080x1920 units, and the world scale
    // below brings it back to the full pixel size.
    rt.SetSizeDelta({pixels.width / scale, pixels.height / scale});

    Vector3 position{pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, 0};
    Quaternion rotation = Quaternion::Identity();
    float worldScale = scale; // overlay: one world unit is one pixel
    // A missing or destroyed camera leaves the overlay placement above in force.
    Camera* camera = mRenderMode == RenderMode::SCREEN_SPACE_CAMERA ? WorldCamera() : nullptr;
    if (camera) {
        position = camera->ViewportToWorldPoint({0.5f, 0.5f, mPlaneDistance});
        rotation = camera->GetTransform().Rotation();
        // Half the height the camera sees at the plane: fixed for an orthographic camera, growing
        // with distance for a perspective one. A 90 degree view at distance 100 gives tan(45) *
        // 100 = 100.
        float halfHeight =
            camera->Orthographic()
                ? camera->OrthographicSize()
                : std::tan(camera->FieldOfView() * 0.5f * Mathf::DEG2RAD) * mPlaneDistance;
        // 2 * halfHeight / pixels.height is world units per pixel: 200 / 1000 = 0.2, so at scale 2
        // one canvas unit spans 0.4 world units. A zero-height viewport would divide by zero.
        worldScale = pixels.height > 0 ? scale * 2.0f * halfHeight / pixels.height : 1.0f;
    }
    rt.SetRotation(rotation);
    Transform* parent = rt.Parent();
    Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    // Dividing by the parent's scale cancels it, so the canvas ends up at worldScale whatever it
    // hangs under; an axis the parent scales to zero is left undivided.
    auto divide = [](float v, float by) { return by != 0 ? v / by : v; };
    rt.SetLocalScale({divide(worldScale, parentScale.x), divide(worldScale, parentScale.y),
                      divide(1.0f, parentScale.z)});
    // Where a rect transform sits depends on its anchors and pivot, so the position comes after
    // them.
    rt.SetPosition(position);
}

Vector3 Canvas::WorldToScreenPoint(Vector3 world) const {
    if (Camera* camera = RenderCamera()) {
        return camera->WorldToScreenPoint(world);
    }
    return {world.x, world.y, 0};
}

void Canvas::Attached() {
    GetObject().MakeRectTransform();
}

void Canvas::OnEnable() {
    GetScene().mCanvases.push_back(this);
    Refresh();
}

void Canvas::OnDisable() {
    std::erase(GetScene().mCanvases, this);
}

} // namespace engine
