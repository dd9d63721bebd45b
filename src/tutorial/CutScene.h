#pragma once

#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "ui/OrbitUIElement.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
class TimelinePlayer;
} // namespace engine

/// A moment of a cut scene's timeline at which it pauses for a talking head and its lines.
struct CutSceneTimeTrigger {
    engine::Image* talkingHead = nullptr;
    /// Timeline time in seconds.
    double time = 0.0;
    std::vector<std::string> text;
    engine::Vector3 textPos;
    /// Hand over to the level's swap tutorial before the lines.
    bool IsTutorialNeeded = false;
};

namespace OrbitUI {

/// A cut scene's on-screen assets.
class CutSceneText : public OrbitUIElement {
public:
    std::vector<CutSceneTimeTrigger> eventTriggers;
    engine::Text* textLabel = nullptr;
    /// The tap indicator.
    engine::Image* finger = nullptr;
    std::shared_ptr<engine::Sprite> normalSprite;
    std::shared_ptr<engine::Sprite> bossSprite;
};

/// A timeline animation that introduces one level.
class CutScene : public OrbitUIElement {
public:
    engine::TimelinePlayer* director = nullptr;
    int levelToPlayOn = 0;
    CutSceneText* cutSceneAssets = nullptr;
};

/// The cut scene of the level the game starts at.
class CutSceneIntro : public CutScene {
public:
    CutSceneText* textBubbleAssets = nullptr;
};

} // namespace OrbitUI
