#pragma once

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace engine {

/// Clips everything its object's children draw to the object's rect (its bounding box on screen
/// when rotated). Graphics on the object itself draw unclipped, so a frame image beside the mask
/// stays whole. Masks nest by intersection. It clips only inside a canvas, where children draw
/// after their parent; world sprites are sorted apart from their parents and are never clipped.
class RectMask : public Component, public Drawable {
public:
    void Draw(DrawList& list) override;
    void DrawAfterChildren(DrawList& list) override;

private:
    bool mPushed = false;
};

} // namespace engine
