#pragma once

namespace OrbitUI {

/// Inner margin the grid takes off its container before dividing it into cells.
struct OrbitPadding {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

} // namespace OrbitUI
