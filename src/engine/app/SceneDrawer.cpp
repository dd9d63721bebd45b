#include "engine/app/SceneDrawer.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <functional>

namespace engine {

namespace {

/// The affine map that a projection `f` makes of the x-y plane around `origin` (exact for
/// orthographic cameras looking along z, which is how the game's 2-D views are seen).
Affine2 Linearise(const std::function<Vector3(Vector3)>& f, Vector3 origin) {
    const Vector3 o = f(origin);
    const Vector3 x = f(origin + Vector3(1, 0, 0));
    const Vector3 y = f(origin + Vector3(0, 1, 0));
    Affine2 m;
    m.a = x.x - o.x;
    m.b = x.y - o.y;
    m.c = y.x - o.x;
    m.d = y.y - o.y;
    m.tx = o.x - m.a * origin.x - m.c * origin.y;
    m.ty = o.y - m.b * origin.x - m.d * origin.y;
    return m;
}

template <class F> void ForEachDrawable(SceneObject& object, F&& f) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (!c->IsActiveAndEnabled()) {
            continue;
        }
        if (Drawable* d = c->AsDrawable()) {
            f(*c, *d);
        }
    }
}

Canvas* EnabledCanvas(SceneObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* canvas = dynamic_cast<Canvas*>(object.ComponentAt(i));
        if (canvas != nullptr && canvas->IsActiveAndEnabled()) {
            return canvas;
        }
    }
    return nullptr;
}

/// What a drawn component's draw reads of itself: an image is three cache lines.
constexpr std::size_t COMPONENT_BYTES = 192;

/// Asks for the cache lines of `bytes` bytes at `at` without waiting for them.
void Prefetch(const void* at, std::size_t bytes) {
    const char* first = static_cast<const char*>(at);
    for (std::size_t offset = 0; offset < bytes; offset += 64) {
        __builtin_prefetch(first + offset);
    }
    __builtin_prefetch(first + bytes - 1);
}

/// A stable insertion sort: the lists are a handful of cameras or canvases, and it needs no
/// scratch memory.
template <class T, class Less> void SortKeepingTies(std::vector<T>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) {
            std::swap(items[j], items[j - 1]);
        }
    }
}

} // namespace

Affine2 SceneDrawer::CameraMap(const Camera& camera) {
    return Linearise([&](Vector3 p) { return camera.WorldToScreenPoint(p); },
                     camera.GetTransform().Position() + Vector3(0, 0, camera.NearClipPlane() + 1));
}

Affine2 SceneDrawer::CanvasMap(const Canvas& canvas) {
    if (canvas.RenderCamera() == nullptr) {
        return Affine2{}; // an overlay: its world units are screen pixels
    }
    return Linearise([&](Vector3 p) { return canvas.WorldToScreenPoint(p); },
                     canvas.GetTransform().Position());
}

Color SceneDrawer::ClearColor(const Scene& scene) {
    const Camera* first = nullptr;
    for (const Camera* camera : scene.Cameras()) {
        if (camera->IsActiveAndEnabled() &&
            (first == nullptr || camera->Depth() < first->Depth())) {
            first = camera;
        }
    }
    return first != nullptr ? first->BackgroundColor() : Color::Black();
}

void SceneDrawer::Collect(SceneObject& object) {
    if (!object.ActiveSelf()) {
        return;
    }
    if (Canvas* canvas = EnabledCanvas(object)) {
        // its whole tree draws with the canvas, under the groups of the objects above it
        mPathGroups.clear();
        mPathMarks.clear();
        mPathLinked = false;
        mAncestors.clear();
        for (const SceneObject* above = object.Parent(); above; above = above->Parent()) {
            mAncestors.push_back(above);
        }
        for (auto above = mAncestors.rbegin(); above != mAncestors.rend(); ++above) {
            EnterGroups(**above);
        }
        const std::size_t first = mSteps.size();
        CollectCanvasTree(object);
        mCanvasesInTree.push_back({canvas, first, mSteps.size() - first});
        return;
    }
    ForEachDrawable(object, [&](Component&, Drawable& d) {
        mWorldInTree.push_back({&d, &object, 0, static_cast<int>(mWorldInTree.size())});
    });
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Collect(*object.Child(i));
    }
}

void SceneDrawer::CollectCanvasTree(SceneObject& object) {
    if (!object.ActiveSelf()) {
        return;
    }
    const bool grouped = EnterGroups(object);
    ForEachDrawable(object, [&](Component& c, Drawable& d) { AddStep(c, d, false); });
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        CollectCanvasTree(*object.Child(i));
    }
    ForEachDrawable(object, [&](Component& c, Drawable& d) {
        if (d.HasDrawAfterChildren()) {
            AddStep(c, d, true);
        }
    });
    if (grouped) {
        LeaveGroups();
    }
}

bool SceneDrawer::EnterGroups(const SceneObject& object) {
    const auto mark = static_cast<uint32_t>(mPathGroups.size());
    for (std::size_t i = 0; i < mGroupObjects.size(); ++i) {
        if (mGroupObjects[i] == &object) {
            mPathGroups.push_back(CanvasGroup::All()[i]);
        }
    }
    if (mPathGroups.size() == mark) {
        return false;
    }
    mPathMarks.push_back(mark);
    mPathLinked = false;
    return true;
}

void SceneDrawer::LeaveGroups() {
    mPathGroups.resize(mPathMarks.back());
    mPathMarks.pop_back();
    mPathLinked = false;
}

void SceneDrawer::AddStep(Component& component, Drawable& drawable, bool afterChildren) {
    if (!mPathLinked) {
        // Nearest object first, each object's groups in the order they were made.
        mPathFirst = static_cast<uint32_t>(mGroupLinks.size());
        for (std::size_t m = mPathMarks.size(); m-- > 0;) {
            const std::size_t end =
                m + 1 < mPathMarks.size() ? mPathMarks[m + 1] : mPathGroups.size();
            for (std::size_t i = mPathMarks[m]; i < end; ++i) {
                mGroupLinks.push_back({mPathGroups[i], i + 1 == end});
            }
        }
        mPathCount = static_cast<uint32_t>(mGroupLinks.size()) - mPathFirst;
        mPathLinked = true;
    }
    mSteps.push_back(
        {&drawable, &component, &component.GetObject(), mPathFirst, mPathCount, afterChildren});
}

float SceneDrawer::GroupAlpha(const Step& step) const {
    // As CanvasGroup::AlphaAt multiplies them: enabled groups from the object up, stopping after
    // an object with a group that ignores its parents.
    float alpha = 1.0f;
    bool stop = false;
    for (uint32_t i = step.firstGroup; i < step.firstGroup + step.groupCount; ++i) {
        const GroupLink& link = mGroupLinks[i];
        if (link.group->Enabled()) {
            alpha *= link.group->Alpha();
            stop = stop || link.group->IgnoreParentGroups();
        }
        if (stop && link.lastOnObject) {
            break;
        }
    }
    return alpha;
}

void SceneDrawer::Refresh(const Scene& scene) {
    if (&scene == mScene && Scene::TreeVersion() == mTreeVersion &&
        CanvasGroup::Generation() == mGroupGeneration && !mPrune) {
        return;
    }
    mScene = &scene;
    mTreeVersion = Scene::TreeVersion();
    mGroupGeneration = CanvasGroup::Generation();
    mPrune = false;
    mWorldInTree.clear();
    mSteps.clear();
    mGroupLinks.clear();
    mCanvasesInTree.clear();
    mGroupObjects.clear();
    for (const CanvasGroup* group : CanvasGroup::All()) {
        mGroupObjects.push_back(&group->GetObject());
    }
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        Collect(*scene.Root(i));
    }
}

void SceneDrawer::DrawCanvas(const CanvasSteps& canvas, DrawList& list) {
    // A draw reads its component, object and transform, scattered over the heap and pushed out
    // of the caches by the rasteriser's threads since the last frame. Asked for a few steps
    // early, their fetches overlap instead of queueing one behind the other: the component and
    // object first, the transform once the object that points to it has arrived.
    constexpr std::size_t FAR = 4;
    constexpr std::size_t NEAR = 2;
    const std::size_t end = canvas.first + canvas.count;
    for (std::size_t i = canvas.first; i < end; ++i) {
        if (i + FAR < end) {
            Prefetch(mSteps[i + FAR].component, COMPONENT_BYTES);
            Prefetch(mSteps[i + FAR].object, sizeof(SceneObject));
        }
        if (i + NEAR < end) {
            Prefetch(&mSteps[i + NEAR].object->GetTransform(), sizeof(RectTransform));
        }
        const Step& step = mSteps[i];
        if (step.afterChildren) {
            step.drawable->DrawAfterChildren(list);
            mPrune = mPrune || !step.drawable->HasDrawAfterChildren();
        } else {
            step.drawable->DrawInGroups(list, GroupAlpha(step));
        }
    }
}

void SceneDrawer::Draw(const Scene& scene, DrawList& list) {
    Refresh(scene);
    // Sorting orders may change from frame to frame without the tree changing.
    mWorld.assign(mWorldInTree.begin(), mWorldInTree.end());
    for (WorldItem& item : mWorld) {
        item.order = item.drawable->SortingOrder();
    }
    std::sort(mWorld.begin(), mWorld.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    mCanvases.clear();
    for (const CanvasSteps& canvas : mCanvasesInTree) {
        mCanvases.push_back(&canvas);
    }
    SortKeepingTies(mCanvases, [](const CanvasSteps* a, const CanvasSteps* b) {
        return a->canvas->SortingOrder() < b->canvas->SortingOrder();
    });

    std::vector<Camera*>& cameras = mCameras;
    cameras.clear();
    for (Camera* camera : scene.Cameras()) {
        if (camera->IsActiveAndEnabled()) {
            cameras.push_back(camera);
        }
    }
    SortKeepingTies(cameras,
                    [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });

    if (cameras.empty()) {
        list.SetTransform(Affine2{});
        for (const WorldItem& item : mWorld) {
            item.drawable->Draw(list);
        }
    }
    for (Camera* camera : cameras) {
        const bool wholeScreen = camera->ViewportRect().x <= 0 && camera->ViewportRect().y <= 0 &&
                                 camera->ViewportRect().width >= 1 &&
                                 camera->ViewportRect().height >= 1;
        if (!wholeScreen) {
            list.SetTransform(Affine2{});
            list.PushClip(camera->PixelRect());
        }
        list.SetTransform(CameraMap(*camera));
        for (const WorldItem& item : mWorld) {
            if ((camera->CullingMask() & (1 << item.object->Layer())) != 0) {
                item.drawable->Draw(list);
            }
        }
        for (const CanvasSteps* steps : mCanvases) {
            if (steps->canvas->RenderCamera() == camera) {
                list.SetTransform(CanvasMap(*steps->canvas));
                DrawCanvas(*steps, list);
            }
        }
        if (!wholeScreen) {
            list.PopClip();
        }
    }
    for (const CanvasSteps* steps : mCanvases) {
        if (steps->canvas->RenderCamera() == nullptr) {
            list.SetTransform(Affine2{});
            DrawCanvas(*steps, list);
        }
    }
    list.SetTransform(Affine2{});
}

} // namespace engine
