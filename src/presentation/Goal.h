#pragma once

#include "ui/OrbitUIElement.h"

#include <memory>
#include <string>

namespace engine {
class Text;
}

namespace OrbitUI {

class OrbitImage;

/// One icon of the goals row with its two counters: the number on show, which the piece flights
/// count down as they land, and the hidden number the completion test reads, counted down at the
/// moment of the removal. The element id names the goal (the name of its sprite).
class Goal : public OrbitUIElement {
public:
    /// Shown counter: pieces still to remove as displayed.
    int targetCount = 0;
    /// Hidden counter used for the completion test.
    int targetBackendCount = 0;
    int type = 0;
    /// Shows targetCount.
    engine::Text* textTargetAnimals = nullptr;
    OrbitImage* imageIcon = nullptr;

    /// Incremental: a goal already at 0 (or less) greys its icon and keeps its count, otherwise
    /// the amount is added. Absolute: both counters take the amount. Either way the icon gives a
    /// jelly shake and the text shows targetCount.
    void Add(int amount, bool isIncrementalChange);
    /// The hidden counter alone, with the same rule as Add; no animation, no text.
    void AddToGoalBackendTarget(int amount, bool isIncrementalChange);
    /// The icon's sprite.
    void SetSprite(std::shared_ptr<engine::Sprite> sprite) override;
    void SetID(std::string goalId) { id = std::move(goalId); }
    bool IsGoalCompleted() const { return targetBackendCount <= 0; }
    /// Whether the icon shows the spent (grey) tint.
    bool IsGreyedOut() const;

    /// Colour of a spent goal's icon.
    static constexpr float GREY = 0.5f;
    static constexpr float JELLY_AMOUNT = 0.25f;
    static constexpr float JELLY_DURATION = 0.2f;

private:
    void GreyOut();
    void ShowCount();
};

/// Looks of one goal copy; the scene may change them, the tests use the defaults.
struct GoalTemplateStyle {
    float width = 150;
    float height = 150;
    /// Height of the count text strip under the icon.
    float textHeight = 48;
    float fontSize = 40;
};

/// Builds one goal on a fresh rect-transform root, as the goal template's prefab must: a Goal
/// on the root with an "Icon" child (engine::Image + OrbitImage, wired as imageIcon and as the
/// element's uiImage) and a "Count" child (engine::Text, wired as textTargetAnimals). Register
/// it as a prefab with rect = true.
void BuildGoalTemplate(engine::SceneObject& root, const GoalTemplateStyle& style = {});

} // namespace OrbitUI
