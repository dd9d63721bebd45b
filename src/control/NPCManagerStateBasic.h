#pragma once

#include "core/StateObject.h"

#include <cstdint>

/// What the NPC is doing, apart from the state's own phase.
enum class NPCManagerInternalStatesBasic : int32_t {
    IDLE = 0,
    ACT = 1,
    REACT = 2,
    MAX_NUMBER_OF_NPC_INTERNAL_STATES = 3
};

/// Counts turns and, once enough have passed, asks for an NPC update.
class NPCManagerStateBasic : public StateObject {
public:
    NPCManagerStateBasic();

    std::set<MessageTypes> GetMessagesToListenFor() override;
    void HandleMessages(const MessageList& messages) override;
    MessageList OnUpdate() override;

    bool IsReadyToAct() const { return mTurnsWaitedSoFar >= mTurnsToWaitBeforeActing; }

    // Deliberately hides the phase of StateObject: this is the NPC's own state.
    NPCManagerInternalStatesBasic mState = NPCManagerInternalStatesBasic::IDLE;
    int32_t mTurnsToWaitBeforeActing = 10;
    int32_t mTurnsWaitedSoFar = 0;
};
