#include "content/Art.h"
#include "content/GameScene.h"
#include "content/SceneBuilders.h"
#include "content/SceneKit.h"

#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "shell/KeyboardPlay.h"

using namespace engine;

namespace content {

namespace {

// The cursor: over the game and its effects, under the system's own dialogs. The focus ring:
// over those dialogs too, as it marks their buttons.
constexpr int KEYS_SORTING_ORDER = 20;
constexpr int FOCUS_SORTING_ORDER = 30;

/// A hollow rectangle: four bars on the edges of an object that the keyboard play places.
RectTransform* Outline(Scene& scene, SceneObject* parent, const std::string& name, Color color,
                       float thickness) {
    SceneObject* ring = scene.CreateRectObject(name, parent);
    for (const RectEdge edge : {RectEdge::TOP, RectEdge::BOTTOM, RectEdge::LEFT, RectEdge::RIGHT}) {
        SceneObject* bar = Fill(scene, "Edge", ring);
        bar->GetRectTransform()->SetInsetAndSizeFromParentEdge(edge, 0, thickness);
        Picture(bar, Art::TILE, color);
    }
    ring->SetActive(false);
    return ring->GetRectTransform();
}

} // namespace

KeyboardPlay* BuildKeyboardPlay(Scene& scene, GameScene& parts) {
    SceneObject* root = scene.CreateRectObject("_KEYS");
    root->AddComponent<Canvas>()->SetSortingOrder(KEYS_SORTING_ORDER);
    auto* keys = root->AddComponent<KeyboardPlay>();
    keys->ui = parts.ui;
    keys->cursor = Outline(scene, root, "KeyCursor", Color::FromBytes(255, 255, 255, 235), 6);
    SceneObject* focus = scene.CreateRectObject("_KEYFOCUS");
    focus->AddComponent<Canvas>()->SetSortingOrder(FOCUS_SORTING_ORDER);
    keys->focusRing = Outline(scene, focus, "KeyFocus", Color::FromBytes(255, 214, 90, 240), 6);
    return keys;
}

} // namespace content
