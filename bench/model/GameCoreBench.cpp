// The game core's per-frame pass: every manager's phase step and the router's delivery.
#include "core/GameManager.h"
#include "core/UserExperienceMessages.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// Stands in for the user-experience manager: selects a cell every frame, as a player holding a
/// piece would, and takes the possible moves that come back.
class SelectingState : public StateObject {
public:
    SelectingState() { mMessagesToListenFor.insert(MessageTypes::POSSIBLE_MOVES); }
    MessageList OnUpdate() override {
        mCell = (mCell + 1) % (GameManager::columns * GameManager::rows);
        return {std::make_shared<UserExperienceMessageGridLocationSelected>(
            std::array<int32_t, 2>{mCell % GameManager::columns, mCell / GameManager::columns})};
    }
    void HandleMessages(const MessageList& messages) override { mAnswers += messages.size(); }
    int32_t mCell = 0;
    std::size_t mAnswers = 0;
};

class SelectingManager : public Manager {
public:
    SelectingManager() : Manager(ManagerTypes::USER_EXPERIENCE, 1, 0) {
        mStates[0] = std::make_unique<SelectingState>();
        InitializeStates();
    }
};

void BM_GameCoreFrameIdle(benchmark::State& state) {
    GameManager gm;
    gm.SetUp();
    gm.CreateAndRegisterManagers();
    for (auto _ : state) {
        gm.UpdateManagers();
    }
}
BENCHMARK(BM_GameCoreFrameIdle);

// Each frame: a selection routed to the board, and last frame's possible moves routed back.
void BM_GameCoreFrameSelecting(benchmark::State& state) {
    GameManager gm;
    gm.SetUp();
    gm.SetManagerFactory(ManagerTypes::USER_EXPERIENCE,
                         [] { return std::make_unique<SelectingManager>(); });
    gm.CreateAndRegisterManagers();
    for (auto _ : state) {
        gm.UpdateManagers();
    }
}
BENCHMARK(BM_GameCoreFrameSelecting);

} // namespace
