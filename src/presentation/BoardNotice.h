#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Text;
}

namespace OrbitUI {

/// A short line over the board that tells the player what the game did on its own, such as
/// reshuffling a board that had no move left. Hidden until shown.
class BoardNotice : public engine::Component {
public:
    void Show(const std::string& message);
    void Hide();
    bool IsShowing() const;

    engine::Text* text = nullptr;
};

} // namespace OrbitUI
