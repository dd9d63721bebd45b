/*
 * Ties sign-in and the saved-games client to the game's frames. The mode given at construction
 * decides whether sign-in succeeds and which client requests are made to fail. Initialize posts a
 * delayed callback that updates the client and then raises one of two events; FinishAnswers drains
 * what is still waiting at the end of the game.
 */
#include "platform/GameServices.h"

#include "engine/DebugLog.h"
#include "engine/app/BetweenFrames.h"

#include <array>
#include <utility>

namespace platform {

namespace {

// The order must follow ServicesMode, since the index is cast to and from the enum: "read-fails"
// is at 3, as READ_FAILS is.
constexpr std::array<std::string_view, static_cast<size_t>(ServicesMode::MAX_SERVICES_MODE)>
    MODE_NAMES = {"signed-in", "signed-out", "open-fails", "read-fails", "write-fails"};

GameServices* sInstalled = nullptr;

/// Posts `raise` to run after `frames` more frame starts.
void AfterFrames(int frames, std::function<void()> raise) {
    if (frames <= 1) {
        engine::BetweenFrames::Post(std::move(raise));
        return;
    }
    // Counts down by posting itself again: with 2 frames, this callback only posts `raise`, which
    // runs one posting later. It is mutable so that `raise` can be moved on.
    engine::BetweenFrames::Post([frames, raise = std::move(raise)]() mutable {
        AfterFrames(frames - 1, std::move(raise));
    });
}

} // namespace

std::string_view ServicesModeName(ServicesMode mode) {
    const auto index = static_cast<size_t>(mode);
    return index < MODE_NAMES.size() ? MODE_NAMES[index] : std::string_view("unknown");
}

std::optional<ServicesMode> ParseServicesMode(std::string_view name) {
    for (size_t i = 0; i < MODE_NAMES.size(); ++i) {
        if (MODE_NAMES[i] == name) {
            return static_cast<ServicesMode>(i);
        }
    }
    return std::nullopt;
}

GameServices::GameServices(std::shared_ptr<CloudStorage> storage, ServicesMode mode)
    : mMode(mode), mClient(std::move(storage)) {
    mClient.faults.openFails = mode == ServicesMode::OPEN_FAILS;
    mClient.faults.readFails = mode == ServicesMode::READ_FAILS;
    mClient.faults.writeFails = mode == ServicesMode::WRITE_FAILS;
}

GameServices::~GameServices() {
    // Keeps Current from returning a destroyed object, and leaves another installed instance
    // alone.
    if (sInstalled == this) {
        sInstalled = nullptr;
    }
}

void GameServices::Initialize() {
    const bool succeeds = mMode != ServicesMode::SIGNED_OUT;
    engine::DebugLog::Log("game services: signing in, saved games in " + mClient.Storage().Where());
    // The callback also holds `this`, which may be gone by then. Only the services own mEvents, so
    // a failed lock means `this` must not be touched.
    std::weak_ptr<Events> events = mEvents;
    AfterFrames(SIGN_IN_FRAMES, [this, events, succeeds] {
        const std::shared_ptr<Events> alive = events.lock();
        if (!alive) {
            return;
        }
        // Set before the event, so listeners run with the client already in its new state.
        mClient.SetSignedIn(succeeds);
        if (succeeds) {
            alive->succeeded.Invoke();
        } else {
            alive->failed.Invoke();
        }
    });
}

void GameServices::FinishAnswers() {
    // Open, read or write, delete: no chain of answers is longer than a few links.
    constexpr int MAX_ROUNDS = 8;
    for (int round = 0; round < MAX_ROUNDS; ++round) {
        // Posted callbacks may make new requests, so each round flushes the client again before
        // looking for waiting callbacks. The round limit ends the loop even if callbacks keep
        // posting more.
        mClient.Flush();
        if (engine::BetweenFrames::Pending() == 0) {
            return;
        }
        engine::BetweenFrames::RunPosted();
    }
}

GameServices& GameServices::Current() {
    if (sInstalled) {
        return *sInstalled;
    }
    static GameServices none(std::make_shared<MemoryCloud>(), ServicesMode::SIGNED_OUT);
    return none;
}

void GameServices::Use(GameServices* services) {
    sInstalled = services;
}

} // namespace platform
