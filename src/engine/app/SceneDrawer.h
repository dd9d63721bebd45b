#pragma once

#include "engine/render/DrawList.h"

#include <vector>

namespace engine {

class Camera;
class Canvas;
class Scene;
class SceneObject;

/// Turns a scene into a frame's draw list, in the order a player expects to see it:
///  1. for each camera, by increasing depth: the drawables outside any canvas whose layer the
///     camera shows (by sorting order, ties in hierarchy order), then the canvases it renders
///     (screen-space camera and world-space canvases, by sorting order);
///  2. the screen-space overlay canvases, by sorting order, over everything.
/// Within a canvas everything draws in hierarchy order, parents behind children.
/// With no camera at all, world positions are taken as screen pixels.
class SceneDrawer {
public:
    void Draw(const Scene& scene, DrawList& list);
    /// Colour a frame is cleared to: the first camera's background, or black.
    static Color ClearColor(const Scene& scene);

private:
    struct WorldItem {
        Drawable* drawable;
        int layer;
        int order;
        int sequence;
    };

    void Collect(SceneObject& object);
    void DrawCanvasTree(SceneObject& object, DrawList& list);
    static Affine2 CameraMap(const Camera& camera);
    static Affine2 CanvasMap(const Canvas& canvas);

    std::vector<WorldItem> mWorld;
    std::vector<Canvas*> mCanvases;
    std::vector<Camera*> mCameras;
};

} // namespace engine
