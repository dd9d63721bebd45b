/*
 * Works out how a graphic appears on screen, for drawing and for hit tests. Raycast goes through
 * ScreenCorners, which projects the world corners with the canvas that DrawingCanvas picks, so a
 * hit follows what is drawn.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIGeometry.h"

#include <algorithm>

namespace engine {

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

Color Graphic::DrawColor() const {
    // Walks the ancestors' groups on each call; the overload taking a known alpha avoids that.
    return DrawColor(CanvasGroup::AlphaAt(GetObject()));
}

std::optional<std::array<Vector3, 4>> Graphic::WorldCorners() const {
    const RectTransform* rect = GetRectTransform();
    if (!rect) {
        return std::nullopt;
    }
    return rect->WorldCorners();
}

Canvas* Graphic::GetCanvas() const {
    return GetObject().GetComponentInParent<Canvas>(true);
}

Canvas* Graphic::DrawingCanvas() const {
    // The scene lists its enabled canvases; the top-most one above the object draws it.
    Canvas* top = nullptr;
    for (Canvas* canvas : GetScene().Canvases()) {
        if (!canvas->IsActiveAndEnabled() || !GetObject().IsChildOf(canvas->GetObject())) {
            continue;
        }
        // Keeps the outermost canvas in either list order. With A above B, finding B first lets A
        // replace it, and finding A first leaves B rejected.
        if (!top || top->GetObject().IsChildOf(canvas->GetObject())) {
            top = canvas;
        }
    }
    return top;
}

std::optional<std::array<Vector2, 4>> Graphic::ScreenCorners() const {
    auto world = WorldCorners();
    if (!world) {
        return std::nullopt;
    }
    const Canvas* canvas = DrawingCanvas();
    std::array<Vector2, 4> screen;
    for (int i = 0; i < 4; ++i) {
        // Outside any canvas world units are taken as pixels, as an overlay would show them.
        screen[i] = canvas ? canvas->WorldToScreenPoint((*world)[i]).XY() : (*world)[i].XY();
    }
    return screen;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    auto screen = ScreenCorners();
    // Without a rect transform there are no corners, so nothing is hit.
    return screen && ui_geometry::QuadContains(*screen, screenPoint);
}

void Graphic::Draw(DrawList& list) {
    if (IsActiveAndEnabled()) {
        DrawGraphic(list, DrawColor());
    }
}

} // namespace engine
