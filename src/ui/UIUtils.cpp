/*
 * Converts between screen points, canvas space and rect transforms, and keeps track of the main
 * canvas. The chosen canvas is a bare pointer paired with a lifetime watch, and the two are set
 * together and checked together. Pointer queries start from that canvas and, unless it is an
 * overlay, go on to project the point onto its plane.
 */
#include "ui/UIUtils.h"

#include "engine/Lifetime.h"
#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"

namespace OrbitUI {

namespace {

// Not owned. It may outlive the canvas it points to, so it must not be used before the watch
// confirms that the canvas is alive.
engine::Canvas* sMainCanvas = nullptr;
engine::LifetimeWatch sMainCanvasWatch;

} // namespace

engine::Canvas* UIUtils::MainCanvas() {
    if (sMainCanvas && sMainCanvasWatch.Alive()) {
        return sMainCanvas;
    }
    if (engine::Scene* scene = engine::Scene::Active()) {
        // The canvas found here is not stored, so the search is repeated on each call and follows
        // a change of the active scene.
        for (engine::Canvas* canvas : scene->Canvases()) {
            if (canvas->IsRootCanvas()) {
                return canvas;
            }
        }
    }
    return nullptr;
}

void UIUtils::SetMainCanvas(engine::Canvas* canvas) {
    sMainCanvas = canvas;
    // Clearing the canvas also resets the watch, so none is left over from the previous one.
    sMainCanvasWatch = canvas ? canvas->Watch() : engine::LifetimeWatch();
}

engine::Vector3 UIUtils::ScreenToCanvasWorld(const engine::Canvas& canvas, engine::Vector2 screen) {
    const engine::Vector3 canvasPosition = canvas.GetTransform().Position();
    engine::Camera* camera = canvas.RenderCamera();
    if (!camera) {
        return {screen.x, screen.y, canvasPosition.z};
    }
    // The canvas plane's distance in front of the camera, so the point lands on the canvas even
    // when the camera does not sit at z = 0.
    const engine::Transform& eye = camera->GetTransform();
    // Projecting onto the view direction gives depth rather than straight-line distance: an eye at
    // z = -10 looking along +z at a canvas at z = 5 gives 15.
    const float depth = engine::Vector3::Dot(canvasPosition - eye.Position(), eye.Forward());
    return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
}

engine::Vector3 UIUtils::GetMousePosition() {
    engine::Canvas* canvas = MainCanvas();
    if (!canvas) {
        return engine::Vector3::Zero();
    }
    const engine::Vector2 pointer = engine::Input::MousePosition();
    switch (canvas->RootCanvas()->GetRenderMode()) {
    case engine::RenderMode::SCREEN_SPACE_OVERLAY:
        return {pointer.x, pointer.y, 0};
    case engine::RenderMode::SCREEN_SPACE_CAMERA:
    case engine::RenderMode::WORLD_SPACE:
        return ScreenToCanvasWorld(*canvas, pointer);
    }
    return engine::Vector3::Zero();
}

engine::Rect UIUtils::RectTransformToScreenSpace(const engine::RectTransform& rectTransform) {
    const engine::Vector2 rectSize = rectTransform.Size();
    const engine::Vector3 scale = rectTransform.LossyScale();
    const engine::Vector2 size{rectSize.x * scale.x, rectSize.y * scale.y};
    const engine::Vector3 position = rectTransform.Position();
    const engine::Vector2 pivot = rectTransform.Pivot();
    // y grows upward here, like x: the pivot's own fraction lies below it.
    return {position.x - size.x * pivot.x, position.y - size.y * pivot.y, size.x, size.y};
}

void UIUtils::SetPositionAndSize(engine::RectTransform& rectTrasnform, engine::Vector3 pos,
                                 float width, float height) {
    // The pivot has to be in the lower-left corner before the position is set, since the position
    // is that of the pivot. The sizes set afterwards then extend right and up from that corner.
    SetRectTransformPivots(rectTrasnform, {0, 1}, {0, 1}, {0, 0});
    rectTrasnform.SetPosition(pos);
    SetWidth(rectTrasnform, width);
    SetHeight(rectTrasnform, height);
}

void UIUtils::SetRectTransformPivots(engine::RectTransform& rectTransform,
                                     engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                     engine::Vector2 pivot) {
    rectTransform.SetAnchors(anchorMin, anchorMax);
    rectTransform.SetPivot(pivot);
}

void UIUtils::SetWidth(engine::RectTransform& rectTransform, float width) {
    rectTransform.SetSizeWithCurrentAnchors(engine::RectAxis::HORIZONTAL, width);
}

void UIUtils::SetHeight(engine::RectTransform& rectTransform, float height) {
    rectTransform.SetSizeWithCurrentAnchors(engine::RectAxis::VERTICAL, height);
}

std::array<engine::Vector3, 4> UIUtils::GetWorldCorners(const engine::RectTransform& rect) {
    return rect.WorldCorners();
}

} // namespace OrbitUI
