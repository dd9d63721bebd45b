#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

InputState Input::sState;
std::vector<InputFeeder*> Input::sFeeders;

void Input::AddFeeder(InputFeeder* feeder) {
    if (feeder && std::find(sFeeders.begin(), sFeeders.end(), feeder) == sFeeders.end()) {
        sFeeders.push_back(feeder);
    }
}

void Input::RemoveFeeder(InputFeeder* feeder) {
    sFeeders.erase(std::remove(sFeeders.begin(), sFeeders.end(), feeder), sFeeders.end());
}

void Input::RunFeeders() {
    // A feeder may leave (or join) while feeding: walk a copy, kept between frames so that a
    // frame allocates nothing (feeders never run frames, so this never nests).
    static std::vector<InputFeeder*> feeders;
    feeders.assign(sFeeders.begin(), sFeeders.end());
    for (InputFeeder* feeder : feeders) {
        if (std::find(sFeeders.begin(), sFeeders.end(), feeder) != sFeeders.end()) {
            feeder->FeedInput(sState);
        }
    }
}

} // namespace engine
