#include "GardenProgram.h"

#include "SaveDirectory.h"
#include "ServicesSetup.h"
#include "ShowScreen.h"
#include "StoreNotice.h"
#include "content/Art.h"
#include "content/DesktopArt.h"
#include "content/GameScene.h"
#include "content/ServiceConfig.h"
#include "content/Sounds.h"
#include "core/DefaultSeed.h"
#include "debug/DebugSettingsManager.h"
#include "engine/DebugLog.h"
#include "engine/app/Engine.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "platform/AddressOpener.h"
#include "save/PlayerSaveState.h"
#include "shell/OrbitAPI.h"
#include "stage/OrbitConstants.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <string>

namespace {

// A run nobody watches (a capture, or headless without --frames) stops once the start-up has
// built and shown the first board, about 1.5 s in.
constexpr int UNATTENDED_FRAMES = 180;
constexpr int WINDOW_WIDTH = 540;
constexpr int WINDOW_HEIGHT = 960;
// Captures show the whole 1080 x 1920 reference at one pixel per unit.
constexpr int CAPTURE_WIDTH = 1080;
constexpr int CAPTURE_HEIGHT = 1920;
constexpr int WINDOW_ICON_SIZE = 128;

std::shared_ptr<engine::PreferenceStore> OpenStore(const std::string& dir) {
    if (dir.empty()) {
        engine::DebugLog::LogWarning("no data directory: settings last only for this run");
        return std::make_unique<engine::MemoryPreferenceStore>(
            engine::PreferenceStatus::MEMORY_ONLY);
    }
    std::shared_ptr<engine::PreferenceStore> store = engine::OpenPreferenceStore(dir);
    engine::DebugLog::LogNotice("saves: " + dir);
    if (store->Status() != engine::PreferenceStatus::OK) {
        engine::DebugLog::LogWarning("preferences: " + store->StatusText());
    }
    return store;
}

engine::Engine::Options EngineOptions(const AppOptions& options, bool capture) {
    engine::Engine::Options result;
    result.backend = options.headless ? engine::Engine::BackendKind::HEADLESS
                                      : engine::Engine::BackendKind::AUTO;
    result.window.title = "Orbit Garden";
    result.window.appId = ORBIT_APP_ID;
    // A phone game: laid out in portrait, and a wider or resized window shows it centred.
    result.window.frameAspect = 9.0f / 16.0f;
    result.window.width = options.width > 0 ? options.width
                          : capture         ? CAPTURE_WIDTH
                                            : WINDOW_WIDTH;
    result.window.height = options.height > 0 ? options.height
                           : capture          ? CAPTURE_HEIGHT
                                              : WINDOW_HEIGHT;
    if (capture) {
        // The captured moment is the same whatever the machine's speed.
        result.window.fixedFrameStep = 1.0 / 60.0;
        result.window.frameCap = 0;
        result.window.hidden = true;
    }
    result.headless.width = result.window.width;
    result.headless.height = result.window.height;
    result.headless.drawing =
        capture ? engine::HeadlessBackend::Drawing::MEMORY : engine::HeadlessBackend::Drawing::NONE;
    result.sound = !capture && !options.headless;
    return result;
}

/// Paints the window's icon and its sides once the game runs, and gives them to the window when
/// done: the launch never waits for them, and they take no time from the video's start.
class WindowDressing : public engine::Component {
public:
    engine::SdlBackend* window = nullptr;

    void Start() override {
        icon = std::async(std::launch::async,
                          [] { return content::DesktopArt::AppIcon(WINDOW_ICON_SIZE); });
        fill = std::async(std::launch::async, content::DesktopArt::SpaceFill);
    }

    void Update() override {
        if (Ready(icon)) {
            window->SetIcon(icon.get());
        }
        if (Ready(fill)) {
            window->SetFill(fill.get());
        }
        if (!icon.valid() && !fill.valid()) {
            SetEnabled(false);
        }
    }

private:
    static bool Ready(const std::future<engine::Bitmap>& picture) {
        return picture.valid() &&
               picture.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    std::future<engine::Bitmap> icon;
    std::future<engine::Bitmap> fill;
};

/// The game's scene with the facade added last, so that the seed, the speeds and the switches the
/// command line sets are in place when its start-up begins.
void BuildGame(engine::Scene& scene, const AppOptions& options,
               std::shared_ptr<engine::PreferenceStore> store) {
    content::GameSceneOptions sceneOptions;
    sceneOptions.withFacade = false;
    content::GameScene game = content::BuildGameScene(scene, sceneOptions);
    if (options.speed) {
        game.constants->OverrideAllAnimationSpeeds(*options.speed);
    }
    DebugSettingsManager* settings = DebugSettingsManager::Instance;
    if (!settings) {
        settings = game.apiObject->AddComponent<DebugSettingsManager>();
    }
    settings->MAIN_MENU = !options.noMenu;
    if (!options.show.empty()) {
        PrepareShowScreen(options.show, game, *settings);
    }
    platform::ServiceSettings services = platform::ServiceSettings::Current();
    for (const auto& [name, value] : options.settings) {
        content::SetServiceSetting(services, name, value);
    }
    platform::ServiceSettings::Use(std::move(services));
    if (options.noGuides) {
        settings->CUTSCENE_0 = false;
        settings->TUTORIAL_SWAP = false;
        settings->TUTORIAL_BOOSTER = false;
        settings->TUTORIAL_BOSS = false;
    }
    OrbitAPI::sRandomSeed = options.seed.value_or(DEFAULT_SEED);
    game.apiObject->AddComponent<OrbitAPI>();
    OrbitUI::AddStoreNotice(scene, game.uiObject, std::move(store));
}

/// Runs the frames the options ask for; returns the exit code.
int RunFrames(engine::Engine& engine, const AppOptions& options, bool capture) {
    const bool headless = engine.GetBackend().IsHeadless();
    int frames = options.frames;
    if (frames == 0 && (capture || headless)) {
        frames = UNATTENDED_FRAMES;
    }
    if (frames == 0) {
        engine.Run();
        return EXIT_SUCCESS;
    }
    for (int frame = 1; frame <= frames && !engine.QuitRequested(); ++frame) {
        if (capture && frame == frames) {
            engine.CaptureNextFrame(options.screenshot);
        }
        engine.RunFrame();
        if (!capture) {
            engine.GetBackend().WaitForNextFrame();
        }
    }
    if (capture && !engine.LastScreenshotOk()) {
        std::cerr << "orbit-garden: could not write " << options.screenshot << "\n";
        return EXIT_FAILURE;
    }
    if (capture) {
        std::cout << "wrote " << options.screenshot << " (" << engine.GetBackend().Name() << ", "
                  << frames << " frames)\n";
    }
    return EXIT_SUCCESS;
}

} // namespace

int RunGarden(const AppOptions& options) {
    const bool capture = !options.screenshot.empty();
    if (capture && !options.headless && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        // Real frames with no display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    const std::string dir =
        options.dataDir.empty() ? engine::PlatformDataDirectory("orbit-garden") : options.dataDir;
    std::unique_ptr<engine::DataDirectoryLock> lock;
    if (!dir.empty() && !TakeSaveDirectory(dir, lock, !capture && !options.headless)) {
        return EXIT_FAILURE;
    }
    std::shared_ptr<engine::PreferenceStore> store = OpenStore(dir);
    PlayerSaveState::UsePreferenceStore(store);
    platform::GameServices services(OpenCloud(options, dir), ServicesModeOf(options));
    // The pictures and sounds are made on workers while the video opens: pictures are only
    // pixels until first drawn, and the scene build waits for whatever is not done.
    std::future<void> art = std::async(std::launch::async, content::Art::PaintOnce);
    std::future<void> sounds = std::async(std::launch::async, [] { content::Sounds::All(); });
    int code = EXIT_FAILURE;
    {
        engine::Engine engine(EngineOptions(options, capture));
        // A player at a window gets the system's browser and mail program, and never waits on
        // a disk for a cloud answer; a run nobody watches only logs the address, and gets its
        // answers on the same frames every time.
        platform::SystemAddressOpener systemOpener;
        const bool watched = !capture && !engine.GetBackend().IsHeadless();
        platform::AddressOpener::Use(watched ? &systemOpener : nullptr);
        services.SavedGames().answers = watched ? platform::SavedGamesClient::Answers::WHEN_READY
                                                : platform::SavedGamesClient::Answers::NEXT_FRAME;
        platform::GameServices::Use(&services);
        auto* window = dynamic_cast<engine::SdlBackend*>(&engine.GetBackend());
        if (window && capture) {
            // A capture shows the same frames on any machine: it has its pictures from the start.
            window->SetIcon(content::DesktopArt::AppIcon(WINDOW_ICON_SIZE));
            window->SetFill(content::DesktopArt::SpaceFill());
        }
        BuildGame(engine.GetScene(), options, store);
        if (window && !capture) {
            engine.GetScene()
                .CreateObject("WindowDressing")
                ->AddComponent<WindowDressing>()
                ->window = window;
        }
        code = RunFrames(engine, options, capture);
        services.FinishAnswers();
        platform::AddressOpener::Use(nullptr);
    }
    platform::GameServices::Use(nullptr);
    // The scene is gone: close the preference store before the process ends.
    OrbitAPI::playerSaveState.reset();
    PlayerSaveState::ResetSharedStores();
    store.reset();
    return code;
}
