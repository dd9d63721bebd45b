/*
 * Connects a manager's current state to the game manager: Update steps the state and returns its
 * messages, while incoming ones collect until HandleMessages passes them on as a batch. The
 * states' message kinds are merged once, for registration with the router.
 */
#include "core/Manager.h"

#include "core/GameManager.h"

#include <string>

Manager::Manager(ManagerTypes type, uint32_t num_states, uint32_t starting_state_index)
    : mType(type), mStates(num_states), mCurrState(starting_state_index) {}

MessageList Manager::Update() {
    StateObject* state = CurrentState();
    if (state == nullptr) {
        return {};
    }
    return state->Update();
}

void Manager::ReceiveMessage(const MessagePtr& message) {
    mReceivedMessages.push_back(message);
}

void Manager::HandleMessages() {
    // Swap the batch out first, so a state that reacts by receiving more cannot lose them.
    MessageList batch;
    batch.swap(mReceivedMessages);
    // Without a current state the batch is dropped, not kept for a later one.
    if (StateObject* state = CurrentState()) {
        state->HandleMessages(batch);
    }
    if (Logger::sLoggingEnabled && mLog.mIsEnabled) {
        // Built only when it is written: this runs for every receiver in every frame.
        mLog.Log(std::string(ToString(mType)) +
                 ": Message countB: " + std::to_string(batch.size()));
    }
}

void Manager::RegisterMessages(GameManager& game_manager) {
    game_manager.RegisterMessages(this, GetMessagesToListenFor());
}

void Manager::SetState(uint32_t curr_state_index) {
    // The reset makes the old state start from ENTER when it is chosen again; choosing the current
    // index restarts that state. The new index is not checked here, and one off the array leaves
    // the manager idle.
    if (StateObject* state = CurrentState()) {
        state->Initialize();
    }
    mCurrState = curr_state_index;
}

StateObject* Manager::CurrentState() const {
    if (mCurrState >= mStates.size()) {
        return nullptr;
    }
    return mStates[mCurrState].get();
}

const std::vector<MessageTypes>& Manager::GetMessagesToListenFor() {
    if (!mMessagesToListenFor.empty()) {
        return mMessagesToListenFor;
    }
    // The set removes duplicates, so a kind two states share is registered once. It also sorts by
    // enum value: {8, 3} and {8} give 3, 8.
    std::set<MessageTypes> merged;
    for (const auto& state : mStates) {
        if (state) {
            // The call returns a copy, so it is held here to take both iterators from the same
            // set.
            const std::set<MessageTypes> kinds = state->GetMessagesToListenFor();
            merged.insert(kinds.begin(), kinds.end());
        }
    }
    mMessagesToListenFor.insert(mMessagesToListenFor.end(), merged.begin(), merged.end());
    return mMessagesToListenFor;
}

void Manager::InitializeStates() {
    for (const auto& state : mStates) {
        if (state) {
            state->Initialize();
        }
    }
}
