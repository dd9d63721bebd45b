/*
 * Builds a hidden strip under the UI and shows it when the preference store reports trouble.
 * AddStoreNotice makes the objects and hands over the store; after that Update polls the store's
 * status, and a change to a new problem fills in the text, shows the strip and starts its timer.
 */
#include "StoreNotice.h"

#include "content/SceneKit.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/OrbitUIElement.h"

#include <string>

namespace OrbitUI {

namespace {

constexpr float STRIP_HEIGHT = 110;
constexpr float STRIP_MARGIN = 40;
// Below the progress panel, so level, score and moves stay readable.
constexpr float STRIP_TOP = 215;
constexpr float TEXT_SIZE = 34;

} // namespace

bool StoreNotice::IsShowing() const {
    return strip && strip->ActiveSelf();
}

void StoreNotice::Update() {
    const engine::PreferenceStatus status =
        mStore ? mStore->Status() : engine::PreferenceStatus::OK;
    // mTold keeps a lasting problem from reopening the strip each frame. A different problem
    // replaces the text and restarts the time, even while the strip is up.
    if (status != engine::PreferenceStatus::OK && status != mTold) {
        mTold = status;
        mShown = status;
        mShownFor = 0;
        if (text)
            text->SetText(mStore->StatusText());
        if (strip) {
            strip->SetActive(true);
            GetObject().SetAsLastSibling();
        }
        return;
    }
    // This also covers a null strip, so the lines below can use the pointer.
    if (!IsShowing())
        return;
    // Unscaled time lets the strip run out even when game time is slowed or stopped.
    mShownFor += engine::Time::UnscaledDeltaTime();
    if (mShownFor >= SHOW_SECONDS) {
        strip->SetActive(false);
        mShown = engine::PreferenceStatus::OK;
    }
}

StoreNotice* AddStoreNotice(engine::Scene& scene, engine::SceneObject* uiObject,
                            std::shared_ptr<engine::PreferenceStore> store) {
    engine::SceneObject* holder = content::Fill(scene, "StoreNotice", uiObject);
    // On the menus' layer, so the in-game UI's show-and-hide (a first launch's cut scene) does
    // not hide what the player must read.
    holder->AddComponent<OrbitUIElement>()->id = "store_notice";
    holder->SetLayer(engine::Layers::FromName("Menu"));
    engine::SceneObject* strip =
        content::Place(scene, "Strip", holder, {0.5f, 1.0f}, {0, -STRIP_TOP - STRIP_HEIGHT / 2},
                       {content::REFERENCE_WIDTH - 2 * STRIP_MARGIN, STRIP_HEIGHT});
    content::Picture(strip, "", engine::Color(0.08f, 0.06f, 0.16f, 0.88f));
    engine::SceneObject* line = content::Fill(scene, "Text", strip);
    engine::Text* text = content::Label(line, "", TEXT_SIZE, engine::Color(1.0f, 0.9f, 0.55f));
    text->SetWrap(true);
    // The strip is switched off, not the holder that carries the notice, whose Update has to
    // switch the strip on.
    strip->SetActive(false);

    auto* notice = holder->AddComponent<StoreNotice>();
    notice->strip = strip;
    notice->text = text;
    notice->Watch(std::move(store));
    return notice;
}

} // namespace OrbitUI
