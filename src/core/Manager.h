#pragma once

#include "core/CoreEnums.h"
#include "core/Logger.h"
#include "core/Message.h"
#include "core/StateObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class GameManager;

/// Base of the five managers of the game core. A manager owns its states, advances the current
/// one each frame and hands it the messages the router delivered since the last handling.
class Manager {
public:
    Manager(ManagerTypes type, uint32_t num_states, uint32_t starting_state_index);
    virtual ~Manager() = default;
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    /// One phase step of the current state.
    virtual MessageList Update();
    virtual void ReceiveMessage(const MessagePtr& message);
    /// Hands the received batch to the current state and empties it.
    virtual void HandleMessages();

    /// Registers this manager with the router for every kind it listens for.
    void RegisterMessages(GameManager& game_manager);
    /// Resets the state being left, then makes another state current.
    void SetState(uint32_t curr_state_index);

    /// The current state; null when its slot is empty or the index is off the array.
    StateObject* CurrentState() const;

    ManagerTypes mType;
    std::vector<std::unique_ptr<StateObject>> mStates;
    uint32_t mCurrState = 0;
    MessageList mReceivedMessages;
    std::vector<MessageTypes> mMessagesToListenFor;
    Logger mLog{false, "Manager"};

protected:
    /// A list the derived manager already filled is kept as it is; otherwise the states' sets
    /// are merged in state-index order.
    virtual const std::vector<MessageTypes>& GetMessagesToListenFor();
    /// Runs Initialize on every state in index order; derived constructors call it once the
    /// state array is filled.
    void InitializeStates();
};
