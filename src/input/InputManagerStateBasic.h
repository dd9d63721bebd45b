#pragma once

#include "core/InputMessages.h"
#include "core/StateObject.h"

#include <cstdint>

/// The input manager's live state: listens for TURN_OFF_INPUT and ignores it, sends nothing on
/// its own. The builders make the touch messages for whoever wants to send them.
class InputManagerStateBasic : public StateObject {
public:
    static constexpr int32_t cDelayHeldMessageFrames = 0;

    InputManagerStateBasic();

    void Initialize() override;
    std::set<MessageTypes> GetMessagesToListenFor() override;
    void HandleMessages(const MessageList& messages) override;
    MessageList OnUpdate() override;

    void CreateDownMessage(MessageList& message_list, const TouchPosition& touch_position);
    /// A held message goes out once `delay` frames have passed since the last one; with a delay
    /// of 0 on every call.
    void CreateHeldMessage(MessageList& message_list, const TouchPosition& touch_position,
                           int32_t delay);
    void CreateUpMessage(MessageList& message_list, const TouchPosition& touch_position);

    bool mTouchDown = false;
    uint32_t mCurrDelayedFrames = 0;
};
