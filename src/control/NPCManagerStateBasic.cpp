/*
 * Turns incoming messages into NPC update requests in two steps. HandleMessages only records a
 * reaction in mState, and the next OnUpdate acts on it.
 */
#include "control/NPCManagerStateBasic.h"

#include "core/NPCMessages.h"

#include <memory>

NPCManagerStateBasic::NPCManagerStateBasic() {
    mLog.mModuleName = "NPCManagerStateBasic";
    mLog.Log("NPCManagerStateEnemyUpdate::NPCManagerStateEnemyUpdate()");
}

std::set<MessageTypes> NPCManagerStateBasic::GetMessagesToListenFor() {
    // Inserting into a set makes repeated calls harmless.
    mMessagesToListenFor.insert(MessageTypes::SWAP_TILES);
    mMessagesToListenFor.insert(MessageTypes::ACKNOWLEDGE_NPC_UPDATE);
    mMessagesToListenFor.insert(MessageTypes::UPDATED_GRID_LOCATION);
    return mMessagesToListenFor;
}

void NPCManagerStateBasic::HandleMessages(const MessageList& messages) {
    for (const MessagePtr& message : messages) {
        // A null pointer is mapped to the sentinel type, so it ends in the default branch and is
        // logged instead of dereferenced.
        const MessageTypes kind =
            message ? message->GetMessageType() : MessageTypes::MAX_NUMBER_OF_MESSAGE_TYPES;
        switch (kind) {
        case MessageTypes::UPDATED_GRID_LOCATION:
        case MessageTypes::ACKNOWLEDGE_NPC_UPDATE:
            // The last relevant message in a batch wins: a SWAP_TILES followed by
            // UPDATED_GRID_LOCATION leaves REACT, and no request goes out.
            mState = NPCManagerInternalStatesBasic::REACT;
            break;
        case MessageTypes::SWAP_TILES:
            if (IsReadyToAct()) {
                mState = NPCManagerInternalStatesBasic::ACT;
            }
            break;
        default:
            mLog.Log("Error in NPCManagerStateBasic::HandleMessages. Received a message we don't "
                     "know how to handle. Error");
            break;
        }
    }
}

MessageList NPCManagerStateBasic::OnUpdate() {
    MessageList messages;
    mLog.Log("NPCManagerStateEnemyUpdate::OnUpdate()");
    switch (mState) {
    case NPCManagerInternalStatesBasic::REACT:
        mLog.Log("I am reacting. Like NPCs do.");
        break;
    case NPCManagerInternalStatesBasic::ACT:
        if (IsReadyToAct()) {
            mLog.Log("Requesting NPC Update");
            messages.push_back(std::make_shared<NPCManagerRequestUpdateMessage>());
            // Falling back to IDLE limits one ACT to one request; otherwise each later update
            // would send another.
            mState = NPCManagerInternalStatesBasic::IDLE;
        }
        break;
    default:
        break;
    }
    return messages;
}
