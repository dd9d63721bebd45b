/*
 * Short helpers that the scene's builders use to create UI objects under a parent and to put a
 * picture or a label on them. The placing functions return the new object, which callers then pass
 * to Picture or Label or use as a parent.
 */
#include "content/SceneKit.h"

#include "content/Layout.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace content {

SceneObject* Place(Scene& scene, const std::string& name, SceneObject* parent, Vector2 anchor,
                   Vector2 position, Vector2 size) {
    SceneObject* object = scene.CreateRectObject(name, parent);
    RectTransform* rect = object->GetRectTransform();
    rect->SetAnchors(anchor, anchor);
    // The pivot equals the anchor, so position is the gap between matching points: anchor {0.5, 0}
    // with position {0, 70} puts the bottom edge 70 above the parent's.
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

SceneObject* Fill(Scene& scene, const std::string& name, SceneObject* parent) {
    SceneObject* object = scene.CreateRectObject(name, parent);
    RectTransform* rect = object->GetRectTransform();
    rect->SetAnchors({0, 0}, {1, 1});
    // With stretched anchors the size delta is added to the parent's size; zero makes it match
    // exactly.
    rect->SetSizeDelta({0, 0});
    return object;
}

SceneObject* PlaceByPercent(Scene& scene, const std::string& name, SceneObject* parent, float minX,
                            float minY, float maxX, float maxY) {
    SceneObject* object = scene.CreateRectObject(name, parent);
    RectTransform* rect = object->GetRectTransform();
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 0});
    // Percentages count up from the bottom but the anchor is the parent's top left, hence the
    // subtraction: with a height of 1920, minY 25 gives 480 - 1920 = -1440.
    rect->SetAnchoredPosition(
        {minX / 100 * REFERENCE_WIDTH, minY / 100 * REFERENCE_HEIGHT - REFERENCE_HEIGHT});
    rect->SetSizeDelta(
        {(maxX - minX) / 100 * REFERENCE_WIDTH, (maxY - minY) / 100 * REFERENCE_HEIGHT});
    return object;
}

SceneObject* PlaceByPercent(Scene& scene, const std::string& name, SceneObject* parent,
                            const LayoutBox& box) {
    return PlaceByPercent(scene, name, parent, box.minX, box.minY, box.maxX, box.maxY);
}

Image* Picture(SceneObject* object, const std::string& sprite, Color color) {
    Image* image = object->AddComponent<Image>();
    if (!sprite.empty()) {
        image->SetSprite(sprite);
    }
    image->SetColor(color);
    // Pictures let touches through; a caller making a button turns this on afterwards.
    image->SetRaycastTarget(false);
    return image;
}

Text* Label(SceneObject* object, const std::string& text, float size, Color color,
            TextAlignH align) {
    Text* label = object->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(align, TextAlignV::MIDDLE);
    label->SetWrap(false);
    label->SetRaycastTarget(false);
    return label;
}

} // namespace content
