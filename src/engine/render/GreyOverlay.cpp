/*
 * Queues the backdrop as one draw-list command carrying the colour, the holes to cut and, when
 * there is a rect transform, its world corners.
 */
#include "engine/render/GreyOverlay.h"

#include "engine/scene/RectTransform.h"

#include <algorithm>

namespace engine {

std::vector<Rect> GreyOverlay::ActiveHoles() const {
    // With 3 holes stored, a count of 5 gives 3 and 0 gives none.
    const std::size_t count = mHoleCount < 0
                                  ? mHoles.size()
                                  : std::min(mHoles.size(), static_cast<std::size_t>(mHoleCount));
    return {mHoles.begin(), mHoles.begin() + static_cast<std::ptrdiff_t>(count)};
}

void GreyOverlay::Draw(DrawList& list) {
    const std::vector<Rect> holes = ActiveHoles();
    if (const RectTransform* rect = GetRectTransform()) {
        list.PushGreyOverlay(mColor, holes, mFullScreen, ToCorners(rect->WorldCorners()));
    } else {
        list.PushGreyOverlay(mColor, holes, mFullScreen);
    }
}

} // namespace engine
