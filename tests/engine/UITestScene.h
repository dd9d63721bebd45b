#pragma once

#include "engine/Screen.h"
#include "engine/input/InputState.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

#include <string>
#include <vector>

namespace ui_test {

/// Writes every pointer event it gets as "object:Event" into a shared log.
class Recorder : public engine::Component,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    explicit Recorder(std::vector<std::string>& log) : mLog(log) {}
    void OnPointerEnter(engine::PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Add("Exit"); }
    void OnPointerDown(engine::PointerEventData&) override { Add("Down"); }
    void OnPointerUp(engine::PointerEventData&) override { Add("Up"); }
    void OnPointerClick(engine::PointerEventData&) override { Add("Click"); }
    void OnBeginDrag(engine::PointerEventData&) override { Add("BeginDrag"); }
    void OnDrag(engine::PointerEventData&) override { Add("Drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Add("EndDrag"); }

private:
    void Add(const char* what) { mLog.push_back(GetObject().Name() + ":" + what); }
    std::vector<std::string>& mLog;
};

/// A 1080 x 1920 screen with an overlay canvas (canvas units are pixels) and an event system,
/// driven frame by frame from its own input state.
class UIScene {
public:
    UIScene() {
        engine::Screen::SetSize(1080, 1920, 160);
        canvasObject = scene.CreateRectObject("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        eventObject = scene.CreateObject("EventSystem");
        events = eventObject->AddComponent<engine::EventSystem>();
    }

    /// An image whose lower-left corner is (x, y) from its parent's lower-left corner, under
    /// `parent` (the canvas when nullptr, so screen pixels).
    engine::Image* AddImage(const std::string& name, float x, float y, float w, float h,
                            engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = scene.CreateRectObject(name, parent ? parent : canvasObject);
        engine::RectTransform* rect = o->GetRectTransform();
        // Placed from the parent's lower-left corner.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({x, y});
        rect->SetSizeDelta({w, h});
        return o->AddComponent<engine::Image>();
    }

    Recorder* Record(engine::Component* on) { return on->GetObject().AddComponent<Recorder>(log); }

    /// Runs one frame: `feed` gives the frame's events, then the event system dispatches.
    template <class Feed> void Frame(Feed feed) {
        input.BeginFrame();
        feed(input);
        events->Process(input);
    }
    void Frame() {
        Frame([](engine::InputState&) {});
    }
    void Down(float x, float y) {
        Frame([&](engine::InputState& in) { in.PointerDown(x, y); });
    }
    void Move(float x, float y) {
        Frame([&](engine::InputState& in) { in.PointerMove(x, y); });
    }
    void Up(float x, float y) {
        Frame([&](engine::InputState& in) { in.PointerUp(x, y); });
    }
    void Tap(float x, float y) {
        Down(x, y);
        Up(x, y);
    }
    std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    // First, so that it outlives the scene and whatever its handlers write while it goes.
    std::vector<std::string> log;
    engine::Scene scene;
    engine::SceneObject* canvasObject;
    engine::Canvas* canvas;
    engine::SceneObject* eventObject;
    engine::EventSystem* events;
    engine::InputState input;
};

} // namespace ui_test
