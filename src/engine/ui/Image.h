#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIGeometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ImageType { SIMPLE = 0, FILLED = 1, MAX_IMAGE_TYPE = 2 };

/// A sprite drawn into its rect transform, tinted by its colour. Without a sprite it draws a
/// plain rectangle of its colour. A filled image shows only a part of itself (a radial sweep
/// for timers and wheel slices, or a bar).
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> GetSprite() const { return mSprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { mSprite = std::move(sprite); }
    /// From the main sprite registry; an unknown name clears the sprite and returns false.
    bool SetSprite(std::string_view name);
    /// The sprite's name, "" without one.
    std::string SpriteName() const { return mSprite ? mSprite->name : std::string(); }

    /// Keep the sprite's aspect: it is drawn as large as fits inside the rect.
    bool PreserveAspect() const { return mPreserveAspect; }
    void SetPreserveAspect(bool preserve) { mPreserveAspect = preserve; }

    ImageType Type() const { return mType; }
    void SetType(ImageType type) { mType = type; }
    FillMethod GetFillMethod() const { return mFillMethod; }
    void SetFillMethod(FillMethod method) { mFillMethod = method; }
    FillOrigin GetFillOrigin() const { return mFillOrigin; }
    void SetFillOrigin(FillOrigin origin) { mFillOrigin = origin; }
    bool FillClockwise() const { return mFillClockwise; }
    void SetFillClockwise(bool clockwise) { mFillClockwise = clockwise; }
    /// 0..1 (clamped): how much of a filled image shows.
    float FillAmount() const { return mFillAmount; }
    void SetFillAmount(float amount);

    /// Sizes the rect to the sprite's pixel size.
    void SetNativeSize();

    /// The part of the rect the sprite covers, in the rect's local units (after aspect keeping).
    Rect DrawnRect() const;
    /// The shape drawn as a triangle fan in the rect's local units (centre first); empty when
    /// nothing shows. A simple image gives its drawn rectangle.
    std::vector<Vector2> DrawnFan() const;

protected:
    void DrawGraphic(DrawList& list, Color color) override;

private:
    Rect DrawnRect(Rect local, Vector2 pivot) const {
        return mPreserveAspect ? AspectKept(local, pivot) : local;
    }
    Rect AspectKept(Rect local, Vector2 pivot) const;
    std::vector<Vector2> DrawnFan(Rect drawn) const;

    std::shared_ptr<Sprite> mSprite;
    bool mPreserveAspect = false;
    ImageType mType = ImageType::SIMPLE;
    FillMethod mFillMethod = FillMethod::RADIAL_360;
    FillOrigin mFillOrigin = FillOrigin::BOTTOM;
    bool mFillClockwise = true;
    float mFillAmount = 1.0f;
};

} // namespace engine
