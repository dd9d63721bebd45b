/*
 * Gives core enum values readable names. Each ToString overload owns a table indexed by the enum's
 * number and leaves the range check to NameAt.
 */
#include "core/CoreEnums.h"

#include <array>

namespace {

// N is deduced from the table, so the bound follows its size. With the six manager names, 3 gives
// USER_EXPERIENCE, while 6 or -1 gives UNKNOWN.
template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int32_t value) {
    if (value < 0 || static_cast<std::size_t>(value) >= N) {
        return "UNKNOWN";
    }
    return names[static_cast<std::size_t>(value)];
}

} // namespace

std::string_view ToString(States state) {
    // The order must match the enum's values. The table is static and holds string literals, so
    // the returned view stays valid after the call.
    static constexpr std::array<std::string_view, 4> NAMES = {"ENTER", "UPDATE", "EXIT",
                                                              "MAX_NUMBER_OF_STATES"};
    return NameAt(NAMES, static_cast<int32_t>(state));
}

std::string_view ToString(ManagerTypes type) {
    static constexpr std::array<std::string_view, 6> NAMES = {
        "INPUT", "NPC", "BOARD", "USER_EXPERIENCE", "REFEREE", "MAX_NUMBER_OF_MANAGERS"};
    return NameAt(NAMES, ToIndex(type));
}

std::string_view ToString(MessageTypes type) {
    // A new message type needs its name at the same position and a larger array size. Too many
    // names fail to compile, but too few leave empty views at the end, which NameAt returns as
    // they are.
    static constexpr std::array<std::string_view, 16> NAMES = {"UNUSED",
                                                               "POSSIBLE_MOVES",
                                                               "CREATE_NEW_BOARD",
                                                               "UPDATED_GRID_LOCATION",
                                                               "SWAP_RESPONSE",
                                                               "REQUEST_NPC_UPDATE",
                                                               "NPC_FINISHED_UPDATING",
                                                               "NPC_SET_RANDOM_CAGE",
                                                               "TOUCH_DOWN",
                                                               "TOUCH_HELD",
                                                               "TOUCH_UP",
                                                               "TURN_OFF_INPUT",
                                                               "GRID_LOCATION_SELECTED",
                                                               "SWAP_TILES",
                                                               "ACKNOWLEDGE_NPC_UPDATE",
                                                               "MAX_NUMBER_OF_MESSAGE_TYPES"};
    return NameAt(NAMES, ToIndex(type));
}
