/*
 * Runs whole engines, headless or with a hidden SDL window, and checks what a frame does: the
 * order of its phases, when it draws at all, what ends up on screen, and how focus loss and
 * closing reach the scene. Each test builds a small scene, steps it with RunFrame or RunFrames,
 * and looks at the result through hooks and counters, the kept draw list, or a PNG capture read
 * back. A capture must be asked for before the frame it is to show. Draw-list vertices and
 * captured pixels count y from the top, while rect transforms count it from the bottom.
 */
#include "engine/app/Engine.h"
#include "engine/DebugLog.h"
#include "engine/app/Application.h"
#include "engine/render/GreyOverlay.h"
#include "engine/render/Painter.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/time/Time.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

/// A headless backend that draws `size` x `size` frames in memory, so captures show them.
std::unique_ptr<HeadlessBackend> DrawingBackend(int size) {
    HeadlessBackend::Options options;
    options.width = size;
    options.height = size;
    // With the default drawing mode the backend draws nowhere, and CaptureNextFrame returns false.
    options.drawing = HeadlessBackend::Drawing::MEMORY;
    return std::make_unique<HeadlessBackend>(options);
}

/// An overlay canvas at the scene's root.
SceneObject* AddCanvas(Scene& scene) {
    SceneObject* canvasObject = scene.CreateRectObject("canvas");
    canvasObject->AddComponent<Canvas>();
    return canvasObject;
}

/// Writes every hook the frame reaches into the log, tagged with the frame it ran in.
class Recorder : public Component, public Drawable, public IPointerDownHandler {
public:
    explicit Recorder(Log& log) : mLog(log) {}
    void Note(const std::string& what) {
        mLog.push_back(std::to_string(Time::FrameCount()) + " " + what);
    }
    bool destroyAt3 = true;

protected:
    void Start() override { StartRoutine(Loop()); }
    void FixedUpdate() override { Note("fixed"); }
    void Update() override {
        Note("update");
        // Started in frame 2, the tween is already running in frame 3, whose order is compared in
        // full. Its duration of 10 far outlasts four frames of 0.05, so it still ticks in frame 4,
        // after the recorder has gone.
        if (Time::FrameCount() == 2) {
            // The tween outlives the recorder; it writes to the log, never to the recorder.
            Tweens::Virtual(0, 1, 10, [log = &mLog](float) {
                log->push_back(std::to_string(Time::FrameCount()) + " tween");
            });
        }
        if (Time::FrameCount() == 3 && destroyAt3) {
            // Destroy only marks the object: drawing and the end-of-frame wait still reach it in
            // this frame, and OnDestroy comes last.
            GetObject().Destroy();
        }
    }
    void OnDestroy() override { Note("destroy"); }
    void OnPointerDown(PointerEventData&) override { Note("pointer"); }
    void Draw(DrawList&) override { Note("draw"); }

private:
    Routine Loop() {
        // The loop has no exit of its own; it stops when the object that started it is destroyed,
        // which is why frame 4 shows neither of its notes.
        for (;;) {
            co_await NextFrame{};
            Note("next-frame");
            co_await EndOfFrame{};
            Note("end-of-frame");
        }
    }
    Log& mLog;
};

std::vector<std::string> Frame(const Log& log, int frame) {
    std::vector<std::string> out;
    // The trailing space keeps frame 1 from also matching lines of frame 10 and later.
    const std::string prefix = std::to_string(frame) + " ";
    for (const std::string& line : log) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        if (line.rfind(prefix, 0) == 0) {
            out.push_back(line.substr(prefix.size()));
        }
    }
    return out;
}

} // namespace

TEST(Engine, RunsEveryPhaseOfAFrameInOrder) {
    HeadlessBackend::Options options;
    options.width = 100;
    options.height = 100;
    options.frameStep = 0.05; // two or three fixed steps a frame
    Engine engine(std::make_unique<HeadlessBackend>(options));
    engine.KeepDrawList(true); // the draw pass is one of the phases watched
    Scene& scene = engine.GetScene();
    scene.CreateObject("events")->AddComponent<EventSystem>();
    SceneObject* canvasObject = AddCanvas(scene);
    SceneObject* target = scene.CreateRectObject("target", canvasObject);
    target->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
    target->AddComponent<Image>();
    Log log;
    target->AddComponent<Recorder>(log);
    // Two waited frames put the press in frame 3, the one compared phase by phase. The point 50,
    // 50 is the middle of the 100 x 100 output, inside the target stretched over the canvas.
    engine.Headless()->Script().Wait(2).Down(50, 50).Wait(1).Up(50, 50);

    engine.RunFrames(4);

    // Frame 1: the routine starts in Start, so its first next-frame wait ends in frame 2.
    const std::vector<std::string> frame1 = Frame(log, 1);
    ASSERT_FALSE(frame1.empty());
    // In frame 1 the routine is still in its first next-frame wait, so no end-of-frame note can
    // follow the drawing.
    EXPECT_EQ(frame1.back(), "draw");
    const std::vector<std::string> expected3 = {"fixed",  "fixed",        "pointer",
                                                "update", "next-frame",   "tween",
                                                "draw",   "end-of-frame", "destroy"};
    std::vector<std::string> frame3 = Frame(log, 3);
    // The number of fixed steps depends on rounding; only their place matters.
    while (frame3.size() > 2 && frame3[0] == "fixed" && frame3[1] == "fixed" &&
           frame3[2] == "fixed") {
        // Drops surplus fixed steps until two are left, the number in the expected list; a frame
        // with three is then compared like one with two.
        frame3.erase(frame3.begin());
    }
    EXPECT_EQ(frame3, expected3);
    EXPECT_FALSE(engine.CaptureNextFrame(::testing::TempDir() + "never.png"))
        << "a run that draws nowhere has nothing to capture";
    // With the recorder gone its hooks are silent; the tween still reports because it belongs to
    // no object in the scene.
    EXPECT_EQ(Frame(log, 4), std::vector<std::string>{"tween"})
        << "destroyed at the end of frame 3";
}

TEST(Engine, AdvancesPlayingTimelinesEachFrame) {
    HeadlessBackend::Options options;
    options.frameStep = 0.05;
    Engine engine(std::make_unique<HeadlessBackend>(options));
    // The player is not attached to the scene: calling Play is enough for the engine's frames to
    // advance it.
    TimelinePlayer player;
    int fired = 0;
    player.AddTrack("texts").AddAction(0.12, [&fired] { ++fired; });
    player.SetDuration(1.0);
    player.Play();

    // Steps of 0.05 bring the player to 0.10 after two frames, short of the action at 0.12. The
    // third frame passes it at 0.15, and the fourth, at 0.20, must not fire it again.
    engine.RunFrames(2);
    EXPECT_EQ(fired, 0);
    engine.RunFrames(2);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(player.Time(), 0.2, 1e-6);
}

TEST(Engine, DrawsCamerasThenOverlayCanvasesAndCapturesTheFrame) {
    Engine engine(DrawingBackend(200));
    Scene& scene = engine.GetScene();

    SceneObject* cameraObject = scene.CreateObject("camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(1.0f); // 2 world units across 200 pixels of height
    camera->SetBackgroundColor(Color(0, 0, 1));

    // A red square sprite of 1 x 1 world units at the world origin: the centre of the screen.
    Bitmap red(100, 100, Color(1, 0, 0));
    auto sprite = Sprite::FromTexture(Texture::Create(red), "red");
    // 100 pixels at 100 per unit make the sprite one world unit wide, which this camera shows as
    // 100 screen pixels.
    sprite->pixelsPerUnit = 100;
    SceneObject* world = scene.CreateObject("sprite");
    world->AddComponent<SpriteRenderer>()->SetSprite(sprite);

    // An overlay image over the bottom quarter, above the sprite.
    SceneObject* canvasObject = AddCanvas(scene);
    SceneObject* bar = scene.CreateRectObject("bar", canvasObject);
    // The bar spans the full width and 0.3 of the height, 60 of the 200 rows. The zero size delta
    // below makes the rect match its anchors exactly.
    bar->GetRectTransform()->SetAnchors({0, 0}, {1, 0.3f});
    bar->GetRectTransform()->SetSizeDelta({0, 0});
    bar->AddComponent<Image>()->SetColor(Color(0, 1, 0));

    const std::string path = ::testing::TempDir() + "orbit-engine-frame.png";
    engine.CaptureNextFrame(path);
    engine.RunFrame();
    ASSERT_TRUE(engine.LastScreenshotOk());
    const Bitmap frame = LoadPng(path);
    ASSERT_EQ(frame.Width(), 200);
    ASSERT_EQ(frame.Height(), 200);
    // Rows count from the top here, so the bar takes rows 140..199 and the sprite 50..149. Row 145
    // lies in both and shows which is drawn on top; row 135 lies in the sprite alone.
    auto at = [&](int x, int y) { return frame.GetPixel(x, y); };
    // The sprite covers rows and columns 50..150; the bar the bottom 60 rows.
    EXPECT_EQ(at(100, 100), Color(1, 0, 0)) << "sprite at the centre";
    EXPECT_EQ(at(100, 20), Color(0, 0, 1)) << "background above it";
    EXPECT_EQ(at(100, 190), Color(0, 1, 0)) << "overlay along the bottom";
    EXPECT_EQ(at(100, 145), Color(0, 1, 0)) << "overlay over the sprite's lower edge";
    EXPECT_EQ(at(100, 135), Color(1, 0, 0));
    EXPECT_EQ(at(20, 100), Color(0, 0, 1)) << "the sprite is one unit wide";
}

TEST(Engine, AFrameThatShowsNothingNewIsNotDrawnAgain) {
    Engine engine(DrawingBackend(64));
    SceneObject* canvasObject = AddCanvas(engine.GetScene());
    SceneObject* box = engine.GetScene().CreateRectObject("box", canvasObject);
    box->GetRectTransform()->SetSizeDelta({20, 20});
    Image* image = box->AddComponent<Image>();

    // Only the first of the five frames has something new to show; the other four must leave the
    // count alone.
    engine.RunFrames(5);
    EXPECT_EQ(engine.FramesDrawn(), 1);
    image->SetColor(Color(1, 0, 0));
    engine.RunFrame();
    EXPECT_EQ(engine.FramesDrawn(), 2) << "a colour change is drawn";
    box->GetTransform().SetLocalPosition({3, 0, 0});
    engine.RunFrame();
    EXPECT_EQ(engine.FramesDrawn(), 3) << "a move is drawn";
    engine.RunFrame();
    EXPECT_EQ(engine.FramesDrawn(), 3);

    // A capture always draws, and shows the frame as it is.
    const std::string path = ::testing::TempDir() + "orbit-engine-idle.png";
    // Nothing has changed since the last drawn frame, so without the request this one would be
    // skipped and the count would stay at 3.
    engine.CaptureNextFrame(path);
    engine.RunFrame();
    EXPECT_EQ(engine.FramesDrawn(), 4);
    ASSERT_TRUE(engine.LastScreenshotOk());
    // Column 35 follows the move of 3 to the right from the frame's middle at 32, so the skipped
    // frames have lost neither the move nor the new colour.
    EXPECT_EQ(LoadPng(path).GetPixel(35, 32), Color(1, 0, 0));
    EXPECT_EQ(LoadPng(path).GetPixel(30, 10), Color::Black());
}

TEST(Engine, AHeadlessRunThatShowsNothingBuildsNoDrawListUnlessAsked) {
    Engine engine(std::make_unique<HeadlessBackend>());
    SceneObject* canvasObject = AddCanvas(engine.GetScene());
    SceneObject* box = engine.GetScene().CreateRectObject("box", canvasObject);
    box->GetRectTransform()->SetSizeDelta({20, 20});
    box->AddComponent<Image>();

    engine.RunFrames(3);
    // The box is there to be drawn, but the default headless backend shows nothing, so the list
    // stays empty and no frame counts as drawn until KeepDrawList asks for it.
    EXPECT_EQ(engine.LastDrawList().QuadCount(), 0);
    EXPECT_EQ(engine.FramesDrawn(), 0);
    engine.KeepDrawList(true);
    engine.RunFrame();
    EXPECT_EQ(engine.LastDrawList().QuadCount(), 1);
    EXPECT_EQ(engine.FramesDrawn(), 1);
}

namespace {

/// The quads of a frame in drawing order: the red byte of each (which image it is) and the output
/// x of its left edge.
std::vector<std::pair<int, float>> DrawnQuads(const Engine& engine) {
    std::vector<std::pair<int, float>> quads;
    const auto& vertices = engine.LastDrawList().Vertices();
    // Each quad adds four vertices and the first is its lower-left corner, so vertex i gives the
    // left edge. This holds only while the scene draws nothing but quads; triangle meshes would
    // break the stride of four.
    for (std::size_t i = 0; i + 3 < vertices.size(); i += 4) {
        quads.emplace_back(vertices[i].r, vertices[i].x);
    }
    return quads;
}

SceneObject* AddBox(Scene& scene, SceneObject* parent, float x, int red) {
    SceneObject* box = scene.CreateRectObject("box", parent);
    RectTransform* rect = box->GetRectTransform();
    // With anchors and pivot at the lower left, x is the distance from the parent's left edge to
    // the box's left edge, so offsets simply add up down the tree.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({x, 10});
    rect->SetSizeDelta({10, 10});
    // Red 0 makes a box without an image: it places its children but adds no quad. Other values
    // come back unchanged as the vertex's red byte, which names the box in the comparisons.
    if (red > 0) {
        box->AddComponent<Image>()->SetColor(Color(red / 255.0f, 0, 0));
    }
    return box;
}

} // namespace

// Frames keep what they worked out (world matrices, which objects draw and in what order) while
// nothing changes: every kind of change must still reach the next frame.
TEST(Engine, SteadyFramesFollowEveryChangeOfTheTree) {
    Engine engine(std::make_unique<HeadlessBackend>());
    engine.KeepDrawList(true);
    Scene& scene = engine.GetScene();
    SceneObject* canvas = AddCanvas(scene);
    SceneObject* left = AddBox(scene, canvas, 0, 0);
    SceneObject* right = AddBox(scene, canvas, 100, 0);
    SceneObject* a = AddBox(scene, left, 0, 10);
    SceneObject* b = AddBox(scene, left, 20, 20);
    // Several frames without a change let the engine settle on its kept results, so each change
    // below has to get past them.
    engine.RunFrames(3);
    const auto steady = DrawnQuads(engine);
    ASSERT_EQ(steady.size(), 2u);
    // Later positions are compared with this measured edge, so the test needs only the distances
    // between boxes, not where the canvas puts its origin.
    const float x0 = steady[0].second;
    using Quads = std::vector<std::pair<int, float>>;
    EXPECT_EQ(steady, (Quads{{10, x0}, {20, x0 + 20}}));

    // Neither child is touched, yet both must move by 30: their kept world matrices depend on the
    // parent's.
    left->GetRectTransform()->SetAnchoredPosition({30, 10});
    engine.RunFrame();
    EXPECT_EQ(DrawnQuads(engine), (Quads{{10, x0 + 30}, {20, x0 + 50}})) << "a parent moved";

    // Drawing follows sibling order, so b now comes before a while both keep their x.
    b->SetSiblingIndex(0);
    engine.RunFrame();
    EXPECT_EQ(DrawnQuads(engine), (Quads{{20, x0 + 50}, {10, x0 + 30}})) << "siblings reordered";

    a->SetActive(false);
    engine.RunFrame();
    EXPECT_EQ(DrawnQuads(engine), (Quads{{20, x0 + 50}})) << "an object switched off";

    a->SetActive(true);
    // Only the image is switched off; the object b stays active. Together with a coming back, this
    // makes two kinds of change in a single frame.
    b->GetComponent<Image>()->SetEnabled(false);
    engine.RunFrame();
    EXPECT_EQ(DrawnQuads(engine), (Quads{{10, x0 + 30}})) << "one on, a component off";

    // Passing false keeps the local placement instead of the place on screen: a sits at 0 within
    // its parent, so it jumps to the right box's edge at 100. It also draws after b now, as the
    // right box follows the left one.
    a->SetParent(right, false);
    b->GetComponent<Image>()->SetEnabled(true);
    engine.RunFrame();
    EXPECT_EQ(DrawnQuads(engine), (Quads{{20, x0 + 50}, {10, x0 + 100}}))
        << "moved to another parent";
    // Shows that a now follows its new parent; a kept link to the old one would leave it at 100.
    right->GetRectTransform()->SetAnchoredPosition({110, 10});
    engine.RunFrame();
    EXPECT_EQ(DrawnQuads(engine), (Quads{{20, x0 + 50}, {10, x0 + 110}})) << "its new parent moved";

    a->Destroy();
    // The new image belongs to the parent, so its quad comes before that of its child b, although
    // it was added last.
    left->AddComponent<Image>()->SetColor(Color(30 / 255.0f, 0, 0));
    engine.RunFrame();
    // A destroyed object leaves at the end of a frame, so the second frame is the first one sure
    // to be without it.
    engine.RunFrame();
    EXPECT_EQ(DrawnQuads(engine), (Quads{{30, x0 + 30}, {20, x0 + 50}}))
        << "one destroyed, an image added under the parent's children";
}

TEST(GreyOverlay, GreysItsRectExceptTheHolesItIsGiven) {
    Engine engine(DrawingBackend(100));
    Scene& scene = engine.GetScene();
    SceneObject* canvasObject = AddCanvas(scene);
    SceneObject* back = scene.CreateRectObject("white", canvasObject);
    back->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
    back->AddComponent<Image>();
    // The backdrop covers the lower half of the screen, as a camera viewport below a banner.
    SceneObject* backdrop = scene.CreateRectObject("backdrop", canvasObject);
    backdrop->GetRectTransform()->SetAnchors({0, 0}, {1, 0.5f});
    backdrop->GetRectTransform()->SetSizeDelta({0, 0});
    GreyOverlay* overlay = backdrop->AddComponent<GreyOverlay>();
    overlay->SetColor(Color(0, 0, 0, 0.5f));
    // Holes are fractions of the overlay's own rect, here 100 x 50 pixels, counted from its lower
    // left. The first covers x 50..100 and y 0..25; the second covers x 0..20 and y 25..50, which
    // is rows 50..75 from the top.
    overlay->SetHoles({Rect{0.5f, 0, 0.5f, 0.5f}, Rect{0, 0.5f, 0.2f, 0.5f}});

    struct Case {
        const char* name;
        bool fullScreen;
        // A count of -1 uses every hole given, and a count beyond the list uses as many as there
        // are: 5 behaves like 2 here.
        int holeCount;
        bool lowerRightClear; // inside the first hole
        bool upperLeftClear;  // inside the second
    };
    const Case cases[] = {{"both holes", false, -1, true, true},
                          {"first hole only", false, 1, true, false},
                          {"no holes", false, 0, false, false},
                          {"count past the end", false, 5, true, true},
                          {"full screen", true, -1, false, false}};
    const std::string path = ::testing::TempDir() + "orbit-overlay.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Full screen drops the holes but does not widen the overlay: row 20, above the backdrop,
        // has to stay white in that case too.
        overlay->SetFullScreen(c.fullScreen);
        overlay->SetHoleCount(c.holeCount);
        engine.CaptureNextFrame(path);
        engine.RunFrame();
        ASSERT_TRUE(engine.LastScreenshotOk());
        const Bitmap frame = LoadPng(path);
        const Color white = Color::White();
        // Column 40 lies between the second hole, which ends at 20, and the first, which starts at
        // 50. Black at half alpha over white leaves 0.5.
        const float grey = frame.GetPixel(40, 90).r; // the backdrop, outside both holes
        EXPECT_NEAR(grey, 0.5f, 0.01f);
        EXPECT_EQ(frame.GetPixel(50, 20), white) << "above the backdrop";
        EXPECT_EQ(frame.GetPixel(90, 90) == white, c.lowerRightClear);
        EXPECT_EQ(frame.GetPixel(10, 60) == white, c.upperLeftClear);
    }
}

TEST(RectMask, ClipsItsChildrenOnEveryRendererAndNestedMasksIntersect) {
    struct Case {
        const char* name;
        int windowW; // the SDL window; 0 draws headless into memory
        float frameAspect;
    };
    // The same scene goes through the memory renderer and the SDL one. In the last case a square
    // frame sits in the middle of a 300 x 100 window, so clip rectangles must move with the
    // frame's offset.
    const Case cases[] = {
        {"in memory", 0, 0.0f}, {"window", 100, 0.0f}, {"letterboxed window", 300, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Backend> backend;
        if (c.windowW == 0) {
            backend = DrawingBackend(100);
        } else {
            SdlBackend::Options options;
            options.width = c.windowW;
            options.height = 100;
            options.hidden = true;
            options.frameAspect = c.frameAspect;
            backend = SdlBackend::Create(options);
            if (!backend) {
                // Skips just this case, so the in-memory one still counts on a machine without a
                // video driver.
                continue; // no video driver here (SDL_VIDEODRIVER=offscreen expected)
            }
        }
        Engine engine(std::move(backend));
        Scene& scene = engine.GetScene();
        SceneObject* canvasObject = AddCanvas(scene);
        // Places a rect by its lower-left corner, measured from the parent's lower-left corner, so
        // screen positions are the sums along the chain of parents.
        const auto place = [&](const char* name, SceneObject* parent, float x, float y, float w,
                               float h) {
            SceneObject* o = scene.CreateRectObject(name, parent);
            RectTransform* rect = o->GetRectTransform();
            rect->SetAnchors({0, 0}, {0, 0});
            rect->SetPivot({0, 0});
            rect->SetAnchoredPosition({x, y});
            rect->SetSizeDelta({w, h});
            return o;
        };
        // The mask's own picture draws whole; its children only inside x 20..60, y 20..60.
        SceneObject* mask = place("mask", canvasObject, 20, 20, 40, 40);
        mask->AddComponent<Image>()->SetColor(Color(0, 0, 1));
        mask->AddComponent<RectMask>();
        // On screen this spans x 0..200 and y 30..50, past the mask on both sides. Without
        // clipping, the samples at x 10 and x 70 would be red.
        place("red", mask, -20, 10, 200, 20)->AddComponent<Image>()->SetColor(Color(1, 0, 0));
        // Inside the first mask, a second one reaching past it to x 80: green shows in 40..60.
        SceneObject* inner = place("inner", mask, 20, 0, 40, 10);
        inner->AddComponent<RectMask>();
        // The inner mask covers x 40..80 on screen and this strip starts at x 10, so it overruns
        // both masks. The sample at x 30 fails if the inner mask is ignored, the one at x 70 if
        // the outer is.
        place("green", inner, -30, 0, 200, 10)->AddComponent<Image>()->SetColor(Color(0, 1, 0));
        // After the masked subtree nothing is clipped.
        place("white", canvasObject, 0, 80, 100, 10)->AddComponent<Image>();

        const std::string path = ::testing::TempDir() + "orbit-mask.png";
        engine.CaptureNextFrame(path);
        engine.RunFrame();
        ASSERT_TRUE(engine.LastScreenshotOk());
        const Bitmap frame = LoadPng(path);
        // The game's frame within the capture (centred in a letterboxed window), y up.
        const int left = (frame.Width() - 100) / 2;
        // Captures count rows from the top, so y 0 is row 99 of the 100-row image.
        auto at = [&](int x, int y) { return frame.GetPixel(left + x, 99 - y); };
        const Color black = Color::Black();
        EXPECT_EQ(at(40, 40), Color(1, 0, 0)) << "a child inside the mask";
        EXPECT_EQ(at(10, 40), black) << "left of the mask";
        EXPECT_EQ(at(70, 40), black) << "right of the mask";
        EXPECT_EQ(at(40, 55), Color(0, 0, 1)) << "the mask's own picture";
        EXPECT_EQ(at(50, 25), Color(0, 1, 0)) << "both masks";
        EXPECT_EQ(at(30, 25), Color(0, 0, 1)) << "left of the inner mask";
        EXPECT_EQ(at(70, 25), black) << "inside the inner mask, outside the outer";
        // This strip spans the full width at y 80..90, so either end would be missing if a mask's
        // clip stayed in force after its children.
        EXPECT_EQ(at(5, 85), Color::White()) << "a sibling after the masks";
        EXPECT_EQ(at(95, 85), Color::White());
    }
}

TEST(Engine, NoDisplayFallsBackToHeadlessAndSaysSo) {
    // Emptied first, so the message looked for below can only come from the engine built here.
    DebugLog::ClearRing();
    Engine::Options options;
    options.backend = Engine::BackendKind::AUTO;
    options.window.hidden = true;
    {
        // An unknown video driver stands in for a machine with no display.
        const char* saved = std::getenv("SDL_VIDEODRIVER");
        // A copy is needed because setenv may invalidate the pointer getenv returned.
        const std::string keep = saved ? saved : "";
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        Engine engine(options);
        // The variable is put back before the first ASSERT, which would leave the test on failure
        // and hand the unknown driver to the tests that follow.
        if (saved) {
            setenv("SDL_VIDEODRIVER", keep.c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
        ASSERT_NE(engine.Headless(), nullptr);
        EXPECT_TRUE(DebugLog::Contains("no display"));
        engine.RunFrames(3);
        EXPECT_EQ(engine.FramesRun(), 3);
        EXPECT_EQ(engine.GetRenderer().OutputWidth(), options.window.width);
    }
}

namespace {

/// Counts what it is told of the application and, once closing, holds the quit for a few frames
/// as a save in flight would.
class LifecycleProbe : public Component {
public:
    int focusLost = 0;
    int quits = 0;
    // Both a setting and a countdown: 0 means the quit is not held, and a positive value is used
    // up by Update once the close has been heard.
    int holdFrames = 0;

protected:
    void OnApplicationFocus(bool hasFocus) override { focusLost += hasFocus ? 0 : 1; }
    void OnApplicationQuit() override {
        ++quits;
        if (holdFrames > 0) {
            Application::HoldQuit();
        }
    }
    void Update() override {
        // The countdown runs only after a quit was heard. Reaching 0 releases the hold once, and
        // the check above zero then keeps later frames from releasing it again.
        if (quits > 0 && holdFrames > 0 && --holdFrames == 0) {
            Application::ReleaseQuit();
        }
    }
};

} // namespace

TEST(Engine, FocusLossAndCloseReachTheSceneOnceAndASaveInFlightKeepsTheGameRunning) {
    struct Case {
        int holdFrames;
        long framesAfterClose; // frames run after the one that heard the close
    };
    // Held for 4 frames: the game closes after them. Held for ever: after the grace time.
    const long grace = static_cast<long>(Application::QUIT_GRACE_SECONDS * 60.0);
    // The hold of 1 << 30 frames is far longer than the run below, so the probe never releases it
    // and only the grace time can end that case.
    for (const Case c : {Case{0, 0}, Case{4, 4}, Case{1 << 30, grace}}) {
        Engine engine(std::make_unique<HeadlessBackend>());
        auto* probe = engine.GetScene().CreateObject("probe")->AddComponent<LifecycleProbe>();
        probe->holdFrames = c.holdFrames;
        auto& backend = *engine.Headless();
        engine.RunFrame();
        backend.LoseFocus();
        // The second frame shows that one loss of focus is reported once, not again in each frame
        // without it.
        engine.RunFrames(2);
        EXPECT_EQ(probe->focusLost, 1);
        EXPECT_FALSE(engine.QuitRequested());

        backend.RequestQuit(); // and the player keeps closing it: every frame reports a quit
        // The close is heard in this frame, and the count taken after it is the zero point for the
        // frames the hold adds.
        engine.RunFrame();
        const long closedAt = engine.FramesRun();
        // Just an upper bound: RunFrames must stop by itself once the quit goes through, or the
        // difference checked below would be close to 100000.
        engine.RunFrames(100000);
        EXPECT_TRUE(engine.QuitRequested());
        EXPECT_EQ(probe->quits, 1) << "a second close request changes nothing";
        // The allowance of one frame covers whether the closing frame's own Update already counts
        // towards the hold, and rounding in the grace time.
        EXPECT_NEAR(engine.FramesRun() - closedAt, c.framesAfterClose, 1) << c.holdFrames;
    }
}
