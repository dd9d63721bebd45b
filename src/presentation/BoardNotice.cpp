/*
 * Shows and hides a message by switching its own object on and off; with no text linked, the
 * object still appears.
 */
#include "presentation/BoardNotice.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace OrbitUI {

void BoardNotice::Show(const std::string& message) {
    if (text) {
        text->SetText(message);
    }
    GetObject().SetActive(true);
}

void BoardNotice::Hide() {
    GetObject().SetActive(false);
}

bool BoardNotice::IsShowing() const {
    return GetObject().ActiveSelf();
}

} // namespace OrbitUI
