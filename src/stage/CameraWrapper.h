#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Camera;
}

/// The scene's cameras, reachable from everywhere: the one for all world and screen conversions,
/// and every game camera, whose viewports follow the ad layout.
class CameraWrapper : public engine::Component {
public:
    ~CameraWrapper() override;

    /// The wrapper of the running scene; nullptr before one is created.
    static inline CameraWrapper* Instance = nullptr;
    /// The main camera of the scene that has no wrapper, so a bare test scene still converts.
    static engine::Camera* Main();

    engine::Camera* mainCamera = nullptr;
    std::vector<engine::Camera*> cameras;

protected:
    void Attached() override;
};
