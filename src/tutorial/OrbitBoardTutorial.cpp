/*
 * Switches the tutorial view, the panel that holds its text and the grey backdrop on or off
 * together, passing over a text, panel or backdrop that is absent.
 */
#include "tutorial/OrbitBoardTutorial.h"

#include "engine/render/GreyOverlay.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

namespace OrbitUI {

void OrbitBoardTutorial::SetActive(bool active) {
    GetObject().SetActive(active);
    if (text) {
        if (engine::Transform* parent = text->GetTransform().Parent()) {
            parent->GetObject().SetActive(active);
        }
    }
    if (greyOutImageBG) {
        greyOutImageBG->GetObject().SetActive(active);
    }
}

} // namespace OrbitUI
