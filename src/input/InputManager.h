#pragma once

#include "core/Manager.h"
#include "engine/Math.h"

#include <cstdint>

/// State slots of the input manager; BASIC is current for the whole run.
enum class InputManagerStates : int32_t {
    BASIC = 0,
    LEVEL_END = 1,
    PAUSED = 2,
    UNTOUCHABLE = 3,
    MAX_INPUT_MANAGER_STATES = 4
};

/// Manager slot 0. It takes part in routing but sends nothing: pieces, boosters, the tutorial and
/// the prize wheel read the pointer themselves through GetTouchPosition.
class InputManager : public Manager {
public:
    /// A component of a normalised swipe below this counts as zero.
    static constexpr float EPSILON_FOR_NORMALIZED_INPUT_SWIPE = 0.001f;
    /// A drag no longer than this has no direction; a longer one is normalised.
    static constexpr float EPSILON_FOR_INPUT_SWIPE = 1.0f;

    InputManager();

    void HandleMessages() override;

    bool HasTouchStarted(const engine::Vector3& position) const;
    bool HasTouchEnded(const engine::Vector3& position) const;

    /// The pointer in UI coordinates while a finger is down. With no touch it returns false and
    /// leaves `position` as the caller set it.
    static bool GetTouchPosition(engine::Vector3& position);

protected:
    const std::vector<MessageTypes>& GetMessagesToListenFor() override;
};
