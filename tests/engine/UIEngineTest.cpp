#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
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
    game.engine->KeepDrawList(true);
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

namespace {

// A 200 x 200 frame drawn into memory, with an overlay canvas in screen pixels.
struct SmallFrame {
    SmallFrame() {
        HeadlessBackend::Options options;
        options.width = 200;
        options.height = 200;
        options.drawing = HeadlessBackend::Drawing::MEMORY;
        engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(options));
        canvas = engine->GetScene().CreateRectObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    // A 100 x 100 image with its lower-left corner at (50, 50).
    engine::Image* AddImage(engine::Color color) {
        engine::SceneObject* o = engine->GetScene().CreateRectObject("image", canvas);
        engine::RectTransform* rect = o->GetRectTransform();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({50, 50});
        rect->SetSizeDelta({100, 100});
        auto* image = o->AddComponent<engine::Image>();
        image->SetColor(color);
        return image;
    }
    // Colour at a point given from the bottom-left, as the game measures.
    engine::Color At(int x, int y) {
        engine->RunFrame();
        engine::Bitmap pixels;
        EXPECT_TRUE(engine->GetRenderer().ReadPixels(pixels));
        return pixels.GetPixel(x, pixels.Height() - 1 - y);
    }

    std::unique_ptr<Engine> engine;
    engine::SceneObject* canvas = nullptr;
};

bool IsRed(engine::Color c) {
    return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f;
}

} // namespace

TEST(UIEngine, RadialFillDrawsItsQuarterOnScreen) {
    SmallFrame frame;
    engine::Image* image = frame.AddImage({1, 0, 0, 1});
    image->SetType(engine::ImageType::FILLED);
    image->SetFillAmount(0.25f); // from the bottom, clockwise: the lower-left quarter
    EXPECT_TRUE(IsRed(frame.At(75, 75)));
    EXPECT_FALSE(IsRed(frame.At(125, 75)));
    EXPECT_FALSE(IsRed(frame.At(75, 125)));
    EXPECT_FALSE(IsRed(frame.At(125, 125)));
    image->SetFillAmount(0.75f);
    EXPECT_TRUE(IsRed(frame.At(125, 125)));
    EXPECT_FALSE(IsRed(frame.At(125, 75)));
}

TEST(UIEngine, KeptAspectSpriteDrawsInTheMiddleBand) {
    SmallFrame frame;
    engine::Image* image = frame.AddImage(engine::Color::White());
    // A red sprite twice as wide as tall: 100 x 50, the spare room put by the pivot, which is
    // the lower-left corner here, so the band lies along the bottom.
    image->SetSprite(engine::Sprite::FromTexture(
        engine::Texture::Create(engine::Bitmap(20, 10, {1, 0, 0, 1})), "band"));
    image->SetPreserveAspect(true);
    EXPECT_TRUE(IsRed(frame.At(100, 75)));
    EXPECT_TRUE(IsRed(frame.At(55, 55)));
    EXPECT_FALSE(IsRed(frame.At(100, 110)));
    EXPECT_FALSE(IsRed(frame.At(100, 140)));
    image->GetRectTransform()->SetPivot({0.5f, 0.5f}); // now centred on the middle
    image->GetRectTransform()->SetAnchoredPosition({100, 100});
    EXPECT_TRUE(IsRed(frame.At(100, 110)));
    EXPECT_FALSE(IsRed(frame.At(100, 60)));
    image->SetPreserveAspect(false);
    EXPECT_TRUE(IsRed(frame.At(100, 140)));
}
