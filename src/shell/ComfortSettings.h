#pragma once

#include "engine/scene/Component.h"
#include "save/ComfortSaveState.h"

#include <memory>

class GameUI;
namespace OrbitUI {
class OrbitButtonToggle;
}

/// The settings window's comfort switches: reduce motion and the colour marks on the pieces.
/// Both are saved as they change and applied at once and at every launch.
class ComfortSettings : public engine::Component {
public:
    GameUI* ui = nullptr;
    OrbitUI::OrbitButtonToggle* reduceMotionToggle = nullptr;
    OrbitUI::OrbitButtonToggle* colourAidToggle = nullptr;

    void SetReduceMotion(bool on);
    void SetColourAid(bool on);

protected:
    void Start() override;

private:
    /// Pieces and goal icons take their sprites again, with or without the marks.
    void RefreshSprites() const;

    std::unique_ptr<ComfortSaveState> mSave;
};
