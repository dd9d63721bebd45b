#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {
class SceneObject;
}

class GameEffects;
class GameUI;

/// Finds, once, the three scene objects everything else works with, and keeps them where the
/// plain-object parts of the game can reach them.
class OrbitRefs : public engine::Component {
public:
    ~OrbitRefs() override;

    static inline OrbitRefs* Instance = nullptr;
    /// The GameUI of "_UI"; nullptr when the scene has none.
    static inline GameUI* ui = nullptr;
    /// The GameEffects of "_EFFECTS"; nullptr when the scene has none.
    static inline GameEffects* effects = nullptr;
    /// "InputSystems": switching it off switches every touch off.
    static inline engine::SceneObject* inputSystem = nullptr;
    /// Resource folder of the layout files.
    static inline const std::string uiBootstrapFilesDir = "ui_files/";

    /// Looks the three objects up again (the scene may add them after this component).
    void FindReferences();

protected:
    void Awake() override;
};
