#pragma once

#include "engine/ui/UIEvent.h"
#include "platform/SavedGamesClient.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// How the game services behave, for playing each of the game's cloud failures
/// (--services): signed in and working, or sign-in refused, or one of the saved-games requests
/// failing every time.
enum class ServicesMode {
    SIGNED_IN = 0,
    SIGNED_OUT = 1,
    OPEN_FAILS = 2,
    READ_FAILS = 3,
    WRITE_FAILS = 4,
    MAX_SERVICES_MODE = 5
};

/// "signed-in", "signed-out", "open-fails", "read-fails", "write-fails".
std::string_view ServicesModeName(ServicesMode mode);
std::optional<ServicesMode> ParseServicesMode(std::string_view name);

/// The phone's game services: the services runtime, the player's sign-in with its two events,
/// and the saved-games client.
class GameServices {
public:
    /// Frames from the start of sign-in to its event.
    static constexpr int SIGN_IN_FRAMES = 2;

    explicit GameServices(std::shared_ptr<CloudStorage> storage,
                          ServicesMode mode = ServicesMode::SIGNED_IN);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    bool IsRuntimeInitialized() const { return mRuntimeInitialized; }
    void InitializeRuntime() { mRuntimeInitialized = true; }
    /// Initialises the client, which begins the player's sign-in: exactly one of the two events
    /// follows, on the main thread between frames, SIGN_IN_FRAMES frames later.
    void Initialize();

    engine::UIEvent<>& LoginSucceeded() { return mEvents->succeeded; }
    engine::UIEvent<>& LoginFailed() { return mEvents->failed; }
    bool IsSignedIn() const { return mClient.IsSignedIn(); }

    SavedGamesClient& SavedGames() { return mClient; }
    ServicesMode Mode() const { return mMode; }
    /// At the end of the game, while the scene still stands: delivers the answers on their way
    /// and what they ask for in turn (a level end's open leads to its write), so that the last
    /// progress reaches the cloud.
    void FinishAnswers();

    /// The services the game talks to: the installed ones, else a device without game services
    /// (sign-in always fails and nothing is kept).
    static GameServices& Current();
    /// Installs `services` (not owned); nullptr goes back to none.
    static void Use(GameServices* services);

private:
    struct Events {
        engine::UIEvent<> succeeded;
        engine::UIEvent<> failed;
    };

    ServicesMode mMode;
    SavedGamesClient mClient;
    /// Shared with the sign-in on its way, which must not outlive the services.
    std::shared_ptr<Events> mEvents = std::make_shared<Events>();
    bool mRuntimeInitialized = false;
};

} // namespace platform
