/*
 * Plays the launch splash as a coroutine on the facade. Run stores the settings and starts Show,
 * which spawns copies of the template with random sprites, starts and hops, waits, and then awaits
 * Hide. Hide fades the splash, switches it off and removes the copies listed in animals. The
 * sprites come from the board through OrbitRefs, so its UI reference has to be set before Show
 * runs.
 */
#include "shell/SplashScreenManager.h"

#include "engine/Random.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "presentation/Board.h"
#include "presentation/OrbitGridType.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "stage/OrbitRefs.h"
#include "ui/UIUtils.h"

namespace {

constexpr float FADE_ALPHA = 0.01f;
constexpr float FADE_SECONDS = 1.0f;
constexpr float START_BEFORE_RIGHT_EDGE = 500.0f;

/// The sprites of the normal piece types, as the board shows them.
std::vector<std::shared_ptr<engine::Sprite>> NormalSprites() {
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    const GameUI* ui = OrbitRefs::ui;
    const OrbitUI::Board* board = ui ? ui->board : nullptr;
    if (!board || !board->grid) {
        return sprites;
    }
    for (const OrbitUI::OrbitGridType* type : board->grid->normalGridTypes) {
        // A type without an image still adds a null entry, which keeps the indices in step with
        // normalGridTypes.
        sprites.push_back(type && type->uiImage ? type->uiImage->GetSprite() : nullptr);
    }
    return sprites;
}

} // namespace

void SplashScreenManager::Run(float seconds, int count) {
    time = seconds;
    animalCount = count;
    if (OrbitAPI::Instance) {
        OrbitAPI::Instance->StartRoutine(Show(), "SplashScreen");
    }
}

engine::Routine SplashScreenManager::Show() {
    const std::vector<std::shared_ptr<engine::Sprite>> sprites = NormalSprites();
    const engine::Canvas* canvas = OrbitUI::UIUtils::MainCanvas();
    const float width = canvas ? canvas->PixelRect().width : 0.0f;
    // Without a target the hops end one canvas width to the left: x is -1080 for a width of 1080.
    const engine::Vector3 end =
        endTarget ? endTarget->LocalPosition() : engine::Vector3{-width, 0.0f, 0.0f};
    for (int i = 0; i < animalCount && animalTemplate.Valid(); ++i) {
        engine::SceneObject* animal = GetScene().Instantiate(animalTemplate, &GetObject());
        animals.push_back(animal);
        // The last normal type never hops: the draw stops one short of it.
        const int index = engine::Random::Range(0, static_cast<int>(sprites.size()) - 1);
        engine::Image* image = animal->GetComponent<engine::Image>();
        // Six sprites give an index from 0 to 4. With none the bounds of the draw are 0 and -1,
        // and this test leaves the copy its template image.
        if (image && index >= 0 && index < static_cast<int>(sprites.size())) {
            image->SetSprite(sprites[static_cast<size_t>(index)]);
        }
        engine::Transform& t = animal->GetTransform();
        // For a width of 1080 the start lies between 580 and 2160, so the copies do not arrive
        // together.
        const float x = engine::Random::Range(width - START_BEFORE_RIGHT_EDGE, 2.0f * width);
        t.SetLocalPosition({x, 0.0f, t.LocalPosition().z});
        const float power = static_cast<float>(engine::Random::Range(10, 30));
        const int jumps = engine::Random::Range(10, 20);
        const float duration = engine::Random::Range(time, 2.0f * time);
        // A loop count of -1 repeats without end, so these tweens run until Hide kills them.
        engine::TransformTweens::JumpLocal(t, end, power, jumps, duration)
            .SetLoops(-1)
            .SetAmbient();
    }
    co_await engine::WaitSecondsRealtime{time};
    co_await Hide();
}

engine::Routine SplashScreenManager::Hide() {
    engine::Tween fade = FadeOut();
    co_await fade;
    // Needed when there is no canvas group: FadeOut then returns an empty tween, whose completion
    // switches nothing off.
    if (go) {
        go->SetActive(false);
    }
    for (engine::SceneObject* animal : animals) {
        // The tween moves this transform, so it has to end before the object is destroyed.
        engine::TweenManager::Default().Kill(&animal->GetTransform());
        animal->Destroy();
    }
    animals.clear();
}

engine::Tween SplashScreenManager::FadeOut() {
    if (!cg) {
        return {};
    }
    engine::SceneObject* splash = go;
    // The fade stops at 0.01 rather than 0; switching the splash object off removes the rest.
    return engine::TransformTweens::Fade(*cg, FADE_ALPHA, FADE_SECONDS).OnComplete([splash] {
        if (splash) {
            splash->SetActive(false);
        }
    });
}
