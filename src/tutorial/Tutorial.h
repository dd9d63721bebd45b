#pragma once

#include "engine/Math.h"

#include <string>
#include <vector>

namespace engine {
class RectTransform;
}

enum class TutorialType : int32_t {
    SWAP = 0,
    SPIN = 1,
    BOOSTER = 2,
    BOSS = 3,
    MAX_TUTORIAL_TYPE = 4
};

enum class SwipeDirection : int32_t {
    LEFT = 0,
    RIGHT = 1,
    UP = 2,
    DOWN = 3,
    MAX_SWIPE_DIRECTION = 4
};

/// One step of a guided tutorial.
struct TutorialStep {
    /// 1 (release) marks a step that does not start a swipe; any other value pairs the step with
    /// the next one as a swipe from this step's piece to the next step's.
    int inputType = 0;
    std::string text;
    /// What the text says instead when the player plays with the keyboard; empty keeps it.
    std::string keysText;
    engine::Vector3 textPosition;
    /// When set, the step waits for a tap inside it instead of a swipe.
    engine::RectTransform* targetRect = nullptr;
    /// Board cell (x, y) of the step's piece; (-1, -1) is the whole screen.
    int indexX = 0;
    int indexY = 0;
    int boosterID = -1;
};

/// A guided tutorial: which runner plays it, the name its completion is saved under, the level it
/// belongs to and its steps.
class Tutorial {
public:
    TutorialType tutorialType = TutorialType::SWAP;
    std::string tutorialName;
    int level = 0;
    std::vector<TutorialStep> tutorialSteps;
};
