/*
 * Assembles the preview's object tree: camera, input object, canvas with its decoration and
 * labels, the board, and the object that runs the game. Small helpers place an object at an anchor
 * point and put a picture or a text on it. The order matters at the end: the board is built and
 * given its input object and status line before the game receives it. The caller gets back plain
 * pointers to the parts it may want to reach.
 */
#include "preview/PreviewScene.h"

#include "preview/PreviewArt.h"
#include "preview/PreviewBoard.h"
#include "preview/PreviewGame.h"

#include "engine/Random.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace OrbitUI {

namespace {

// Both anchors are the same point, so the size delta is the object's actual size and the position
// is an offset from that point. The title, anchored at {0.5, 1} with y -150, sits 150 units below
// the middle of the top edge.
SceneObject* Place(Scene& scene, const char* name, SceneObject* parent, Vector2 anchor,
                   Vector2 position, Vector2 size) {
    SceneObject* object = scene.CreateRectObject(name, parent);
    RectTransform* rect = object->GetRectTransform();
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

Image* Picture(SceneObject* object, const char* sprite, Color color = Color::White()) {
    Image* image = object->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    // Pictures made here are decoration and must not catch presses meant for the pieces.
    image->SetRaycastTarget(false);
    return image;
}

Text* Label(SceneObject* object, const char* text, float size, Color color) {
    Text* label = object->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

void BuildBackground(Scene& scene, SceneObject* canvas) {
    SceneObject* sky = scene.CreateRectObject("Sky", canvas);
    // Anchors at opposite corners with a size delta of zero make the sky fill the canvas at any
    // size.
    sky->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
    sky->GetRectTransform()->SetSizeDelta({0, 0});
    Picture(sky, PreviewArt::SKY);

    Picture(Place(scene, "Nebula", canvas, {0, 0.25f}, {120, 0}, {1300, 1000}), PreviewArt::NEBULA,
            Color::FromBytes(120, 60, 220, 90));
    Picture(Place(scene, "Nebula", canvas, {1, 0.75f}, {-160, 40}, {1100, 900}), PreviewArt::NEBULA,
            Color::FromBytes(40, 170, 220, 60));

    // Placed by a generator of their own: the sky is the same on every run and draws nothing
    // from the game's sequence.
    RandomGenerator sky_random(1977);
    // Each star takes its numbers from the generator in a fixed order. An extra draw inside the
    // loop would change every star after it.
    for (int i = 0; i < 90; ++i) {
        const Vector2 anchor{sky_random.Range(0.0f, 1.0f), sky_random.Range(0.0f, 1.0f)};
        const float size = sky_random.Range(10.0f, 34.0f);
        Image* star = Picture(Place(scene, "Star", canvas, anchor, {0, 0}, {size, size}),
                              PreviewArt::STAR, Color(1, 1, 1, sky_random.Range(0.35f, 0.95f)));
        // Twinkles without end between the star's own alpha and 0.15. The random duration and
        // delay keep the stars out of step with each other.
        TransformTweens::Fade(*star, 0.15f, sky_random.Range(1.2f, 3.0f))
            .SetLoops(-1, LoopType::YOYO)
            .SetEase(Ease::IN_OUT_SINE)
            .SetDelay(sky_random.Range(0.0f, 1.5f));
    }

    SceneObject* planet = Place(scene, "Planet", canvas, {1, 1}, {-130, -470}, {460, 460});
    Picture(planet, PreviewArt::PLANET);
    // Drifts 30 units up, from -470 to -440, in 4 seconds and back again, without end.
    TransformTweens::MoveAnchored(*planet->GetRectTransform(), {-130, -440}, 4.0f)
        .SetLoops(-1, LoopType::YOYO)
        .SetEase(Ease::IN_OUT_SINE);
    Picture(Place(scene, "Moon", canvas, {1, 0}, {-150, 90}, {110, 110}), PreviewArt::MOON);
}

} // namespace

PreviewScene PreviewScene::Build(Scene& scene, const Settings& settings) {
    // Comes first, before the pictures below name their sprites.
    PreviewArt::PaintAll();
    PreviewScene parts;

    // The clear colour behind everything.
    SceneObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>()->SetBackgroundColor(Color::FromBytes(8, 6, 28));

    // An object of its own, so the board can switch touch input off without affecting anything on
    // the canvas.
    parts.inputSystem = scene.CreateObject("InputSystems");
    parts.inputSystem->AddComponent<EventSystem>();

    SceneObject* canvas = scene.CreateRectObject("Canvas");
    canvas->AddComponent<Canvas>();
    // The whole 1080 x 1920 reference stays visible on any window shape.
    canvas->AddComponent<CanvasScaler>()->SetScreenMatchMode(ScreenMatchMode::EXPAND);

    BuildBackground(scene, canvas);

    Label(Place(scene, "Title", canvas, {0.5f, 1}, {0, -150}, {1000, 120}), "Orbit Garden", 92,
          Color::White());
    SceneObject* panel = Place(scene, "StatusPanel", canvas, {0.5f, 1}, {0, -290}, {760, 108});
    Picture(panel, PreviewArt::PANEL);
    SceneObject* status = scene.CreateRectObject("Status", panel);
    status->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
    status->GetRectTransform()->SetSizeDelta({0, 0});
    parts.status = Label(status, "", 50, Color::FromBytes(235, 230, 255));

    Label(Place(scene, "Help", canvas, {0.5f, 0}, {0, 190}, {1000, 70}),
          "Drag a piece onto a neighbour to swap", 42, Color::FromBytes(190, 180, 255, 200));

    // 980 units is seven cells of 140, the size of the board's grid.
    SceneObject* boardObject = Place(scene, "Board", canvas, {0.5f, 0.5f}, {0, -70}, {980, 980});
    parts.board = boardObject->AddComponent<PreviewBoard>();
    // The scale reaches the board's animations only; the stars and the planet keep their own
    // durations.
    parts.board->Build(*canvas->GetComponent<Canvas>(), settings.animationScale);
    parts.board->SetInputSystem(parts.inputSystem);
    parts.board->SetStatusText(parts.status);

    SceneObject* gameObject = scene.CreateObject("PreviewGame");
    parts.game = gameObject->AddComponent<PreviewGame>();
    // Creates the core at once, but its main loop waits for the component's Start.
    parts.game->Setup(*parts.board, settings.seed);
    return parts;
}

} // namespace OrbitUI
