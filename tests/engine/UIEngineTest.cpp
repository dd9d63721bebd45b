#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using engine::Engine;
using engine::HeadlessBackend;

namespace {

// Notes the frames in which the game saw the space key and the pointer go down.
class KeyWatcher : public engine::Component {
public:
    std::vector<long> spaceFrames;
    std::vector<long> pressFrames;

protected:
    void Update() override {
        const long frame = engine::Input::State().Frame();
        if (engine::Input::GetKeyDown(engine::Key::Space)) {
            spaceFrames.push_back(frame);
        }
        if (engine::Input::GetMouseButtonDown(0)) {
            pressFrames.push_back(frame);
        }
    }
};

// A half-size window showing a canvas laid out for 1080 x 1920, with a button at (100, 200) in
// canvas units, 300 x 150.
struct HalfSizeGame {
    HalfSizeGame() {
        HeadlessBackend::Options options;
        options.width = 540;
        options.height = 960;
        engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(options));
        engine::Scene& scene = engine->GetScene();
        engine::SceneObject* canvas = scene.CreateRectObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>(); // 1080 x 1920, matching the width
        scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        engine::SceneObject* o = scene.CreateRectObject("Start", canvas);
        engine::RectTransform* rect = o->GetRectTransform();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({100, 200});
        rect->SetSizeDelta({300, 150});
        image = o->AddComponent<engine::Image>();
        button = o->AddComponent<engine::Button>();
        button->OnClick().AddListener([this] { ++clicks; });
        watcher = scene.CreateObject("Watcher")->AddComponent<KeyWatcher>();
    }
    engine::ScriptedInput& Script() { return engine->Headless()->Script(); }

    std::unique_ptr<Engine> engine;
    engine::Image* image = nullptr;
    engine::Button* button = nullptr;
    KeyWatcher* watcher = nullptr;
    int clicks = 0;
};

} // namespace

TEST(UIEngine, ScriptedTapClicksAButtonLaidOutForTheReferenceScreen) {
    HalfSizeGame game;
    // Canvas units are two screen pixels here: the button covers x 50..200, y 100..175.
    game.Script().Tap(60, 110).Wait(2).Tap(250, 110).Wait(2).Tap(199, 174);
    game.engine->RunFrames(10);
    EXPECT_EQ(game.clicks, 2);
    // The button was drawn where it is hit (output pixels, top-left origin).
    bool drawnThere = false;
    for (const engine::DrawVertex& v : game.engine->LastDrawList().Vertices()) {
        drawnThere =
            drawnThere || (std::abs(v.x - 200) < 0.5f && std::abs(v.y - (960 - 175)) < 0.5f);
    }
    EXPECT_TRUE(drawnThere);
}

TEST(UIEngine, InputOfAFrameIsWhatItsUpdateSees) {
    HalfSizeGame game;
    game.Script()
        .Wait(1)
        .Press(engine::Key::Space)
        .Down(10, 10)
        .Wait(1)
        .Up(10, 10)
        .Release(engine::Key::Space);
    game.engine->RunFrames(4);
    ASSERT_EQ(game.watcher->spaceFrames.size(), 1u);
    ASSERT_EQ(game.watcher->pressFrames.size(), 1u);
    EXPECT_EQ(game.watcher->spaceFrames[0], game.watcher->pressFrames[0]);
    EXPECT_EQ(game.clicks, 0); // pressed outside the button
}
