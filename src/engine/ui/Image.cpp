/*
 * Turns an image's sprite, type and fill settings into geometry for a draw list. Drawing starts
 * from the rect, fits it to the sprite's aspect when asked, then pushes either a single quad or a
 * triangle fan. Shapes stay in the rect's local units until the last step maps them to world
 * corners, so the public shape queries and the drawing share the same helpers.
 */
#include "engine/ui/Image.h"

#include "engine/scene/RectTransform.h"

namespace engine {

bool Image::SetSprite(std::string_view name) {
    mSprite = SpriteRegistry::Main().Find(name);
    return mSprite != nullptr;
}

void Image::SetFillAmount(float amount) {
    mFillAmount = Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    RectTransform* rect = GetRectTransform();
    if (rect && mSprite) {
        rect->SetSizeWithCurrentAnchors(RectAxis::HORIZONTAL, static_cast<float>(mSprite->width));
        rect->SetSizeWithCurrentAnchors(RectAxis::VERTICAL, static_cast<float>(mSprite->height));
    }
}

Rect Image::DrawnRect() const {
    const RectTransform* rect = GetRectTransform();
    return rect ? DrawnRect(rect->GetRect(), rect->Pivot()) : Rect{};
}

Rect Image::AspectKept(Rect local, Vector2 pivot) const {
    // A sprite with a zero side has no usable aspect, so the rect passes through unchanged.
    if (mSprite && mSprite->width > 0 && mSprite->height > 0) {
        local = ui_geometry::PreserveAspect(local, mSprite->Aspect(), pivot);
    }
    return local;
}

std::vector<Vector2> Image::DrawnFan() const {
    return DrawnFan(DrawnRect());
}

std::vector<Vector2> Image::DrawnFan(Rect r) const {
    std::vector<Vector2> fan =
        mType == ImageType::FILLED
            ? ui_geometry::FillFan(mFillMethod, mFillOrigin, mFillClockwise, mFillAmount)
            : ui_geometry::FillFan(FillMethod::HORIZONTAL, FillOrigin::LEFT, true, 1.0f);
    // The fan arrives in unit-square coordinates: with r at (10, 20) sized 100 by 50, the point
    // (0.5, 0.5) becomes (60, 45).
    for (Vector2& p : fan) {
        p = {r.x + p.x * r.width, r.y + p.y * r.height};
    }
    return fan;
}

void Image::DrawGraphic(DrawList& list, Color color) {
    const RectTransform* rect = GetRectTransform();
    if (!rect || color.a <= 0) {
        return;
    }
    const Rect full = rect->GetRect();
    const Rect drawn = DrawnRect(full, rect->Pivot());
    // The full sizes are divisors in toWorld and the drawn sizes in the texture coordinates below,
    // so zero must not get past here.
    if (full.width == 0 || full.height == 0 || drawn.width <= 0 || drawn.height <= 0) {
        return;
    }
    const std::array<Vector3, 4> corners = rect->WorldCorners();
    // Local rect units to the unit square of the full rect, then onto its world corners.
    auto toWorld = [&](Vector2 local) {
        return ui_geometry::MapToCorners(
            corners, {(local.x - full.x) / full.width, (local.y - full.y) / full.height});
    };
    const UvRect uv = mSprite ? mSprite->Uv() : UvRect{};
    // Borrowed, not copied: a copy costs two atomic counts per image per frame.
    static const std::shared_ptr<Texture> NO_TEXTURE;
    const std::shared_ptr<Texture>& texture = mSprite ? mSprite->texture : NO_TEXTURE;

    if (mType == ImageType::SIMPLE || mFillAmount >= 1) {
        const QuadCorners quad = {
            DrawPoint(toWorld({drawn.x, drawn.y})),
            DrawPoint(toWorld({drawn.x, drawn.y + drawn.height})),
            DrawPoint(toWorld({drawn.x + drawn.width, drawn.y + drawn.height})),
            DrawPoint(toWorld({drawn.x + drawn.width, drawn.y}))};
        list.PushQuad(texture, quad, uv, color);
        return;
    }

    const std::vector<Vector2> fan = DrawnFan(drawn);
    // Fewer than three points make no triangle, and the unsigned size() - 2 below would wrap.
    if (fan.size() < 3) {
        return;
    }
    std::vector<DrawVertex> vertices;
    vertices.reserve(fan.size());
    for (const Vector2& p : fan) {
        const Vector3 w = toWorld(p);
        // Texture coordinates follow the point's place in the drawn rect (v runs downward).
        const float fx = (p.x - drawn.x) / drawn.width;
        const float fy = (p.y - drawn.y) / drawn.height;
        vertices.push_back({w.x, w.y, 255, 255, 255, 255, uv.u0 + (uv.u1 - uv.u0) * fx,
                            uv.v1 + (uv.v0 - uv.v1) * fy});
    }
    std::vector<int> indices;
    indices.reserve((fan.size() - 2) * 3);
    // Each triangle shares point 0: five points give (0,1,2), (0,2,3) and (0,3,4), the nine
    // indices reserved above.
    for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    list.PushTriangles(texture, vertices, indices, color);
}

} // namespace engine
