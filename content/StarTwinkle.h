#pragma once

#include "engine/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <vector>

namespace engine {
class Graphic;
}

namespace content {

/// The backdrop's stars, each fading from its own alpha to a dim one and back forever, on the
/// ambient clock (scaled by the tween manager's speed) as an endless yoyo fade tween would: after
/// its own delay, at its own pace, from the alpha it has when the delay ends. The whole sky is
/// one array walked once a frame, instead of a tween per star, so a frame touches a few lines of
/// it rather than a heap object per star. Put it on an object whose children the stars are: it
/// rests while that object is hidden.
class StarTwinkle : public engine::Component {
public:
    /// The alpha every star fades to, and the curve of each half of its loop.
    float dimAlpha = 0.15f;
    engine::Ease ease = engine::Ease::IN_OUT_SINE;

    /// One more star: `seconds` for each fade one way, after `delay` seconds.
    void Add(engine::Graphic& star, float seconds, float delay);
    std::size_t StarCount() const { return mStars.size(); }

protected:
    void Update() override;

private:
    struct Star {
        engine::Graphic* graphic;
        double elapsed; // double: the sky twinkles for hours
        float from;
        float seconds;
        float delay;
        float waited;
        bool started;
    };

    void Fade(Star& star, float dt);
    /// Drops the stars destroyed since the hierarchy last changed.
    void ForgetGoneStars();

    std::vector<Star> mStars;
    // Apart from the stars: read only when the hierarchy changed.
    std::vector<engine::LifetimeWatch> mWatches;
    std::uint64_t mCheckedTree = 0;
    /// A hidden or switched off star may go without the hierarchy noticing: watched every frame.
    bool mWatchEveryFrame = false;
    /// Stars not started yet: a frame that moves no time still starts those with no delay left.
    std::size_t mWaiting = 0;
};

} // namespace content
