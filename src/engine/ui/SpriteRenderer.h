#pragma once

#include "engine/Math.h"
#include "engine/render/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

#include <array>
#include <memory>
#include <string_view>

namespace engine {

/// A sprite in the world, sized by its pixels per unit around its pivot and placed by the
/// object's transform. Sprites draw in increasing sorting order, ties in hierarchy order.
class SpriteRenderer : public Component, public Drawable {
public:
    std::shared_ptr<Sprite> GetSprite() const { return mSprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { mSprite = std::move(sprite); }
    /// From the main sprite registry; an unknown name clears the sprite and returns false.
    bool SetSprite(std::string_view name);

    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }
    int SortingOrder() const override { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }
    bool FlipX() const { return mFlipX; }
    void SetFlipX(bool flip) { mFlipX = flip; }
    bool FlipY() const { return mFlipY; }
    void SetFlipY(bool flip) { mFlipY = flip; }

    /// The sprite's corners in world space (lower-left, upper-left, upper-right, lower-right);
    /// all at the object's position without a sprite.
    std::array<Vector3, 4> WorldCorners() const;

    void Draw(DrawList& list) override;
    /// Draws it now even when it is switched off: for a view that draws this sprite in a pass of
    /// its own (on another canvas) while the sprite's own place draws nothing.
    void DrawSprite(DrawList& list) const;

private:
    std::shared_ptr<Sprite> mSprite;
    Color mColor = Color::White();
    int mSortingOrder = 0;
    bool mFlipX = false;
    bool mFlipY = false;
};

} // namespace engine
