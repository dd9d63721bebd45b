#include "ShellTestScene.h"

#include "core/GameManager.h"
#include "core/Manager.h"
#include "engine/DebugLog.h"
#include "engine/Random.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "platform/GameServices.h"
#include "platform/Toasts.h"
#include "stage/CameraWrapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using shell_test::ShellScene;

namespace {

/// Stands in for the game core's managers: notes the frame of every pass it takes part in.
class PassRecorder : public Manager {
public:
    PassRecorder(std::vector<std::string>& log, const engine::Engine& engine)
        : Manager(ManagerTypes::INPUT, 0, 0), mLog(log), mEngine(engine) {}
    MessageList Update() override {
        mLog.push_back("core@" + std::to_string(mEngine.FramesRun()));
        return {};
    }

private:
    std::vector<std::string>& mLog;
    const engine::Engine& mEngine;
};

/// Stands in for the level flow's per-cycle routine: notes its start, then plays for `frames`
/// frames the way a move played back would.
engine::Routine LevelPass(std::vector<std::string>& log, const engine::Engine& engine, int frames) {
    log.push_back("level@" + std::to_string(engine.FramesRun()) + "+" + std::to_string(frames));
    for (int i = 0; i < frames; ++i) {
        co_await engine::NextFrame{};
    }
}

/// Leaves the game core with one manager, a recorder of its passes into `log`.
void RecordCorePasses(ShellScene& s, std::vector<std::string>& log) {
    GameManager& core = *s.facade->gameManager;
    for (ManagerTypes slot : {ManagerTypes::NPC, ManagerTypes::BOARD, ManagerTypes::USER_EXPERIENCE,
                              ManagerTypes::REFEREE}) {
        core.SetManagerFactory(slot, {});
    }
    core.SetManagerFactory(ManagerTypes::INPUT, [&log, &engine = *s.engine] {
        return std::make_unique<PassRecorder>(log, engine);
    });
    core.CreateAndRegisterManagers();
}

int FrameOf(const std::string& entry) {
    return std::stoi(entry.substr(entry.find('@') + 1));
}

} // namespace

TEST(FacadeTest, OneInstanceThatSetsUpTheCoreAndTheSaveState) {
    engine::DebugLog::ClearRing();
    {
        ShellScene s;
        EXPECT_EQ(OrbitAPI::Instance, s.facade);
        ASSERT_NE(s.facade->gameManager, nullptr);
        EXPECT_EQ(GameManager::Instance, s.facade->gameManager.get());
        EXPECT_NE(OrbitAPI::playerSaveState, nullptr);
        EXPECT_TRUE(engine::DebugLog::Contains("savegame-: logging in"));
        // Set-up seeds the one generator with 10.
        EXPECT_EQ(engine::Random::Generator().State(), engine::RandomGenerator(10).State());
        s.facade->CopySceneReferences();
        EXPECT_EQ(s.facade->ui, s.ui);
        EXPECT_EQ(s.facade->effects, s.effects);
        EXPECT_EQ(s.facade->inputSystem, s.inputObject);
    }
    EXPECT_EQ(OrbitAPI::Instance, nullptr);
    EXPECT_EQ(GameManager::Instance, nullptr);
}

TEST(FacadeTest, ASeedFromTheCommandLineReplacesTheDefault) {
    OrbitAPI::sRandomSeed = 1234;
    {
        ShellScene s;
        EXPECT_EQ(engine::Random::Generator().State(), engine::RandomGenerator(1234).State());
    }
    OrbitAPI::sRandomSeed = DEFAULT_SEED;
}

TEST(FacadeTest, SceneReferencesFoundByName) {
    ShellScene s(false);
    EXPECT_EQ(OrbitRefs::Instance, s.refs);
    EXPECT_EQ(OrbitRefs::ui, s.ui);
    EXPECT_EQ(OrbitRefs::effects, s.effects);
    EXPECT_EQ(OrbitRefs::inputSystem, s.inputObject);
    EXPECT_EQ(OrbitRefs::uiBootstrapFilesDir, "ui_files/");
}

TEST(FacadeTest, MainLoopAlternatesCorePassesWithLevelPasses) {
    ShellScene s;
    std::vector<std::string> log;
    RecordCorePasses(s, log);

    // Idle passes and passes that play a move for a few frames, in turn.
    const std::vector<int> lengths = {0, 0, 3, 0, 1, 5, 0, 0};
    std::size_t pass = 0;
    s.facade->SetLevelCycle([&] {
        const int frames = pass < lengths.size() ? lengths[pass] : 0;
        ++pass;
        return LevelPass(log, *s.engine, frames);
    });
    s.facade->StartRoutine(s.facade->StartMainLoop(), "main");
    s.engine->RunFrames(14);

    ASSERT_GE(log.size(), 2 * lengths.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].rfind(i % 2 == 0 ? "core@" : "level@", 0), 0u) << "entry " << i;
    }
    for (std::size_t i = 1; i + 1 < log.size(); i += 2) {
        const int length = std::stoi(log[i].substr(log[i].find('+') + 1));
        // The core's next pass waits for the level pass to end, however many frames it plays.
        EXPECT_EQ(FrameOf(log[i + 1]) - FrameOf(log[i]), length) << log[i];
    }
    // Frame by frame: a core pass waits for the end of its frame, so an idle level pass starts
    // there and the next core pass follows at once; a level pass that plays on resumes after
    // the updates of later frames, and the core pass comes right after its last one.
    const std::vector<std::string> expected = {"core@0",  "level@0+0",  "core@0",  "level@1+0",
                                               "core@1",  "level@2+3",  "core@5",  "level@5+0",
                                               "core@5",  "level@6+1",  "core@7",  "level@7+5",
                                               "core@12", "level@12+0", "core@12", "level@13+0"};
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 16), expected);
}

TEST(FacadeTest, MainLoopWithoutLevelFlowRunsTheCoreOncePerFrame) {
    ShellScene s;
    std::vector<std::string> log;
    RecordCorePasses(s, log);
    s.facade->StartRoutine(s.facade->StartMainLoop(), "main");
    s.engine->RunFrames(5);
    // The first pass runs as the loop starts, before any frame; then one at the end of each.
    EXPECT_EQ(log, (std::vector<std::string>{"core@0", "core@0", "core@1", "core@2", "core@3",
                                             "core@4"}));
}

TEST(FacadeTest, InputSwitchBlocksTouchesAndTheLastCallWins) {
    ShellScene s;
    engine::SceneObject* box = s.AddBox("box", 100, 100, 200, 200);
    auto* button = box->AddComponent<engine::Button>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    auto tap = [&] {
        s.Script().Tap(150, 150);
        s.engine->RunFrames(3);
    };

    tap();
    EXPECT_EQ(clicks, 1);
    s.facade->SetInputActive(false);
    s.facade->SetInputActive(false);
    tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(s.inputObject->ActiveSelf());
    // Calls do not nest: one call switches it back on.
    s.facade->SetInputActive(true);
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST(FacadeTest, WaitingForTheMenuEndsOnceItCloses) {
    ShellScene s;
    bool passed = false;
    auto waiter = [](OrbitAPI& api, bool& flag) -> engine::Routine {
        co_await api.WaitForMainMenuToClose();
        flag = true;
    };
    s.facade->StartRoutine(waiter(*s.facade, passed));
    s.engine->RunFrames(3);
    EXPECT_FALSE(passed);
    s.facade->isMenuClosing = true;
    s.engine->RunFrames(1);
    EXPECT_TRUE(passed);

    // Once closed, later waits pass straight through.
    bool again = false;
    s.facade->StartRoutine(waiter(*s.facade, again));
    EXPECT_TRUE(again);
}

TEST(FacadeTest, CameraViewportLeavesTheTopToTheBanner) {
    ShellScene s;
    auto* first = s.Scene().CreateObject("cam0")->AddComponent<engine::Camera>();
    auto* second = s.Scene().CreateObject("cam1")->AddComponent<engine::Camera>();
    // Only the game's cameras, as the wrapper lists them, make room for the banner.
    auto* other = s.Scene().CreateObject("tool")->AddComponent<engine::Camera>();
    auto* wrapper = first->GetObject().AddComponent<CameraWrapper>();
    wrapper->mainCamera = first;
    wrapper->cameras = {first, second};
    s.facade->SetCameraViewport(true);
    EXPECT_FLOAT_EQ(other->ViewportRect().height, 1.0f);
    for (engine::Camera* camera : {first, second}) {
        const engine::Rect v = camera->ViewportRect();
        EXPECT_FLOAT_EQ(v.x, 0.0f);
        EXPECT_FLOAT_EQ(v.y, 0.0f);
        EXPECT_FLOAT_EQ(v.width, 1.0f);
        EXPECT_FLOAT_EQ(v.height, 0.87f);
    }
    s.facade->SetCameraViewport(false);
    EXPECT_FLOAT_EQ(first->ViewportRect().height, 1.0f);
}

TEST(FacadeTest, DeletingTheSaveClearsEveryLocalKey) {
    ShellScene s;
    s.store->SetInt("level", 4);
    s.store->SetString("cutscene0", "1");
    s.facade->DeleteSaveGame();
    EXPECT_FALSE(s.store->HasKey("level"));
    EXPECT_FALSE(s.store->HasKey("cutscene0"));
}

TEST(FacadeTest, FailedSignInFinishesTheCloudLoad) {
    ShellScene s;
    engine::DebugLog::ClearRing();
    EXPECT_FALSE(OrbitAPI::playerSaveState->IsCloudLoadingCompleted());
    s.facade->OnUserLoginFailed();
    EXPECT_TRUE(OrbitAPI::playerSaveState->IsCloudLoadingCompleted());
    EXPECT_TRUE(engine::DebugLog::Contains("User login failed."));
}

namespace {

/// Game services on a cloud of the test's own, installed while it lives.
struct Services {
    Services() { platform::GameServices::Use(&services); }
    ~Services() { platform::GameServices::Use(nullptr); }
    std::shared_ptr<platform::MemoryCloud> cloud = std::make_shared<platform::MemoryCloud>();
    platform::GameServices services{cloud};
};

TEST(FacadeTest, ASignedInPlayersCloudIsReadAndDeletingTheSaveDeletesItToo) {
    Services services;
    const std::string text = "level:System.Int32_6;";
    services.cloud->Store(PlayerSaveState::SAVE_GAME_NAME,
                          platform::Bytes(text.begin(), text.end()));
    ShellScene s;
    s.store->SetInt("level", 2);
    s.engine->RunFrames(platform::GameServices::SIGN_IN_FRAMES + 3);
    ASSERT_TRUE(OrbitAPI::playerSaveState->IsCloudLoadingCompleted());
    EXPECT_TRUE(OrbitAPI::playerSaveState->isUserLoggedIn);
    EXPECT_EQ(OrbitAPI::playerSaveState->GetInt("level"), 6);

    s.facade->DeleteSaveGame();
    s.engine->RunFrames(2);
    EXPECT_FALSE(s.store->HasKey("level"));
    platform::Bytes left;
    services.cloud->Load(PlayerSaveState::SAVE_GAME_NAME, left);
    EXPECT_TRUE(left.empty());
    EXPECT_FALSE(PlayerSaveState::cloudSavedGame->IsOpen());
}

TEST(FacadeTest, ADisabledFacadeHearsNoSignIn) {
    Services services;
    ShellScene s;
    EXPECT_EQ(services.services.LoginSucceeded().ListenerCount(), 1);
    s.facade->SetEnabled(false);
    EXPECT_EQ(services.services.LoginSucceeded().ListenerCount(), 0);
    EXPECT_EQ(services.services.LoginFailed().ListenerCount(), 0);
    s.engine->RunFrames(platform::GameServices::SIGN_IN_FRAMES + 3);
    EXPECT_FALSE(OrbitAPI::playerSaveState->isUserLoggedIn);
    s.facade->SetEnabled(true);
    EXPECT_EQ(services.services.LoginSucceeded().ListenerCount(), 1);
}

} // namespace

namespace {

TEST(FacadeTest, AReadWithNoOpenedSavedGameFinishesTheCloudLoadAndSaysSo) {
    ShellScene s;
    platform::Toasts::Current().Clear();
    PlayerSaveState::cloudSavedGame.reset();
    OrbitAPI::playerSaveState->LoadGame();
    EXPECT_TRUE(OrbitAPI::playerSaveState->IsCloudLoadingCompleted());
    EXPECT_EQ(platform::Toasts::Current().History(),
              std::deque<std::string>{"Load game failure, cloud save is null"});
}

} // namespace
