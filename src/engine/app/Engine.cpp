#include "engine/app/Engine.h"

#include "engine/DebugLog.h"
#include "engine/app/Application.h"
#include "engine/app/BetweenFrames.h"
#include "engine/audio/AudioDevice.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/input/Input.h"
#include "engine/render/TextCache.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Scene.h"
#include "engine/time/Ambient.h"
#include "engine/time/Time.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(const Options& options) {
    if (options.backend != BackendKind::HEADLESS) {
        mBackend = SdlBackend::Create(options.window);
        if (!mBackend) {
            if (options.backend == BackendKind::SDL) {
                DebugLog::LogError(
                    "no display: the window backend was asked for; running headless");
            } else {
                DebugLog::LogWarning("no display: running headless");
            }
        }
    }
    bool sound = options.sound;
    if (!mBackend) {
        HeadlessBackend::Options headless = options.headless;
        if (options.backend != BackendKind::HEADLESS) {
            // Standing in for a window: the window's size, drawn into memory so captures work.
            headless.width = options.window.width;
            headless.height = options.window.height;
            headless.drawing = HeadlessBackend::Drawing::MEMORY;
        }
        mBackend = std::make_unique<HeadlessBackend>(headless);
        sound = false;
    }
    Init(sound, options.fontPath);
}

Engine::Engine(std::unique_ptr<Backend> backend, bool sound) : mBackend(std::move(backend)) {
    if (!mBackend) {
        mBackend = std::make_unique<HeadlessBackend>();
    }
    Init(sound && !mBackend->IsHeadless(), {});
}

void Engine::Init(bool sound, const std::string& fontPath) {
    Time::Reset(&mBackend->GetClock());
    Ambient::Reset();
    Input::State().Reset();
    // Answers meant for a scene that is gone must not reach this one.
    BetweenFrames::Clear();
    Audio::Init(sound);
    if (!fontPath.empty() && GetRenderer().Text() != nullptr) {
        GetRenderer().Text()->SetFontPath(fontPath);
    }
    mScene = std::make_unique<Scene>();
    mScene->SetActive();
}

Engine::~Engine() {
    // The scene goes first: its components' destroy hooks may still stop routines and tweens.
    mScene.reset();
    BetweenFrames::Clear();
    RoutineRunner::Default().StopAll();
    TweenManager::Default().Clear();
    Audio::Shutdown();
    Time::Reset(nullptr);
    Application::sQuitting = false;
    Application::sQuitHolds = 0;
}

HeadlessBackend* Engine::Headless() {
    return dynamic_cast<HeadlessBackend*>(mBackend.get());
}

bool Engine::CaptureNextFrame(std::string path) {
    mScreenshotOk = false;
    if (!GetRenderer().CanCapture()) {
        DebugLog::LogWarning("no screenshot: frames are not drawn in this run (" + path + ")");
        return false;
    }
    mScreenshotPath = std::move(path);
    GetRenderer().SetKeepPixels(true);
    return true;
}

// One frame, always in this order:
//   1. advance the clocks (Time: real, unscaled and scaled delta, fixed steps due)
//   2. read platform input into the frame's input state; run the platform's answers posted
//      since the last frame (BetweenFrames)
//   3. run the fixed steps that are due (FixedUpdate, 0.02 s of game time each)
//   4. dispatch pointer events (the current event system)
//   5. update components (Start first for those that have not started)
//   6. resume routines waiting for the next frame, for seconds, a predicate or a tween
//   7. advance tweens, timelines, particles and audio
//   8. render: the scene into a draw list, and the list to the renderer unless it would show
//      exactly what is on screen already; a requested screenshot is written. A renderer that
//      shows nothing gets no draw list at all (see KeepDrawList)
//   9. resume routines waiting for the end of the frame
//  10. destroy what was marked for destruction
// Routines resumed in one phase run in the order they were suspended.
void Engine::RunFrame() {
    mBackend->BeginFrame();
    Time::Advance();

    HandleApplicationEvents(!mBackend->PollInput(Input::State()));
    Input::RunFeeders();
    Ambient::Advance(Time::UnscaledDeltaTime(), Input::State().Touched());
    BetweenFrames::RunPosted();

    for (int step = 0; step < Time::FixedStepsDue(); ++step) {
        mScene->FixedUpdate();
    }

    EventSystem::DispatchFrame();

    mScene->Update();

    RoutineRunner::Default().ResumeAfterUpdate();

    TweenManager::Default().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    TimelinePlayer::UpdateAll(Time::DeltaTime(), Time::UnscaledDeltaTime());
    ParticleWorld::Main().Advance(Time::DeltaTime());
    Audio::Advance(Time::UnscaledDeltaTime());

    Renderer& renderer = GetRenderer();
    mDrewLastFrame = false;
    if (renderer.ShowsFrames() || mKeepDrawList) {
        Render(renderer);
    }

    RoutineRunner::Default().ResumeEndOfFrame();

    mScene->DestroyMarked();
    ++mFrames;
}

void Engine::Render(Renderer& renderer) {
    const Color clear = SceneDrawer::ClearColor(*mScene);
    // A minimised window shows nothing: nothing is drawn until it is back (which asks a redraw).
    const bool shown = mBackend->IsVisible() || !mScreenshotPath.empty();
    if (shown) {
        mLastBuilt = mHaveOnScreen ? 1 - mOnScreen : 0;
        DrawList& list = mDrawLists[mLastBuilt];
        list.Begin(renderer.OutputWidth(), renderer.OutputHeight());
        list.SetTextCache(renderer.Text());
        mDrawer.Draw(*mScene, list);
        list.MergeBatches();
    }
    const DrawList& built = mDrawLists[mLastBuilt];
    const bool redraw = mBackend->TakeRedrawRequest();
    const bool unchanged =
        !shown || (mHaveOnScreen && !redraw && mScreenshotPath.empty() && clear == mOnScreenClear &&
                   built.SameAs(mDrawLists[mOnScreen]));
    if (!unchanged) {
        renderer.BeginFrame(clear);
        renderer.Draw(built);
        renderer.EndFrame();
        mOnScreen = mLastBuilt;
        mOnScreenClear = clear;
        mHaveOnScreen = true;
        mDrewLastFrame = true;
        ++mFramesDrawn;
    }
    if (!mScreenshotPath.empty()) {
        mScreenshotOk = renderer.SaveScreenshot(mScreenshotPath);
        if (mScreenshotOk) {
            DebugLog::Log("screenshot written: " + mScreenshotPath);
        }
        mScreenshotPath.clear();
        renderer.SetKeepPixels(false);
    }
}

void Engine::HandleApplicationEvents(bool quitAsked) {
    if (mBackend->TakeFocusLoss()) {
        mScene->SendApplicationFocus(false);
    }
    if (mBackend->TakeFocusGain()) {
        mScene->SendApplicationFocus(true);
    }
    mQuit = mQuit || quitAsked;
    if (mQuit && !mQuitSent) {
        // Once per run, however often the window is closed again while the game saves.
        mQuitSent = true;
        Application::sQuitting = true;
        mQuitAt = Time::RealtimeSinceStartup();
        mScene->SendApplicationQuit();
    }
}

bool Engine::StillSaving() const {
    return mQuitSent && Application::QuitHolds() > 0 &&
           Time::RealtimeSinceStartup() - mQuitAt < Application::QUIT_GRACE_SECONDS;
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !QuitRequested(); ++i) {
        RunFrame();
    }
}

double Engine::RestSeconds() const {
    if (mBackend->IsHeadless() || mQuitSent || !Ambient::Paused() || mDrewLastFrame ||
        TweenManager::Default().AnyMoving() || ParticleWorld::Main().AnyMoving() ||
        TimelinePlayer::AnyPlaying()) {
        return 0.0;
    }
    double rest = MAX_REST_SECONDS;
    const double timed = RoutineRunner::Default().SecondsUntilTimedWait();
    if (timed >= 0.0) {
        // Counted from this frame's start; the frame and its pacing took some of it already.
        const double spent = Time::RealtimeSinceStartup() - Time::UnscaledTime();
        rest = std::min(rest, timed - spent);
    }
    return rest;
}

void Engine::Run() {
    constexpr double SLICE = 0.008; // how soon an event ends a rest: well within a frame
    while (!QuitRequested()) {
        RunFrame();
        mBackend->WaitForNextFrame();
        for (double rest = RestSeconds(); rest > 0.0; rest -= SLICE) {
            if (mBackend->EventsWaiting() || BetweenFrames::Pending() > 0) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::duration<double>(std::min(rest, SLICE)));
        }
    }
}

} // namespace engine
