/*
 * Keeps a level goal's remaining count and its icon, and builds the object that shows them. Two
 * counts run side by side: targetCount is the one displayed, while targetBackendCount changes
 * without touching the label. An absolute Add sets both, and after that each is moved by its own
 * method. Either one greys the icon when it is asked to change a count already at 0 or below.
 */
#include "presentation/Goal.h"

#include "engine/Accessibility.h"

#include "engine/render/Color.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/AnimUtils.h"
#include "ui/OrbitImage.h"

#include <string>

namespace OrbitUI {

namespace {
constexpr engine::Color GREY_TINT{Goal::GREY, Goal::GREY, Goal::GREY, 1.0f};
}

void Goal::Add(int amount, bool isIncrementalChange) {
    if (isIncrementalChange) {
        // A goal already met stays at 0: the extra removal only greys it.
        if (targetCount <= 0) {
            GreyOut();
        } else {
            targetCount += amount;
        }
    } else {
        targetCount = amount;
        targetBackendCount = amount;
    }
    engine::Transform& transform = GetTransform();
    // Stops a shake still running, so that quick removals don't stack tweens on one scale.
    engine::TweenManager::Default().Kill(&transform);
    AnimUtils::AnimatedJellyScale(transform, JELLY_AMOUNT, JELLY_DURATION, engine::Ease::LINEAR,
                                  true);
    ShowCount();
}

void Goal::AddToGoalBackendTarget(int amount, bool isIncrementalChange) {
    // Nothing is redrawn here, so this count can run ahead of the label.
    if (!isIncrementalChange) {
        targetBackendCount = amount;
    } else if (targetBackendCount <= 0) {
        GreyOut();
    } else {
        targetBackendCount += amount;
    }
}

void Goal::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (imageIcon && imageIcon->image) {
        imageIcon->image->SetSprite(engine::Accessibility::Shown(sprite));
    } else {
        OrbitUIElement::SetSprite(std::move(sprite));
    }
}

bool Goal::IsGreyedOut() const {
    // Exact comparison works because GreyOut sets this very constant; tinting the icon with
    // another grey would make this return false.
    return imageIcon && imageIcon->image && imageIcon->image->GetColor() == GREY_TINT;
}

void Goal::GreyOut() {
    if (imageIcon && imageIcon->image) {
        imageIcon->image->SetColor(GREY_TINT);
    }
}

void Goal::ShowCount() {
    if (textTargetAnimals) {
        textTargetAnimals->SetText(std::to_string(targetCount));
    }
}

void BuildGoalTemplate(engine::SceneObject& root, const GoalTemplateStyle& style) {
    engine::Scene& scene = root.GetScene();
    engine::RectTransform& rect = root.MakeRectTransform();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({style.width, style.height});
    // Share of the height given to the count. With height 100 and textHeight 25 it is 0.25: the
    // count fills the bottom quarter and the icon the rest. A height of 0 gives 0, which avoids
    // the division.
    const float textShare = style.height > 0 ? style.textHeight / style.height : 0.0f;

    engine::SceneObject* icon = scene.CreateRectObject("Icon", &root);
    engine::RectTransform* iconRect = icon->GetRectTransform();
    iconRect->SetAnchors({0, textShare}, {1, 1});
    // A zero size delta makes the rectangle match its anchors exactly, so it scales with the root.
    iconRect->SetSizeDelta({0, 0});
    auto* iconImage = icon->AddComponent<engine::Image>();
    iconImage->SetPreserveAspect(true);
    iconImage->SetRaycastTarget(false);
    auto* orbitImage = icon->AddComponent<OrbitImage>();
    orbitImage->image = iconImage;

    engine::SceneObject* count = scene.CreateRectObject("Count", &root);
    engine::RectTransform* countRect = count->GetRectTransform();
    countRect->SetAnchors({0, 0}, {1, textShare});
    countRect->SetSizeDelta({0, 0});
    auto* text = count->AddComponent<engine::Text>();
    text->SetFontSize(style.fontSize);
    text->SetWrap(false);
    text->SetRaycastTarget(false);
    text->SetText("0");

    auto* goal = root.AddComponent<Goal>();
    // The links Goal's methods rely on; imageIcon and uiImage lead to the same Image.
    goal->imageIcon = orbitImage;
    goal->uiImage = iconImage;
    goal->textTargetAnimals = text;
    goal->rectTransform = &rect;
}

} // namespace OrbitUI
