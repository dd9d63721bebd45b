/*
 * Maps layer numbers to names and back through one table shared by the whole program, with a few
 * layers named at the start.
 */
#include "engine/scene/Layers.h"

namespace engine {

std::array<std::string, Layers::COUNT>& Layers::Table() {
    // Built on first use, so static initialisers elsewhere may call in.
    static std::array<std::string, COUNT> table = [] {
        std::array<std::string, COUNT> t;
        t[DEFAULT] = "Default";
        t[1] = "TransparentFX";
        t[IGNORE_RAYCAST] = "Ignore Raycast";
        t[4] = "Water";
        t[UI] = "UI";
        return t;
    }();
    return table;
}

std::string_view Layers::Name(int layer) {
    if (layer < 0 || layer >= COUNT) {
        return {};
    }
    // The view points into the table; a later SetName on this layer can invalidate it.
    return Table()[layer];
}

int Layers::FromName(std::string_view name) {
    // Otherwise an empty name would match the first unnamed layer.
    if (name.empty()) {
        return -1;
    }
    auto& table = Table();
    for (int i = 0; i < COUNT; ++i) {
        if (table[i] == name) {
            return i;
        }
    }
    return -1;
}

bool Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= COUNT) {
        return false;
    }
    Table()[layer] = std::move(name);
    return true;
}

} // namespace engine
