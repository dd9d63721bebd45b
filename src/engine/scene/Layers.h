#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

/// The table of layer numbers and their names. Cameras and the event system filter by layer
/// masks (bit n for layer n).
class Layers {
public:
    static constexpr int COUNT = 32;
    static constexpr int DEFAULT = 0;
    static constexpr int IGNORE_RAYCAST = 2;
    static constexpr int UI = 5;
    static constexpr int ALL_MASK = -1;

    /// "" for an unnamed or out-of-range layer.
    static std::string_view Name(int layer);
    /// -1 when no layer has that name.
    static int FromName(std::string_view name);
    /// Names layer `layer` (0..COUNT-1); false when out of range.
    static bool SetName(int layer, std::string name);
    static constexpr int Mask(int layer) {
        return layer >= 0 && layer < COUNT ? static_cast<int>(1u << layer) : 0;
    }
    static constexpr bool InMask(int mask, int layer) { return (mask & Mask(layer)) != 0; }

private:
    static std::array<std::string, COUNT>& Table();
};

} // namespace engine
