#pragma once

#include "core/CoreEnums.h"

#include <memory>
#include <vector>

/// Base of every message payload. A message is made by the sending state, shared with every
/// receiver and never changed afterwards, hence the shared const handle.
class Message {
public:
    explicit Message(MessageTypes type) { mType = type; }
    virtual ~Message() = default;

    MessageTypes GetMessageType() const { return mType; }

    MessageTypes mType = MessageTypes::MAX_NUMBER_OF_MESSAGE_TYPES;
};

using MessagePtr = std::shared_ptr<const Message>;
using MessageList = std::vector<MessagePtr>;
