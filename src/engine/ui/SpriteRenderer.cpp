/*
 * Turns a sprite and its object's transform into one textured quad: Draw adds the
 * active-and-enabled test, and DrawSprite does the work for callers that must go round that test.
 */
#include "engine/ui/SpriteRenderer.h"

#include "engine/scene/Transform.h"

#include <utility>

namespace engine {

bool SpriteRenderer::SetSprite(std::string_view name) {
    mSprite = SpriteRegistry::Main().Find(name);
    return mSprite != nullptr;
}

std::array<Vector3, 4> SpriteRenderer::WorldCorners() const {
    const Transform& t = GetTransform();
    if (!mSprite) {
        const Vector3 p = t.Position();
        return {p, p, p, p};
    }
    const float w = mSprite->WorldWidth();
    const float h = mSprite->WorldHeight();
    // The pivot is a fraction of the sprite's size that lands on the local origin: width 2 with
    // pivotX 0.5 spans -1 to 1.
    const float x0 = -mSprite->pivotX * w;
    const float y0 = -mSprite->pivotY * h;
    const Matrix4x4 m = t.LocalToWorldMatrix();
    return {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x0, y0 + h, 0}),
            m.MultiplyPoint3x4({x0 + w, y0 + h, 0}), m.MultiplyPoint3x4({x0 + w, y0, 0})};
}

void SpriteRenderer::Draw(DrawList& list) {
    if (IsActiveAndEnabled()) {
        DrawSprite(list);
    }
}

void SpriteRenderer::DrawSprite(DrawList& list) const {
    if (!mSprite || mColor.a <= 0) {
        return;
    }
    UvRect uv = mSprite->Uv();
    if (mFlipX) {
        // Only texture coordinates are swapped, so a flip leaves the quad in place even with an
        // off-centre pivot.
        std::swap(uv.u0, uv.u1);
    }
    if (mFlipY) {
        std::swap(uv.v0, uv.v1);
    }
    list.PushQuad(mSprite->texture, ToCorners(WorldCorners()), uv, mColor);
}

} // namespace engine
