/*
 * Turns one input state per frame into hover, press, drag and release calls on component handlers.
 * Process raycasts once, then runs UpdateHover, Press, Drag and Release in that order, all passing
 * on the same event. Handlers may destroy objects or this system itself, so objects kept across
 * handler calls are paired with a lifetime watch, and StillDispatching is asked before members are
 * used again. Of the enabled systems, only the one enabled last is driven by DispatchFrame.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerCollider.h"
#include "engine/ui/SpriteRenderer.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace engine {

namespace {

// Kept in the order of enabling; the back is the current system, and when it goes the one enabled
// before it takes over.
std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

template <class H> bool HasHandler(const SceneObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        // Handler interfaces are found by a cast across from Component. Disabled components do not
        // count, so the search in FindHandler climbs past them.
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest ancestor with an enabled handler of that kind.
template <class H> SceneObject* FindHandler(SceneObject* from) {
    // A null start gives nullptr, so a press or release over nothing needs no check by the caller.
    for (SceneObject* o = from; o; o = o->Parent()) {
        if (HasHandler<H>(*o)) {
            return o;
        }
    }
    return nullptr;
}

// Calls every enabled handler of that kind on the object. Handlers may change the object's
// components or destroy things: the list is taken first and each is checked before its call.
template <class H, class Call> void Execute(SceneObject* object, Call call) {
    if (!object) {
        return;
    }
    // After this list is built the object itself is not touched again, so a handler may destroy
    // it. Components added by a handler get no call this time.
    std::vector<std::pair<Component*, LifetimeWatch>> targets;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* c = object->ComponentAt(i);
        if (dynamic_cast<H*>(c)) {
            targets.emplace_back(c, c->Watch());
        }
    }
    for (auto& [component, watch] : targets) {
        // Alive comes first because the pointer may dangle. A component that an earlier handler
        // disabled is skipped.
        if (watch.Alive() && component->IsActiveAndEnabled()) {
            call(*dynamic_cast<H*>(component));
        }
    }
}

// Sibling indices from the root down: in the order the hierarchy is drawn, parents first.
std::vector<int> HierarchyPath(const SceneObject& object) {
    // An object with sibling index 2 under a root with index 1 gives {1, 2}.
    std::vector<int> path;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        path.push_back(o->SiblingIndex());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Draw order key of a hit: larger draws later, on top. Tier 1 is the overlay, above all that
// cameras show; within a camera (by depth), group 0 is the world and group 1 its canvases.
struct Candidate {
    SceneObject* object;
    int tier;
    float depth;
    int group;
    int sortingOrder;
    std::vector<int> path;
    // A later field counts only when all earlier ones are equal. Paths compare element by element,
    // {1} < {1, 2} < {2}, so a child lies above its parent and a later sibling above both. The
    // tuple refers to the members and must not outlive the candidate.
    auto Key() const { return std::tie(tier, depth, group, sortingOrder, path); }
};

} // namespace

EventSystem* EventSystem::Current() {
    auto& systems = EnabledSystems();
    return systems.empty() ? nullptr : systems.back();
}

void EventSystem::DispatchFrame() {
    if (EventSystem* current = Current()) {
        current->Process(Input::State());
    }
}

void EventSystem::OnEnable() {
    auto& systems = EnabledSystems();
    // Erasing first keeps one entry per system and moves it to the back, which makes it current.
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
    systems.push_back(this);
}

void EventSystem::OnDisable() {
    auto& systems = EnabledSystems();
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
    // Whatever was hovered is left; a press in progress is dropped without a release, so a
    // release after the input comes back cannot reach a stale target.
    std::vector<Held> chain = std::move(mHoverChain);
    // State is reset before any handler runs, so HoveredObject and PressTarget already answer
    // nullptr inside an exit handler.
    mHoverChain.clear();
    mPressActive = false;
    mPressTarget = {};
    mDragTarget = {};
    mDragging = false;
    // Being destroyed (or the scene going) is no switch-off: nothing is told then, as the
    // handlers may be going too.
    if (Enabled() && GetObject().ActiveInHierarchy()) {
        return;
    }
    PointerEventData event;
    event.position = Input::State().PointerPosition();
    for (const Held& held : chain) {
        SceneObject* object = held.Get();
        // An object can still be alive yet marked for destruction; it gets no exit either.
        if (object && !object->MarkedForDestroy()) {
            Execute<IPointerExitHandler>(object, [&](auto& h) { h.OnPointerExit(event); });
        }
    }
}

std::vector<SceneObject*> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<Candidate> hits;
    const Scene& scene = GetScene();
    for (Graphic* graphic : Graphic::All()) {
        if (!graphic->RaycastTarget() || !graphic->IsActiveAndEnabled() ||
            &graphic->GetScene() != &scene) {
            continue;
        }
        // Only what the frame draws can be hit, in the order it is drawn.
        Canvas* canvas = graphic->DrawingCanvas();
        if (!canvas) {
            continue;
        }
        // No render camera means an overlay canvas, which goes into tier 1 below with a fixed
        // depth of 0.
        const Camera* camera = canvas->RenderCamera();
        if (camera && !camera->IsActiveAndEnabled()) {
            continue;
        }
        SceneObject& object = graphic->GetObject();
        // A group that does not block removes the graphic from the candidates, so whatever lies
        // behind it can be hit.
        if (!CanvasGroup::BlocksRaycastsAt(object) || !graphic->Raycast(screenPoint)) {
            continue;
        }
        // Tier is compared first: an overlay canvas with sorting order -5 still beats a camera's
        // canvas with order 100.
        hits.push_back({&object, camera ? 0 : 1, camera ? camera->Depth() : 0.0f, 1,
                        canvas->SortingOrder(), HierarchyPath(object)});
    }
    for (PointerCollider* collider : PointerCollider::All()) {
        if (!collider->IsActiveAndEnabled() || &collider->GetScene() != &scene) {
            continue;
        }
        SceneObject& object = collider->GetObject();
        // The nearest camera in front that shows the object and hits it.
        const Camera* best = nullptr;
        // Depth is compared before the raycast, so only a camera that could win is tested. At
        // equal depth the earlier camera stays.
        for (const Camera* camera : scene.Cameras()) {
            if (camera->IsActiveAndEnabled() &&
                Layers::InMask(camera->CullingMask(), object.Layer()) &&
                (!best || camera->Depth() > best->Depth()) &&
                collider->Raycast(*camera, screenPoint)) {
                best = camera;
            }
        }
        if (best) {
            // Without a sprite the sorting order is 0. Group 0 puts the object below any canvas
            // hit at the same camera depth, whatever the sorting orders.
            const SpriteRenderer* sprite = object.GetComponent<SpriteRenderer>();
            hits.push_back({&object, 0, best->Depth(), 0, sprite ? sprite->SortingOrder() : 0,
                            HierarchyPath(object)});
        }
    }
    // Descending, so the top-most comes first. Two hit components on one object have equal draw
    // keys when they share a canvas, and the object is then listed once for each.
    std::sort(hits.begin(), hits.end(),
              [](const Candidate& a, const Candidate& b) { return a.Key() > b.Key(); });
    std::vector<SceneObject*> out;
    out.reserve(hits.size());
    for (const Candidate& c : hits) {
        out.push_back(c.object);
    }
    return out;
}

SceneObject* EventSystem::RaycastTopMost(Vector2 screenPoint) const {
    std::vector<SceneObject*> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

SceneObject* EventSystem::HoveredObject() const {
    return mHoverChain.empty() ? nullptr : mHoverChain.front().Get();
}

SceneObject* EventSystem::PressTarget() const {
    // Also nullptr while a press is in progress that found no handler, or whose target has been
    // destroyed.
    return mPressActive ? mPressTarget.Get() : nullptr;
}

bool EventSystem::StillDispatching(const LifetimeWatch& self) const {
    // The watch must be taken before the handlers run. It is tested first because the second check
    // reads members that are gone after destruction.
    return self.Alive() && IsActiveAndEnabled();
}

void EventSystem::FillEvent(PointerEventData& event) const {
    // The event is reused through the frame, so this is called again whenever press or drag state
    // has changed. Position, delta and hit are set by Process.
    event.pressPosition = mPressPosition;
    event.pointerPress = mPressActive ? mPressTarget.Get() : nullptr;
    event.pointerDrag = mPressActive ? mDragTarget.Get() : nullptr;
    event.dragging = mDragging;
}

void EventSystem::Process(const InputState& input) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    const LifetimeWatch self = Watch();
    PointerEventData event;
    event.position = input.PointerPosition();
    event.delta = input.PointerDelta();
    // With no pointer present the hit is null, and UpdateHover then sends exits to everything
    // still hovered.
    SceneObject* hit = input.PointerPresent() ? RaycastTopMost(event.position) : nullptr;
    const LifetimeWatch hitWatch = hit ? hit->Watch() : LifetimeWatch();
    // Hover and press handlers may destroy the hit object; later steps then see nullptr instead of
    // a stale pointer.
    auto currentHit = [&] { return hitWatch.Alive() ? hit : nullptr; };

    event.hit = hit;
    UpdateHover(hit, event);
    if (!StillDispatching(self)) {
        return;
    }
    // Press comes before release, so when both are reported in one frame the press is still
    // completed.
    if (input.PrimaryWentDown()) {
        event.hit = currentHit();
        Press(event.hit, event);
        if (!StillDispatching(self)) {
            return;
        }
    }
    if (mPressActive && (event.delta.x != 0 || event.delta.y != 0)) {
        event.hit = currentHit();
        Drag(event);
        if (!StillDispatching(self)) {
            return;
        }
    }
    // A release whose press was forgotten, for example because the system was disabled in between,
    // is ignored.
    if (input.PrimaryReleased() && mPressActive) {
        event.hit = currentHit();
        event.canceled = input.PrimaryCanceled();
        Release(event.hit, event);
    }
}

void EventSystem::UpdateHover(SceneObject* hit, PointerEventData& event) {
    std::vector<Held> chain;
    for (SceneObject* o = hit; o; o = o->Parent()) {
        chain.push_back({o, o->Watch()});
    }
    auto contains = [](const std::vector<Held>& list, SceneObject* object) {
        // Get returns nullptr for a destroyed entry, so a new object at a reused address is not
        // taken for the old one.
        return std::any_of(list.begin(), list.end(),
                           [&](const Held& h) { return h.Get() == object; });
    };
    // Moving from A to its sibling B under P, old is {A, P} and the new chain {B, P}: A gets an
    // exit, B an enter, and P nothing.
    const std::vector<Held> old = std::move(mHoverChain);
    // Copied, not moved: the loops below walk the local chain while a handler that disables the
    // system empties the member.
    mHoverChain = chain;
    const LifetimeWatch self = Watch();
    FillEvent(event);
    // Exits first, from the object left upward, then enters from the top down to the new one.
    for (const Held& h : old) {
        SceneObject* o = h.Get();
        if (o && !contains(chain, o)) {
            Execute<IPointerExitHandler>(o, [&](auto& handler) { handler.OnPointerExit(event); });
            if (!StillDispatching(self)) {
                return;
            }
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        SceneObject* o = it->Get();
        if (o && !contains(old, o)) {
            Execute<IPointerEnterHandler>(o, [&](auto& handler) { handler.OnPointerEnter(event); });
            if (!StillDispatching(self)) {
                return;
            }
        }
    }
}

void EventSystem::Press(SceneObject* hit, PointerEventData& event) {
    mPressPosition = event.position;
    SceneObject* downTarget = FindHandler<IPointerDownHandler>(hit);
    // The nearest down handler wins even if a click handler is closer; the click handler is only
    // the fallback.
    SceneObject* target = downTarget ? downTarget : FindHandler<IPointerClickHandler>(hit);
    // Searched separately, so a button inside a draggable panel can take the press while the panel
    // takes the drag.
    SceneObject* drag = FindHandler<IDragHandler>(hit);
    // Set even when no target was found; the release then ends the press without calling any
    // handler.
    mPressActive = true;
    mDragging = false;
    mPressTarget = target ? Held{target, target->Watch()} : Held{};
    mDragTarget = drag ? Held{drag, drag->Watch()} : Held{};
    FillEvent(event);
    // Null when the press target was found through its click handler, and Execute then does
    // nothing.
    Execute<IPointerDownHandler>(downTarget, [&](auto& h) { h.OnPointerDown(event); });
}

void EventSystem::Drag(PointerEventData& event) {
    SceneObject* drag = mDragTarget.Get();
    if (!drag) {
        return;
    }
    const LifetimeWatch self = Watch();
    if (!mDragging) {
        // Measured in a straight line from the press, not summed. With a threshold of 10 and a
        // press at (100, 100), (106, 107) is about 9.2 away and waits, while (106, 108) is exactly
        // 10 and begins.
        if (Vector2::Distance(event.position, mPressPosition) < mDragThreshold) {
            return;
        }
        // Set before FillEvent so that OnBeginDrag already sees dragging as true.
        mDragging = true;
        FillEvent(event);
        Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(event); });
        // The target is fetched again because the begin handler may have destroyed it. Otherwise
        // OnDrag follows in the same frame.
        if (!StillDispatching(self) || !(drag = mDragTarget.Get())) {
            return;
        }
    }
    FillEvent(event);
    Execute<IDragHandler>(drag, [&](auto& h) { h.OnDrag(event); });
}

void EventSystem::Release(SceneObject* hit, PointerEventData& event) {
    const LifetimeWatch self = Watch();
    // Filled before the reset below, so the handlers still see the press and drag they are ending.
    FillEvent(event);
    SceneObject* press = mPressTarget.Get();
    SceneObject* drag = mDragTarget.Get();
    const bool wasDragging = mDragging;
    // The press is over before any handler runs, so a handler that presses again starts clean.
    mPressActive = false;
    mPressTarget = {};
    mDragTarget = {};
    mDragging = false;

    SceneObject* overClick = FindHandler<IPointerClickHandler>(hit);
    // When nothing at or above the hit takes clicks, a down handler is accepted, so a control that
    // only takes presses can still count as released over.
    if (!overClick) {
        overClick = FindHandler<IPointerDownHandler>(hit);
    }
    // Handlers are compared, not hits: pressing one child of a button and releasing over another
    // counts. The null check keeps two missing targets from matching.
    event.releasedOverPress = press && overClick == press;
    const bool click = event.releasedOverPress && !event.canceled;
    // Taken before the first handler runs, since press and drag are plain pointers used again
    // after it.
    const LifetimeWatch pressWatch = press ? press->Watch() : LifetimeWatch();
    const LifetimeWatch dragWatch = drag ? drag->Watch() : LifetimeWatch();

    Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(event); });
    if (!StillDispatching(self)) {
        return;
    }
    if (click && pressWatch.Alive()) {
        Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(event); });
        if (!StillDispatching(self)) {
            return;
        }
    }
    // Cancellation is not looked at here: a canceled touch loses its click but still ends its
    // drag.
    if (wasDragging && dragWatch.Alive()) {
        Execute<IEndDragHandler>(drag, [&](auto& h) { h.OnEndDrag(event); });
    }
}

} // namespace engine
