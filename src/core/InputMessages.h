/*
 * Carries touch positions as messages, one class per kind of touch; the base constructor receives
 * the matching kind, by which the router finds the receivers.
 */
#pragma once

#include "core/Message.h"

#include <array>

/// A touch position (x, y, z) in the input manager's coordinates.
using TouchPosition = std::array<float, 3>;

class InputMessageTouchDown : public Message {
public:
    explicit InputMessageTouchDown(const TouchPosition& down_position)
        : Message(MessageTypes::TOUCH_DOWN), mPosition(down_position) {}
    // Copied from the constructor's argument, so the message stays valid after the sender's
    // position changes or goes away.
    const TouchPosition mPosition;
};

class InputMessageTouchHeld : public Message {
public:
    explicit InputMessageTouchHeld(const TouchPosition& down_position)
        : Message(MessageTypes::TOUCH_HELD), mPosition(down_position) {}
    const TouchPosition mPosition;
};

class InputMessageTouchUp : public Message {
public:
    explicit InputMessageTouchUp(const TouchPosition& up_position)
        : Message(MessageTypes::TOUCH_UP), mPosition(up_position) {}
    const TouchPosition mPosition;
};
