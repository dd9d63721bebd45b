#include "content/Art.h"
#include "content/GameScene.h"
#include "content/SceneBuilders.h"
#include "content/SceneKit.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/BoosterContainer.h"

using namespace engine;

namespace content {

namespace {

/// Until the first booster is earned the tray shows its three places greyed and says how a
/// booster is earned; once the tray holds a booster the hint makes way for it.
class TrayHint : public Component {
public:
    OrbitUI::BoosterContainer* tray = nullptr;
    SceneObject* hint = nullptr;

protected:
    void Update() override {
        if (!tray || !hint) {
            return;
        }
        const bool empty = tray->boosters.empty();
        if (hint->ActiveSelf() != empty) {
            hint->SetActive(empty);
        }
    }
};

} // namespace

void BuildTrayHint(Scene& scene, GameScene& parts) {
    if (!parts.boosters) {
        return;
    }
    SceneObject* trayObject = &parts.boosters->GetObject();
    SceneObject* hint = Fill(scene, "Hint", trayObject);
    constexpr float SLOT = 92;
    constexpr float GAP = 40;
    for (int kind = 0; kind < Art::BOOSTER_KINDS; ++kind) {
        const float x = (kind - 1) * (SLOT + GAP);
        SceneObject* slot = Place(scene, "Slot", hint, {0.5f, 0.5f}, {x, 24}, {SLOT, SLOT});
        slot->GetRectTransform()->SetPivot({0.5f, 0.5f});
        Picture(slot, Art::BoosterName(kind), Color(0.55f, 0.55f, 0.62f, 0.45f))
            ->SetPreserveAspect(true);
    }
    SceneObject* text = Place(scene, "Text", hint, {0.5f, 0}, {0, 10}, {560, 44});
    text->GetRectTransform()->SetPivot({0.5f, 0});
    Label(text, "Match 4 or more to earn a booster", 30, Color(0.85f, 0.85f, 0.95f, 0.9f));
    auto* view = trayObject->AddComponent<TrayHint>();
    view->tray = parts.boosters;
    view->hint = hint;
}

} // namespace content
