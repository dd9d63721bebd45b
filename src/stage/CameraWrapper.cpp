/*
 * Publishes the last attached wrapper and falls back to the engine's main camera when it is
 * missing or has none.
 */
#include "stage/CameraWrapper.h"

#include "engine/scene/Camera.h"

CameraWrapper::~CameraWrapper() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void CameraWrapper::Attached() {
    Instance = this;
}

engine::Camera* CameraWrapper::Main() {
    return Instance && Instance->mainCamera ? Instance->mainCamera : engine::Camera::Main();
}
