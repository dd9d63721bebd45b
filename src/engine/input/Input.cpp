#include "engine/input/Input.h"

namespace engine {

InputState Input::sState;

} // namespace engine
