#include "content/Art.h"
#include "content/GameScene.h"
#include "content/Layout.h"
#include "content/ScaledEffect.h"
#include "content/SceneBuilders.h"
#include "content/SceneKit.h"
#include "content/StarTwinkle.h"

#include "background/BackgroundScene.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "stage/CameraWrapper.h"
#include "stage/GameUI.h"

#include <string>

using namespace engine;

namespace content {

namespace {

/// Keeps the main camera's world in screen pixels, the units of the overlay canvases, so that
/// screen-to-world conversions (the background's fit, the start-up sparkles) land where the UI
/// and the effects draw, on any window size.
class PixelCamera : public Component {
protected:
    void Awake() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit() {
        auto* camera = GetObject().GetComponent<Camera>();
        const float w = static_cast<float>(Screen::Width());
        const float h = static_cast<float>(Screen::Height());
        if (!camera || w <= 0 || h <= 0) {
            return;
        }
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(h / 2);
        GetTransform().SetPosition({w / 2, h / 2, -10});
    }
};

/// An exhaust that burns for as long as its ship is shown.
class Exhaust : public Component {
public:
    ParticleSystem* ps = nullptr;

protected:
    void OnEnable() override {
        if (ps) {
            ps->Play();
        }
    }
};

constexpr const char* BACKDROP = "Backdrop";

/// The planets of the background scene are drawn here, on the sky's canvas behind the whole UI,
/// rather than in their place under the UI root, where they would cover a rating popup (drawn
/// behind the UI's other views). The ship stays in the UI and flies over both.
class PlanetsOnTheSky : public Component, public Drawable {
public:
    SceneObject* backgroundScene = nullptr;

    void Draw(DrawList& list) override {
        ForEachPlanet([&](SceneObject& planet, SpriteRenderer& sprite) {
            // A planet hidden with its scene (boss levels, the start-up) or faded with the UI.
            if (!sprite.Enabled() && planet.ActiveInHierarchy() &&
                CanvasGroup::AlphaAt(planet) > 0.0f) {
                sprite.DrawSprite(list);
            }
        });
    }

protected:
    // New planets join the scene switched on; from their first update on they draw here only.
    void Update() override {
        ForEachPlanet([](SceneObject&, SpriteRenderer& sprite) {
            if (sprite.Enabled()) {
                sprite.SetEnabled(false);
            }
        });
    }

private:
    template <class F> void ForEachPlanet(F&& f) const {
        if (!backgroundScene) {
            return;
        }
        for (std::size_t i = 0; i < backgroundScene->ChildCount(); ++i) {
            SceneObject* child = backgroundScene->Child(i);
            if (auto* sprite = child->GetComponent<SpriteRenderer>()) {
                f(*child, *sprite);
            }
        }
    }
};

/// `ambient`: the roaming ship's exhaust is decoration; the big ship's belongs to an effect.
ParticleSystem* AddExhaust(Scene& scene, SceneObject* ship, float size, bool ambient) {
    // At the tail: the ships fly to the left.
    SceneObject* object = Place(scene, "Exhaust", ship, {1, 0.5f}, {0, 0}, {0, 0});
    ParticleEffect effect;
    effect.spriteName = Art::DOT;
    effect.blend = BlendMode::ADD;
    effect.burstCount = 0;
    // Burns until the ship is hidden.
    effect.duration = 1e9f;
    effect.emissionRate = 24;
    effect.maxParticles = 40;
    effect.lifetimeMin = 0.4f, effect.lifetimeMax = 0.7f;
    effect.speedMin = size * 0.5f, effect.speedMax = size;
    effect.directionMin = -12, effect.directionMax = 12;
    effect.startSizeMin = size * 0.25f, effect.startSizeMax = size * 0.4f;
    effect.endSizeScale = 0.1f;
    effect.startColor = Color::FromBytes(255, 210, 110, 200);
    effect.endColor = Color::FromBytes(255, 80, 40, 0);
    effect.ambient = ambient;
    auto* ps = object->AddComponent<ParticleSystem>(effect);
    auto* scaled = object->AddComponent<ScaledEffect>();
    scaled->ps = ps;
    scaled->base = effect;
    object->AddComponent<Exhaust>()->ps = ps;
    return ps;
}

} // namespace

Camera* BuildCamera(Scene& scene) {
    SceneObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetBackgroundColor(Color::FromBytes(8, 6, 28));
    cameraObject->AddComponent<PixelCamera>();
    auto* cameras = cameraObject->AddComponent<CameraWrapper>();
    cameras->mainCamera = camera;
    cameras->cameras = {camera};
    return camera;
}

void BuildBackdrop(Scene& scene) {
    SceneObject* root = scene.CreateRectObject(BACKDROP);
    auto* canvas = root->AddComponent<Canvas>();
    // Drawn before the game's UI canvas.
    canvas->SetSortingOrder(-1);
    root->AddComponent<CanvasScaler>()->SetScreenMatchMode(ScreenMatchMode::EXPAND);

    Picture(Fill(scene, "Sky", root), Art::SKY);
    Picture(Place(scene, "Nebula", root, {0, 0.25f}, {-520, -500}, {1300, 1000}), Art::NEBULA,
            Color::FromBytes(120, 60, 220, 90));
    Picture(Place(scene, "Nebula", root, {1, 0.75f}, {-520, -450}, {1100, 900}), Art::NEBULA,
            Color::FromBytes(40, 170, 220, 60));

    // Placed by a generator of their own: the sky is the same on every run and draws nothing
    // from the game's sequence.
    RandomGenerator skyRandom(1977);
    auto* twinkle = root->AddComponent<StarTwinkle>();
    twinkle->dimAlpha = 0.15f;
    twinkle->ease = Ease::IN_OUT_SINE;
    for (int i = 0; i < 90; ++i) {
        const Vector2 anchor{skyRandom.Range(0.0f, 1.0f), skyRandom.Range(0.0f, 1.0f)};
        const float size = skyRandom.Range(10.0f, 34.0f);
        Image* star = Picture(Place(scene, "Star", root, anchor, {0, 0}, {size, size}), Art::STAR,
                              Color(1, 1, 1, skyRandom.Range(0.35f, 0.95f)));
        const float seconds = skyRandom.Range(1.2f, 3.0f);
        twinkle->Add(*star, seconds, skyRandom.Range(0.0f, 1.5f));
    }
}

SceneObject* BuildBackgroundScene(Scene& scene, GameScene& parts) {
    // The UI root's show-and-hide at start-up and level start flips its direct children, while
    // the boss view's switch shows and hides the background scene itself: a holder keeps the two
    // apart, so the scene is not hidden again by the level start after the boss switch showed it.
    SceneObject* holder = Fill(scene, "Background", parts.uiObject);
    // The background scene's element is the area its ship roams; the rating popups use it too.
    SceneObject* object =
        PlaceByPercent(scene, "BackgroundScene", holder, layout::BACKGROUND_SCENE);
    auto* background = object->AddComponent<OrbitUI::SpaceBackgroundScene>();
    background->id = "bg_scene";
    background->bounds = background;

    const auto marker = [&](const std::string& name) {
        return &scene.CreateRectObject(name, object)->GetTransform();
    };
    background->mapMinX = marker("MapMinX");
    background->mapMaxX = marker("MapMaxX");
    background->mapMinY = marker("MapMinY");
    background->mapMaxY = marker("MapMaxY");
    background->planetStart = marker("PlanetStart");
    background->planetEnd = marker("PlanetEnd");
    background->planetSize = {1, 2};
    for (int i = 0; i < Art::PLANETS; ++i) {
        background->planets.push_back(Art::Get(Art::PlanetName(i)));
    }

    // The first level's planet is already there; later ones slide in at each level start.
    SceneObject* planet = scene.CreateObject("Planet 0", object);
    planet->SetLayer(9);
    auto* planetPicture = planet->AddComponent<SpriteRenderer>();
    planetPicture->SetSprite(background->planets.front());
    planetPicture->SetSortingOrder(3);
    // Beside the ship's area, to the right; it moves with the area when the layout places it.
    planet->GetTransform().SetLocalPosition({230, 130, 0});
    background->currentPlanet = planet;
    if (SceneObject* sky = scene.Find(BACKDROP)) {
        // Last on the sky's canvas: over the stars, under the UI.
        auto* planets = scene.CreateObject("Planets", sky)->AddComponent<PlanetsOnTheSky>();
        planets->backgroundScene = object;
    }

    SceneObject* ship = Place(scene, "Ship", object, {0.5f, 0.5f}, {0, 0}, {150, 75});
    Picture(ship, Art::SHIP)->SetPreserveAspect(true);
    background->ship = &ship->GetTransform();
    AddExhaust(scene, ship, 60, true);

    // The big ship of the goal pick-up crosses the screen above the goals row, right to left.
    SceneObject* bigShip =
        Place(scene, "ExtraLargeShip", parts.uiObject, {0, 0}, {1400, 1180}, {420, 210});
    bigShip->GetRectTransform()->SetPivot({0.5f, 0.5f});
    Picture(bigShip, Art::SHIP)->SetPreserveAspect(true);
    background->trailPS = AddExhaust(scene, bigShip, 150, false);
    bigShip->SetActive(false);
    background->extraLargeShip = &bigShip->GetTransform();
    SceneObject* pickupStart =
        Place(scene, "GoalPickupStart", parts.uiObject, {0, 0}, {1400, 1180}, {0, 0});
    SceneObject* pickupEnd =
        Place(scene, "GoalPickupEnd", parts.uiObject, {0, 0}, {-400, 1180}, {0, 0});
    background->goalPickupStart = &pickupStart->GetTransform();
    background->goalPickupEnd = &pickupEnd->GetTransform();

    parts.ui->backgroundScene = background;
    return object;
}

} // namespace content
