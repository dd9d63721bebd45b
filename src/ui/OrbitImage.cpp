/*
 * Fetches the image component from the holder's own object.
 */
#include "ui/OrbitImage.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace OrbitUI {

void OrbitImage::SetImage() {
    image = GetObject().GetComponent<engine::Image>();
}

} // namespace OrbitUI
