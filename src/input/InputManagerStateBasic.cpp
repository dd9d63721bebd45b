/*
 * Provides an input state that is quiet in routing, since it drops incoming messages and returns
 * none from its update, plus builders that append touch messages to a list the caller owns. The
 * builders also keep mTouchDown current: down and held set it, up clears it.
 */
#include "input/InputManagerStateBasic.h"

#include <memory>
#include <string>

namespace {

std::string PositionText(const TouchPosition& position) {
    return "(" + std::to_string(position[0]) + ", " + std::to_string(position[1]) + ", " +
           std::to_string(position[2]) + ")";
}

} // namespace

InputManagerStateBasic::InputManagerStateBasic() {
    mLog.mModuleName = "InputManagerStateBasic";
    mLog.Log("InputManagerStateBasic::InputManagerStateBasic()");
}

void InputManagerStateBasic::Initialize() {
    mLog.Log("InputManagerStateBasic::Initialize()");
    StateObject::Initialize();
    mTouchDown = false;
}

std::set<MessageTypes> InputManagerStateBasic::GetMessagesToListenFor() {
    // The member is a set, so asking repeatedly adds the type only once.
    mMessagesToListenFor.insert(MessageTypes::TURN_OFF_INPUT);
    return mMessagesToListenFor;
}

void InputManagerStateBasic::HandleMessages(const MessageList& /*messages*/) {}

MessageList InputManagerStateBasic::OnUpdate() {
    mLog.Log("InputManagerStateBasic::OnUpdate()");
    return {};
}

void InputManagerStateBasic::CreateDownMessage(MessageList& message_list,
                                               const TouchPosition& touch_position) {
    mTouchDown = true;
    // Tested here as well so that the position text is not built when logging is off.
    if (Logger::sLoggingEnabled && mLog.mIsEnabled) {
        mLog.Log("Touch Down Occurred: " + PositionText(touch_position));
    }
    message_list.push_back(std::make_shared<InputMessageTouchDown>(touch_position));
}

void InputManagerStateBasic::CreateHeldMessage(MessageList& message_list,
                                               const TouchPosition& touch_position, int32_t delay) {
    mTouchDown = true;
    // A negative delay is no delay; compared as signed so it cannot wrap to a huge one.
    if (static_cast<int64_t>(mCurrDelayedFrames) >= static_cast<int64_t>(delay)) {
        // Reset before the shared increment below, so the count stands at 1 after a send. With
        // delay 2, starting from 0, the calls see 0, 1, 2 and the third sends; later ones see 1, 2
        // and every second call sends.
        mCurrDelayedFrames = 0;
        message_list.push_back(std::make_shared<InputMessageTouchHeld>(touch_position));
    }
    ++mCurrDelayedFrames;
}

void InputManagerStateBasic::CreateUpMessage(MessageList& message_list,
                                             const TouchPosition& touch_position) {
    mTouchDown = false;
    message_list.push_back(std::make_shared<InputMessageTouchUp>(touch_position));
}
