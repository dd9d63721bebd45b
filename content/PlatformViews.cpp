/*
 * Builds the layer for toasts and the store review dialog over the game, and keeps it in step with
 * the platform code. The state lives in the shared Toasts and DialogStoreReview objects; the two
 * views poll them in Update and show or hide their part to match. Button clicks go the other way,
 * passing an answer to the dialog object without touching the window. BuildPlatformViews clears
 * both shared objects before it makes the views.
 */
#include "content/PlatformViews.h"

#include "content/Art.h"
#include "content/SceneKit.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/StoreReview.h"
#include "platform/Toasts.h"

#include <string>

namespace content {

using engine::Color;
using platform::ReviewAnswer;

namespace {

// Over the game's UI (0) and its effects (10).
constexpr int SYSTEM_SORTING_ORDER = 20;
constexpr float STRIP_HEIGHT = 120;
constexpr float STRIP_MARGIN = 40;
// Below the progress panel, so level, score and moves stay readable.
constexpr float STRIP_TOP = 215;
constexpr float STRIP_TEXT_SIZE = 36;

// The strip hangs from the top centre. Its position is that of its middle, hence the half height:
// -215 - 60 = -275 puts the upper edge at 215.
ToastStrip* BuildToastStrip(engine::Scene& scene, engine::SceneObject* root) {
    engine::SceneObject* holder = Fill(scene, "Toasts", root);
    engine::SceneObject* strip =
        Place(scene, "Strip", holder, {0.5f, 1.0f}, {0, -STRIP_TOP - STRIP_HEIGHT / 2},
              {REFERENCE_WIDTH - 2 * STRIP_MARGIN, STRIP_HEIGHT});
    Picture(strip, "", Color(0.05f, 0.04f, 0.12f, 0.9f));
    engine::Text* text = Label(Fill(scene, "Text", strip), "", STRIP_TEXT_SIZE, TEXT_LIGHT);
    text->SetWrap(true);
    strip->SetActive(false);
    // The view sits on the holder, which stays active, and not on the strip, which it switches off
    // and must be able to switch on again.
    auto* view = holder->AddComponent<ToastStrip>();
    view->strip = strip;
    view->text = text;
    return view;
}

// The y is measured from the panel's top edge to the button's middle. The callers step by 150 with
// buttons 120 high, which leaves gaps of 30.
engine::Button* DialogButton(engine::Scene& scene, engine::SceneObject* panel,
                             const std::string& name, const std::string& label, float y,
                             ReviewAnswer answer) {
    engine::SceneObject* object = Place(scene, name, panel, {0.5f, 1}, {0, y}, {640, 120});
    Picture(object, Art::BUTTON)->SetRaycastTarget(true);
    Label(Fill(scene, "Label", object), label, 50, TEXT_DARK);
    auto* button = object->AddComponent<engine::Button>();
    // Captures just the answer and looks the dialog up at the click, so the listener holds no
    // pointer into the scene.
    button->OnClick().AddListener(
        [answer] { platform::DialogStoreReview::Dialog().Answer(answer); });
    return button;
}

ReviewDialogView* BuildReviewDialog(engine::Scene& scene, engine::SceneObject* root) {
    engine::SceneObject* holder = Fill(scene, "StoreReview", root);
    engine::SceneObject* window = Fill(scene, "Window", holder);
    // The dim layer takes every touch, so the game behind cannot be played while it is up.
    Picture(window, "", Color(0.02f, 0.01f, 0.08f, 0.72f))->SetRaycastTarget(true);
    engine::SceneObject* panel = Place(scene, "Panel", window, {0.5f, 0.5f}, {0, 0}, {860, 1040});
    Picture(panel, Art::WINDOW);
    Label(Place(scene, "Title", panel, {0.5f, 1}, {0, -90}, {780, 110}), "Enjoying Orbit Garden?",
          64, TEXT_GOLD);
    engine::Text* body =
        Label(Place(scene, "Text", panel, {0.5f, 1}, {0, -220}, {760, 140}),
              "A rating in the store helps other players find the garden.", 42, TEXT_LIGHT);
    body->SetWrap(true);
    auto* view = holder->AddComponent<ReviewDialogView>();
    view->window = window;
    view->rate = DialogButton(scene, panel, "Rate", "Rate it now", -380, ReviewAnswer::RATE);
    view->feedback =
        DialogButton(scene, panel, "Feedback", "Send feedback", -530, ReviewAnswer::FEEDBACK);
    view->later = DialogButton(scene, panel, "Later", "Maybe later", -680, ReviewAnswer::POSTPONE);
    view->refuse = DialogButton(scene, panel, "Refuse", "No, thanks", -830, ReviewAnswer::REFUSE);
    // Starts hidden, matching the dialog state that was reset before the build; Update opens it
    // when the dialog is up.
    window->SetActive(false);
    return view;
}

} // namespace

bool ToastStrip::IsShowing() const {
    return strip && strip->ActiveSelf();
}

void ToastStrip::Update() {
    platform::Toasts& toasts = platform::Toasts::Current();
    // Advances the toasts before asking which one shows, so the strip reflects this frame.
    // Unscaled time keeps their duration independent of the game's time scale.
    toasts.Update(engine::Time::UnscaledDeltaTime());
    const std::string* showing = toasts.Showing();
    // With nothing to show, the old text is left alone, as the strip is hidden just below. When
    // one toast follows another directly, the text changes while the strip stays up.
    if (text && showing && text->GetText() != *showing) {
        text->SetText(*showing);
    }
    if (strip && strip->ActiveSelf() != (showing != nullptr)) {
        strip->SetActive(showing != nullptr);
    }
}

bool ReviewDialogView::IsShowing() const {
    return window && window->ActiveSelf();
}

engine::Selectable* ReviewDialogView::DialogEscape() const {
    // Escape thus leads to the button that postpones, not to the one that refuses for good.
    return later;
}

void ReviewDialogView::Update() {
    const bool up = platform::DialogStoreReview::Dialog().IsShowing();
    // Switches on a difference alone, so SetActive is not called again each frame while the state
    // holds.
    if (window && window->ActiveSelf() != up) {
        window->SetActive(up);
    }
}

PlatformViews BuildPlatformViews(engine::Scene& scene) {
    // A new scene: nothing on show or waiting from the one before.
    platform::Toasts::Current().Clear();
    platform::DialogStoreReview::Dialog().Reset();
    PlatformViews views;
    views.root = scene.CreateRectObject("_SYSTEM");
    auto* canvas = views.root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(SYSTEM_SORTING_ORDER);
    views.root->AddComponent<engine::CanvasScaler>()->SetScreenMatchMode(
        engine::ScreenMatchMode::EXPAND);
    views.review = BuildReviewDialog(scene, views.root);
    views.toasts = BuildToastStrip(scene, views.root);
    return views;
}

} // namespace content
