/*
 * Links a background element to its rect transform and to the image on its own object.
 */
#include "ui/Background.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace OrbitUI {

void Background::SetEditorLinks() {
    SetRectTransformLink();
    image = GetObject().GetComponent<engine::Image>();
}

} // namespace OrbitUI
