#pragma once

#include "engine/Lifetime.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

/// Makes one rectangle follow another's size, easing towards it at the end of every frame.
class SmoothResizeUtil : public engine::Component {
public:
    engine::RectTransform* target = nullptr;
    engine::RectTransform* objectToResize = nullptr;
    bool matchWidth = true;
    bool matchHeight = true;
    float smooth = 0.5f;
    float maxSmooth = 100.0f;
    float targetWidth = 0.0f;
    float targetHeight = 0.0f;

    /// One easing step towards the target's size.
    void ResizeStep();

protected:
    void Start() override;

private:
    engine::Routine Resize();
    /// Watches of the two rectangles' objects, taken again whenever a rectangle is replaced.
    bool Alive();

    engine::RectTransform* mWatchedTarget = nullptr;
    engine::RectTransform* mWatchedResize = nullptr;
    engine::LifetimeWatch mTargetWatch;
    engine::LifetimeWatch mResizeWatch;
};
