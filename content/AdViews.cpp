/*
 * Builds the banner strip and the full-screen card of the house ads and keeps them in step with
 * HouseAdService. The service holds what should be on show; the view polls it in every Update and
 * switches the two objects on or off to match. Input goes the other way: the close button and the
 * back key only tell the service to close the card, and the view hides it when the service no
 * longer reports it. Both objects are built hidden.
 */
#include "content/AdViews.h"

#include "content/Art.h"
#include "content/SceneKit.h"
#include "engine/input/Input.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/AdService.h"

namespace content {

using engine::Color;
using engine::SceneObject;

namespace {

// Over the game's UI (0) and effects (10), under the toasts and the review dialog (20).
constexpr int ADS_SORTING_ORDER = 15;
// Counts the gap to the screen edge: the strip itself is 160 - 16 = 144 high.
constexpr float BANNER_HEIGHT = 160;
constexpr float BANNER_MARGIN = 16;

// Runs every frame for both objects, so it calls SetActive only on a real change, and it accepts a
// null object.
void SetShown(SceneObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) {
        object->SetActive(shown);
    }
}

SceneObject* BuildBanner(engine::Scene& scene, SceneObject* root) {
    // The top placement here is only a start; Update sets anchors, pivot and offset again while
    // the banner is showing.
    SceneObject* banner =
        Place(scene, "Banner", root, {0.5f, 1}, {0, -BANNER_MARGIN},
              {REFERENCE_WIDTH - 2 * BANNER_MARGIN, BANNER_HEIGHT - BANNER_MARGIN});
    Picture(banner, Art::TILE, Color::FromBytes(255, 226, 160, 245));
    Picture(Place(scene, "Ship", banner, {0, 0.5f}, {30, 0}, {170, 90}), Art::SHIP)
        ->SetPreserveAspect(true);
    Label(Place(scene, "Title", banner, {0, 0.5f}, {220, 24}, {780, 60}),
          "Orbit Garden: new planets every mission", 35, TEXT_DARK, engine::TextAlignH::LEFT);
    Label(Place(scene, "Line", banner, {0, 0.5f}, {220, -28}, {780, 50}),
          "Rescue every animal and collect your boosters!", 30, Color::FromBytes(90, 50, 20),
          engine::TextAlignH::LEFT);
    banner->SetActive(false);
    return banner;
}

// Hands the close button back through `close`, which is assigned only near the end of the build.
SceneObject* BuildCard(engine::Scene& scene, SceneObject* root, engine::Button*& close) {
    SceneObject* card = Fill(scene, "Interstitial", root);
    // The card takes every touch until it is closed.
    Picture(card, "", Color(0.02f, 0.01f, 0.08f, 0.85f))->SetRaycastTarget(true);
    SceneObject* panel = Place(scene, "Panel", card, {0.5f, 0.5f}, {0, 0}, {900, 1180});
    Picture(panel, Art::WINDOW)->SetRaycastTarget(true);
    Picture(Place(scene, "Planet", panel, {0.5f, 1}, {0, -90}, {420, 420}), Art::PlanetName(2))
        ->SetPreserveAspect(true);
    Label(Place(scene, "Title", panel, {0.5f, 0.5f}, {0, 30}, {820, 110}), "Boosters on the way!",
          70, TEXT_GOLD);
    engine::Text* text = Label(Place(scene, "Text", panel, {0.5f, 0.5f}, {0, -100}, {760, 160}),
                               "Thanks for playing Orbit Garden. Close this card to collect one "
                               "booster of each kind.",
                               42, TEXT_LIGHT);
    text->SetWrap(true);
    // Centred for three kinds: x is -200, 0 and 200, which leaves gaps of 50 between icons 150
    // wide.
    for (int kind = 0; kind < Art::BOOSTER_KINDS; ++kind) {
        Picture(Place(scene, "Booster", panel, {0.5f, 0}, {(kind - 1) * 200.0f, 150}, {150, 150}),
                Art::BoosterName(kind))
            ->SetPreserveAspect(true);
    }
    SceneObject* closeObject = Place(scene, "Close", panel, {1, 1}, {-28, -28}, {120, 120});
    Picture(closeObject, Art::TILE, Color::FromBytes(200, 70, 100, 240))->SetRaycastTarget(true);
    Picture(Place(scene, "Cross", closeObject, {0.5f, 0.5f}, {0, 0}, {86, 86}), Art::CROSS);
    close = closeObject->AddComponent<engine::Button>();
    // Captures nothing and leaves the card object alone; hiding it is left to Update.
    close->OnClick().AddListener([] { HouseAdService::House().CloseInterstitial(); });
    card->SetActive(false);
    return card;
}

} // namespace

bool HouseAdView::BannerShowing() const {
    return banner && banner->ActiveSelf();
}

bool HouseAdView::CardShowing() const {
    return card && card->ActiveSelf();
}

void HouseAdView::Awake() {
    // A new scene: the house ads start uninitialised with nothing on show.
    HouseAdService::House().Reset();
    HouseAdService::House().AttachView(true);
}

void HouseAdView::OnDestroy() {
    HouseAdService::House().AttachView(false);
}

// The key is handled before the SetShown calls, so a close the service takes at once hides the
// card in the same update. CardShowing is asked too, so a key pressed before the card has been
// switched on does not close it.
void HouseAdView::Update() {
    HouseAdService& house = HouseAdService::House();
    // The back key closes the card as its close button does.
    if (house.InterstitialShowing() && CardShowing() &&
        (engine::Input::GetKeyDown(engine::Key::Escape) ||
         engine::Input::GetKeyDown(engine::Key::Back))) {
        house.CloseInterstitial();
    }
    if (banner && house.BannerShowing()) {
        const bool top = house.Position() == BannerPosition::TOP_CENTER;
        engine::RectTransform* rect = banner->GetRectTransform();
        // The pivot equals the anchor, so the margin runs from screen edge to banner edge: y is
        // -16 from the top or +16 from the bottom. Any position other than TOP_CENTER ends up at
        // the bottom.
        const engine::Vector2 anchor{0.5f, top ? 1.0f : 0.0f};
        rect->SetAnchors(anchor, anchor);
        rect->SetPivot(anchor);
        rect->SetAnchoredPosition({0, top ? -BANNER_MARGIN : BANNER_MARGIN});
    }
    SetShown(banner, house.BannerShowing());
    SetShown(card, house.InterstitialShowing());
}

HouseAdView* BuildHouseAdViews(engine::Scene& scene) {
    SceneObject* root = scene.CreateRectObject("_ADS");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(ADS_SORTING_ORDER);
    root->AddComponent<engine::CanvasScaler>()->SetScreenMatchMode(engine::ScreenMatchMode::EXPAND);
    // Added before its banner and card exist, so the view's methods must cope with null pointers.
    auto* view = root->AddComponent<HouseAdView>();
    view->banner = BuildBanner(scene, root);
    view->card = BuildCard(scene, root, view->close);
    return view;
}

} // namespace content
