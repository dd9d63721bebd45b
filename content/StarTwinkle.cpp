/*
 * Fades all the stars in one walk per frame. Update first drops destroyed stars, then hands the
 * scaled frame time to Fade, which turns each star's elapsed time into an alpha. Index i of mStars
 * and mWatches must mean the same star, so both are grown and compacted together.
 */
#include "content/StarTwinkle.h"

#include "engine/scene/Scene.h"
#include "engine/time/Ambient.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace engine;

namespace content {

void StarTwinkle::Add(Graphic& star, float seconds, float delay) {
    mStars.push_back({&star, 0.0, 0.0f, seconds, delay, 0.0f, false});
    mWatches.push_back(star.Watch());
    ++mWaiting;
    mCheckedTree = 0;
}

void StarTwinkle::Update() {
    if (mWatchEveryFrame || mCheckedTree != Scene::TreeVersion()) {
        ForgetGoneStars();
    }
    const float dt = Ambient::DeltaTime() * TweenManager::Default().TimeScale();
    // A still clock leaves every started star where it is.
    if (!(dt >= 0.0f) || (dt == 0.0f && mWaiting == 0)) {
        return;
    }
    for (Star& star : mStars) {
        Fade(star, dt);
    }
}

void StarTwinkle::Fade(Star& star, float dt) {
    if (star.waited < star.delay) {
        star.waited += dt;
        if (star.waited < star.delay) {
            return;
        }
        // Only time past the delay feeds the fade: delay 1.0, waited 0.9 and a step of 0.3 leave
        // 0.2.
        dt = star.waited - star.delay;
        star.waited = star.delay;
    }
    if (!star.started) {
        star.started = true;
        star.from = star.graphic->GetAlpha();
        --mWaiting;
    }
    star.elapsed += static_cast<double>(dt);

    // Where in which loop: the odd loops run back to the bright end.
    constexpr int LAST_LOOP = std::numeric_limits<int>::max();
    const double seconds = std::max(0.0f, star.seconds);
    int loop = 0;
    float t = 1.0f;
    if (seconds > 0.0) {
        // With 2-second fades, 3.5 seconds elapsed is loop 1 at t = 0.75, which the odd loop flips
        // to 0.25.
        const double loops = std::floor(star.elapsed / seconds);
        loop = loops >= static_cast<double>(LAST_LOOP) ? LAST_LOOP : static_cast<int>(loops);
        t = static_cast<float>(std::clamp((star.elapsed - loop * seconds) / seconds, 0.0, 1.0));
    }
    if (loop % 2 == 1) {
        t = 1.0f - t;
    }
    const float eased = Evaluate(ease, t);
    star.graphic->SetAlpha(star.from + (dimAlpha - star.from) * eased);
}

void StarTwinkle::ForgetGoneStars() {
    mCheckedTree = Scene::TreeVersion();
    mWatchEveryFrame = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mStars.size(); ++i) {
        if (!mWatches[i].Alive()) {
            // A star destroyed before it started must leave the count, or mWaiting would never
            // reach zero again and still frames would keep walking the array.
            mWaiting -= mStars[i].started ? 0 : 1;
            continue;
        }
        // Destroying a star that draws nothing changes nothing the hierarchy counts.
        mWatchEveryFrame = mWatchEveryFrame || !mStars[i].graphic->IsActiveAndEnabled();
        if (kept != i) {
            mStars[kept] = mStars[i];
            mWatches[kept] = std::move(mWatches[i]);
        }
        ++kept;
    }
    mStars.resize(kept);
    mWatches.resize(kept);
}

} // namespace content
