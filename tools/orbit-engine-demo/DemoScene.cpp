/*
 * Builds the demo's world and interface in the engine's scene and answers the button. The
 * constructor paints the sprites, creates the world, then the interface, and last synthesises the
 * sound. On the way the builders fill in the raw pointers that Burst later uses to play particles
 * and sound, update the counter and shake the button, so Burst needs a completed constructor.
 * Continuous motion is left to looping tweens, so there is no per-frame update here.
 */
#include "DemoScene.h"

#include "DemoArt.h"

#include "engine/Random.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <string>

using namespace engine;

namespace {

/// A component that carries an audio source, so the sound lives as long as the scene.
class SoundPlayer : public Component {
public:
    // DemoScene keeps a plain pointer to this member, which is valid for as long as the component
    // exists.
    AudioSource source;
};

// Both anchors are the same point, so size is the object's full size and position is an offset
// from that point. For the title, anchor {0.5, 1} with y = -170 means 170 units below the middle
// of the top edge.
SceneObject* UiObject(Scene& scene, const char* name, SceneObject* parent, Vector2 anchor,
                      Vector2 position, Vector2 size) {
    SceneObject* object = scene.CreateRectObject(name, parent);
    RectTransform* rect = object->GetRectTransform();
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

Text* AddText(SceneObject* object, const std::string& text, float size, Color color) {
    Text* label = object->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    // A label lies over the button's plate; taking it out of hit testing leaves the click to the
    // button.
    label->SetRaycastTarget(false);
    return label;
}

} // namespace

DemoScene::DemoScene(Engine& engine) : mEngine(engine) {
    // Comes first because both builders refer to the sprites by their registered names.
    DemoArt::PaintAll();
    BuildWorld();
    BuildInterface();

    std::vector<float> sound = AudioSynth::Chirp(AudioSynth::Wave::TRIANGLE, 420, 1260, 0.35f);
    // The noise is mixed in before the envelope, so both parts fade together. Normalising comes
    // last because mixing and shaping both change the peak level.
    AudioSynth::MixInto(sound, AudioSynth::Noise(0.12f, 0.25f, 3));
    AudioSynth::ApplyEnvelope(sound, AudioSynth::Envelope{0.004f, 0.08f, 0.5f, 0.2f});
    AudioSynth::Normalize(sound, 0.7f);
    mSound = AudioClip::FromFloat("burst", sound);
}

void DemoScene::BuildWorld() {
    Scene& scene = mEngine.GetScene();
    SceneObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    Camera* camera = cameraObject->AddComponent<Camera>();
    // This is half the visible height. In a 540 by 960 window the half width is 9.6 * 540 / 960 =
    // 5.4, which matches the ranges the stars are placed in. A wider window would show empty
    // margins at the sides.
    camera->SetOrthographicSize(9.6f);
    camera->SetBackgroundColor(Color::FromBytes(14, 12, 36));

    // Stars placed by a generator of their own, so the scene looks the same on every run.
    RandomGenerator sky(2024);
    SceneObject* stars = scene.CreateObject("Stars");
    for (int i = 0; i < 40; ++i) {
        SceneObject* star = scene.CreateObject("Star", stars);
        star->GetTransform().SetPosition({sky.Range(-5.4f, 5.4f), sky.Range(-9.6f, 9.6f), 5});
        const float scale = sky.Range(0.4f, 1.2f);
        star->GetTransform().SetLocalScale({scale, scale, 1});
        // The endless tween below holds copies of this raw pointer in its lambdas, which is why it
        // is also given the renderer and its Watch() as target.
        auto* renderer = star->AddComponent<SpriteRenderer>();
        renderer->SetSprite(DemoArt::STAR);
        renderer->SetColor(Color(1, 1, 1, sky.Range(0.4f, 1.0f)));
        renderer->SetSortingOrder(-10);
        // Twinkle: alpha down and back, forever, each star at its own pace.
        Tweens::To<float>(
            [renderer] { return renderer->GetColor().a; },
            [renderer](const float& a) { renderer->SetColor(renderer->GetColor().WithAlpha(a)); },
            0.15f, sky.Range(0.8f, 2.0f))
            .SetTarget(renderer, renderer->Watch())
            .SetLoops(-1, LoopType::YOYO)
            .SetEase(Ease::IN_OUT_QUAD);
    }

    SceneObject* planet = scene.CreateObject("Planet");
    planet->GetTransform().SetPosition({3.0f, 4.6f, 2});
    planet->GetTransform().SetLocalScale({0.75f, 0.75f, 1});
    planet->AddComponent<SpriteRenderer>()->SetSprite(DemoArt::PLANET);
    // Drifts from 4.6 down to 4.2 in 3 seconds and back in another 3.
    TransformTweens::MoveY(planet->GetTransform(), 4.2f, 3.0f)
        .SetLoops(-1, LoopType::YOYO)
        .SetEase(Ease::IN_OUT_QUAD);

    SceneObject* row = scene.CreateObject("Gems");
    for (int i = 0; i < DemoArt::GEM_COUNT; ++i) {
        SceneObject* gem = scene.CreateObject(DemoArt::GemName(i), row);
        // Centres the row on x = 0: the first gem is at -3.9 and the last at -3.9 + 5 * 1.56 =
        // 3.9. Changing the number of gems needs a new start or spacing.
        gem->GetTransform().SetPosition({-3.9f + i * 1.56f, 0, 0});
        gem->AddComponent<SpriteRenderer>()->SetSprite(DemoArt::GemName(i));
        // One sequence per gem: a hop up, a fall back with a squash, a pause; the gems start
        // one after another so the row ripples.
        Transform& t = gem->GetTransform();
        // The delay at the front is taken off the pause at the end, so each sequence lasts 0.35 +
        // 0.35 + 0.3 + 0.9 = 1.9 seconds and the ripple keeps its shape over the loops. Gem 5
        // waits 0.6 before its hop and 0.3 after it. From index 8 on, the closing pause would
        // become negative.
        Tweens::NewSequence()
            .AppendInterval(0.12f * i)
            .Append(TransformTweens::MoveLocalY(t, 0.7f, 0.35f).SetEase(Ease::OUT_QUAD))
            .Append(TransformTweens::MoveLocalY(t, 0.0f, 0.35f).SetEase(Ease::IN_QUAD))
            .Append(TransformTweens::PunchScale(t, {0.2f, -0.2f, 0}, 0.3f, 6))
            .AppendInterval(0.9f - 0.12f * i)
            .SetLoops(-1);
    }

    SceneObject* burst = scene.CreateObject("Burst");
    burst->GetTransform().SetPosition({0, 0, -1});
    // The effect is handed over when the component is created, so its settings are filled in
    // before that.
    ParticleEffect effect;
    effect.spriteName = DemoArt::SPARK;
    effect.blend = BlendMode::ADD;
    effect.burstCount = 140;
    effect.duration = 0.2f;
    effect.lifetimeMin = 0.6f;
    effect.lifetimeMax = 1.4f;
    effect.speedMin = 2.0f;
    effect.speedMax = 8.0f;
    effect.gravityY = -7.0f;
    effect.drag = 0.4f;
    effect.startSizeMin = 0.25f;
    effect.startSizeMax = 0.6f;
    effect.endSizeScale = 0.2f;
    effect.startColor = Color::FromBytes(255, 220, 120);
    // Zero alpha at the end lets particles fade away instead of vanishing abruptly.
    effect.endColor = Color::FromBytes(255, 80, 160, 0);
    mParticles = burst->AddComponent<ParticleSystem>(effect);
    mParticles->SetSortingOrder(10);
    // Borrowed from the component, which belongs to the burst object and not to DemoScene.
    mAudio = &burst->AddComponent<SoundPlayer>()->source;
}

void DemoScene::BuildInterface() {
    Scene& scene = mEngine.GetScene();
    scene.CreateObject("EventSystem")->AddComponent<EventSystem>();

    SceneObject* canvasObject = scene.CreateRectObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>(); // 1080 x 1920, matched on width

    SceneObject* title = UiObject(scene, "Title", canvasObject, {0.5f, 1}, {0, -170}, {1000, 120});
    AddText(title, "Orbit Garden", 96, Color::White());
    SceneObject* subtitle =
        UiObject(scene, "Subtitle", canvasObject, {0.5f, 1}, {0, -280}, {1000, 80});
    AddText(subtitle, "engine demo", 54, Color::FromBytes(190, 180, 255));

    mButton = UiObject(scene, "Button", canvasObject, {0.5f, 0}, {0, 330}, {520, 195});
    mButton->AddComponent<Image>()->SetSprite(DemoArt::BUTTON);
    // The listener captures this, so the DemoScene must stay alive and at the same address for as
    // long as the button can be clicked.
    mButton->AddComponent<Button>()->OnClick().AddListener([this] { Burst(); });
    SceneObject* label = scene.CreateRectObject("Label", mButton);
    // Anchors at opposite corners with no extra size make the label fill the button, whatever size
    // the button has.
    label->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
    label->GetRectTransform()->SetSizeDelta({0, 0});
    AddText(label, "Burst!", 76, Color::White());

    SceneObject* counter = UiObject(scene, "Counter", canvasObject, {0.5f, 0}, {0, 130}, {900, 70});
    mCounter = AddText(counter, "tap the button", 44, Color::FromBytes(190, 180, 255));
}

// Runs on a click, and can also be called directly, as the screenshot mode does. The count goes up
// first, so the first burst shows "bursts: 1".
void DemoScene::Burst() {
    ++mBursts;
    mParticles->Play();
    mAudio->PlayOneShot(mSound);
    mCounter->SetText("bursts: " + std::to_string(mBursts));
    Transform& t = mButton->GetTransform();
    // Ends a punch still running on this transform before the next one starts. Without it, quick
    // clicks would have several tweens changing the same scale at once.
    TweenManager::Default().Kill(&t, true);
    TransformTweens::PunchScale(t, {0.15f, 0.15f, 0}, 0.3f, 8);
}
