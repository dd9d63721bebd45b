#pragma once

#include "core/Message.h"

/// The NPC manager asks the user-experience manager for an NPC update.
class NPCManagerRequestUpdateMessage : public Message {
public:
    NPCManagerRequestUpdateMessage() : Message(MessageTypes::REQUEST_NPC_UPDATE) {}
};

/// Throw a cage at random; the kind exists but nothing sends or receives it.
class NPCManagerMessageSetCage : public Message {
public:
    NPCManagerMessageSetCage() : Message(MessageTypes::NPC_SET_RANDOM_CAGE) {}
};
