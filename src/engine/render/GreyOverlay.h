#pragma once

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

/// A backdrop that greys what is behind it except inside given rectangles (a tutorial points at
/// a few spots this way). It covers its object's rect on screen, or the whole screen when the
/// object has no rect transform; holes are fractions of that area: (x, y) of the lower-left
/// corner and the size. It draws in its object's place in the draw order.
class GreyOverlay : public Component, public Drawable {
public:
    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }

    /// Grey everything, holes or not.
    bool FullScreen() const { return mFullScreen; }
    void SetFullScreen(bool fullScreen) { mFullScreen = fullScreen; }

    const std::vector<Rect>& Holes() const { return mHoles; }
    void SetHoles(std::vector<Rect> holes) { mHoles = std::move(holes); }
    /// Only the first `count` holes are cut; the default (-1) cuts all. A count past the end
    /// cuts those there are.
    int HoleCount() const { return mHoleCount; }
    void SetHoleCount(int count) { mHoleCount = count; }
    /// The holes that are cut now.
    std::vector<Rect> ActiveHoles() const;

    void Draw(DrawList& list) override;

private:
    Color mColor{0, 0, 0, 0.6f};
    bool mFullScreen = false;
    std::vector<Rect> mHoles;
    int mHoleCount = -1;
};

} // namespace engine
