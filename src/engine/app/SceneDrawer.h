#pragma once

#include "engine/render/DrawList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class CanvasGroup;
class Component;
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
        SceneObject* object;
        int order;
        int sequence;
    };
    /// One call of a canvas tree's walk, kept between frames, with the canvas groups above its
    /// object: the links [firstGroup, firstGroup + groupCount), nearest first.
    struct Step {
        Drawable* drawable;
        /// Fetched a few steps ahead of the draw, with the object's transform (see DrawCanvas).
        const Component* component;
        const SceneObject* object;
        uint32_t firstGroup;
        uint32_t groupCount;
        bool afterChildren;
    };
    struct GroupLink {
        const CanvasGroup* group;
        bool lastOnObject;
    };
    struct CanvasSteps {
        Canvas* canvas;
        std::size_t first;
        std::size_t count;
    };

    /// Walks the tree again when what it holds may have changed (Scene::TreeVersion, and
    /// CanvasGroup::Generation for the groups above each graphic): which drawables are enabled,
    /// their hierarchy order, and which groups sit above them. Everything else is read each frame.
    void Refresh(const Scene& scene);
    void Collect(SceneObject& object);
    void CollectCanvasTree(SceneObject& object);
    /// Puts the groups on `object` on the walk's path; returns whether it has any.
    bool EnterGroups(const SceneObject& object);
    void LeaveGroups();
    void AddStep(Component& component, Drawable& drawable, bool afterChildren);
    /// What CanvasGroup::AlphaAt gives for the step's object, from its links.
    float GroupAlpha(const Step& step) const;
    void DrawCanvas(const CanvasSteps& canvas, DrawList& list);
    static Affine2 CameraMap(const Camera& camera);
    static Affine2 CanvasMap(const Canvas& canvas);

    const Scene* mScene = nullptr;
    uint64_t mTreeVersion = 0;
    uint64_t mGroupGeneration = 0;
    /// Some step called an empty DrawAfterChildren: the next frame walks again without it.
    bool mPrune = false;
    std::vector<WorldItem> mWorldInTree;
    std::vector<WorldItem> mWorld;
    std::vector<Step> mSteps;
    std::vector<GroupLink> mGroupLinks;
    /// While walking: the objects that hold the groups, in the order the groups were made; the
    /// groups on the path from the root down, and where each object's own begin.
    std::vector<const SceneObject*> mGroupObjects;
    std::vector<const CanvasGroup*> mPathGroups;
    std::vector<uint32_t> mPathMarks;
    std::vector<const SceneObject*> mAncestors;
    /// The links of the path as it is, unless it changed since they were made.
    uint32_t mPathFirst = 0;
    uint32_t mPathCount = 0;
    bool mPathLinked = false;
    std::vector<CanvasSteps> mCanvasesInTree;
    std::vector<const CanvasSteps*> mCanvases;
    std::vector<Camera*> mCameras;
};

} // namespace engine
