#include "content/StarTwinkle.h"

#include "engine/app/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

struct Sky {
    std::vector<Image*> tweened;
    std::vector<Image*> twinkled;
    content::StarTwinkle* twinkle = nullptr;
};

Image* NewStar(Scene& scene, SceneObject* parent, float alpha) {
    Image* star = scene.CreateRectObject("Star", parent)->AddComponent<Image>();
    star->SetAlpha(alpha);
    return star;
}

/// The same stars twice: once with a tween each, as the backdrop used to make them, and once
/// driven by a twinkle.
Sky MakeSky(Scene& scene) {
    // Paces from none at all and several loops a frame to the backdrop's own; delays from none to
    // well past the first wake.
    const float paces[] = {0.0f, 0.004f, 0.3f, 1.2f, 1.77f, 3.0f};
    const float delays[] = {0.0f, 1.0f / 60.0f, 0.5f, 1.5f, 9.0f};
    const float alphas[] = {0.35f, 0.6f, 0.95f, 1.0f, 0.0f, 0.15f, 0.8f};
    Sky sky;
    SceneObject* tweenRoot = scene.CreateRectObject("Tweened");
    SceneObject* twinkleRoot = scene.CreateRectObject("Twinkled");
    sky.twinkle = twinkleRoot->AddComponent<content::StarTwinkle>();
    int n = 0;
    for (float pace : paces) {
        for (float delay : delays) {
            const float alpha = alphas[n++ % 7];
            Image* tweened = NewStar(scene, tweenRoot, alpha);
            TransformTweens::Fade(*tweened, 0.15f, pace)
                .SetLoops(-1, LoopType::YOYO)
                .SetAmbient()
                .SetEase(Ease::IN_OUT_SINE)
                .SetDelay(delay);
            sky.tweened.push_back(tweened);
            Image* twinkled = NewStar(scene, twinkleRoot, alpha);
            sky.twinkle->Add(*twinkled, pace, delay);
            sky.twinkled.push_back(twinkled);
        }
    }
    return sky;
}

TEST(StarTwinkle, FadesExactlyAsTheEndlessYoyoTweenDid) {
    auto backend = std::make_unique<HeadlessBackend>();
    HeadlessBackend* headless = backend.get();
    Engine engine(std::move(backend));
    const Sky sky = MakeSky(engine.GetScene());

    // Frame lengths of a real run: steady, fast, empty and hitches, with a long stall now and
    // then.
    const double steps[] = {1.0 / 60, 1.0 / 60, 1.0 / 144, 0.0,      1.0 / 60, 1.0 / 30, 1.0 / 60,
                            0.25,     1.0 / 60, 0.0,       1.0 / 90, 1.0 / 60, 0.07,     1.0 / 120};
    int changedFrames = 0;
    int stillFrames = 0;
    for (int frame = 0; frame < 4000; ++frame) {
        headless->SetFrameStep(frame % 300 == 299 ? 2.5 : steps[frame % std::size(steps)]);
        // A tap now and then: between taps the ambient clock keeps pace, steps, then stops.
        if (frame % 250 == 120) {
            headless->Script().Tap(100, 100);
        }
        // The manager's own speed, slowed, frozen and hurried for a while.
        const float speed = frame >= 1500 && frame < 1800 ? 0.5f
                            : frame >= 2200 && frame < 2300
                                ? 0.0f
                                : (frame >= 2600 && frame < 3000 ? 3.0f : 1.0f);
        TweenManager::Default().SetTimeScale(speed);

        std::vector<float> before;
        for (const Image* star : sky.twinkled) {
            before.push_back(star->GetAlpha());
        }
        engine.RunFrame();
        bool changed = false;
        for (std::size_t i = 0; i < sky.twinkled.size(); ++i) {
            ASSERT_EQ(sky.twinkled[i]->GetAlpha(), sky.tweened[i]->GetAlpha())
                << "frame " << frame << ", star " << i;
            changed = changed || sky.twinkled[i]->GetAlpha() != before[i];
        }
        (changed ? changedFrames : stillFrames) += 1;
    }
    TweenManager::Default().SetTimeScale(1.0f);
    // Both moving and both resting were compared.
    EXPECT_GT(changedFrames, 500);
    EXPECT_GT(stillFrames, 500);
}

TEST(StarTwinkle, LetsGoOfStarsDestroyedUnderIt) {
    auto backend = std::make_unique<HeadlessBackend>();
    Engine engine(std::move(backend));
    Scene& scene = engine.GetScene();
    SceneObject* root = scene.CreateRectObject("Sky");
    auto* twinkle = root->AddComponent<content::StarTwinkle>();
    std::vector<Image*> stars;
    for (int i = 0; i < 6; ++i) {
        stars.push_back(NewStar(scene, root, 0.9f));
        twinkle->Add(*stars.back(), 0.5f, 0.0f);
    }
    engine.RunFrames(10);

    // At the end of a frame, at once, and hidden first so that nothing else notices it go.
    stars[1]->GetObject().Destroy();
    stars[2]->GetObject().DestroyImmediate();
    stars[4]->GetObject().SetActive(false);
    engine.RunFrames(3);
    stars[4]->GetObject().DestroyImmediate();
    engine.RunFrames(30);
    EXPECT_EQ(twinkle->StarCount(), 3u);

    const float at = stars[0]->GetAlpha();
    engine.RunFrames(5);
    EXPECT_NE(stars[0]->GetAlpha(), at) << "the others twinkle on";
}

} // namespace
