#include "content/Art.h"
#include "content/FrontDoor.h"
#include "content/GameScene.h"
#include "content/SceneBuilders.h"
#include "content/SceneKit.h"

#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/PrizeWheel.h"
#include "progress/SpinnyArrow.h"
#include "progress/SpinnyPhysics.h"
#include "progress/SpinnyWheel.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "ui/OrbitButton.h"

using namespace engine;

namespace content {

namespace {

/// The arrow measures the wheel in these units: the wheel is drawn this wide.
constexpr float WHEEL_SIZE = 789;
constexpr float PANEL_WIDTH = 1000;
constexpr float PANEL_HEIGHT = 1520;
/// The wheel's centre above the panel's.
constexpr float WHEEL_LIFT = 40;
/// A prize view is two units across: at its slice's scale, the largest circle in the slice.
constexpr float PRIZE_UNITS = 2;
/// What is inside a prize view is laid out on 200 pixels and scaled into its two units.
constexpr float FACE_PIXELS = 200;
/// The pointer's picture: its hinge 48 of 224 pixels up from the bottom, drawn 90 wide.
constexpr float POINTER_WIDTH = 90;
constexpr float POINTER_HEIGHT = 210;
constexpr float POINTER_HINGE = 48.0f / 224.0f;

void BuildSlice(SceneObject& root) {
    RectTransform& rect = root.MakeRectTransform();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    Image* image = Picture(&root, Art::WHEEL_SLICE);
    image->SetType(ImageType::FILLED);
    image->SetFillMethod(FillMethod::RADIAL_360);
    // Counter-clockwise from the right, as the slices' start angles are measured.
    image->SetFillOrigin(FillOrigin::RIGHT);
    image->SetFillClockwise(false);
}

void BuildPeg(SceneObject& root) {
    RectTransform& rect = root.MakeRectTransform();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({1, 1});
    Picture(&root, Art::WHEEL_PEG);
}

/// One slice's prize: its picture toward the rim, its amount or name toward the hub.
RectTransform* BuildPrizeView(Scene& scene, SceneObject* parent, int slice) {
    const WheelPrize& prize = PrizeWheel::PRIZES[slice];
    SceneObject* view = Place(scene, "Prize" + std::to_string(slice), parent, {0.5f, 0.5f}, {0, 0},
                              {PRIZE_UNITS, PRIZE_UNITS});
    SceneObject* face =
        Place(scene, "Face", view, {0.5f, 0.5f}, {0, 0}, {FACE_PIXELS, FACE_PIXELS});
    face->GetTransform().SetLocalScale(Vector3::One() * (PRIZE_UNITS / FACE_PIXELS));
    const bool booster = prize.kind == WheelPrize::Kind::BOOSTER;
    Image* icon = Picture(Place(scene, "Icon", face, {0.5f, 0.5f}, {0, 38}, {108, 108}),
                          booster ? Art::BoosterName(prize.amount) : Art::COIN);
    icon->SetPreserveAspect(true);
    static const char* const SHORT_NAMES[] = {"Cruiser", "Launcher", "Telescope"};
    const std::string label = booster ? SHORT_NAMES[prize.amount] : std::to_string(prize.amount);
    SceneObject* shadow = Place(scene, "Shadow", face, {0.5f, 0.5f}, {3, -55}, {200, 64});
    Label(shadow, label, booster ? 34 : 50, Color(0, 0, 0, 0.55f));
    Label(Place(scene, "Amount", face, {0.5f, 0.5f}, {0, -52}, {200, 64}), label, booster ? 34 : 50,
          TEXT_LIGHT);
    return view->GetRectTransform();
}

/// The wheel, its prizes, rim, hub and pointer, with the three parts that turn it.
void BuildWheel(Scene& scene, SceneObject* panel, PrizeWheel& window) {
    SceneObject* area =
        Place(scene, "WheelArea", panel, {0.5f, 0.5f}, {0, WHEEL_LIFT}, {WHEEL_SIZE, WHEEL_SIZE});
    // Not drawn: the area the finger grabs the wheel by.
    Picture(area, "", Color::Clear())->SetRaycastTarget(true);
    SceneObject* wheelObject = Fill(scene, "Wheel", area);
    SceneObject* prizes = Fill(scene, "Prizes", area);
    Picture(Fill(scene, "Rim", area), Art::WHEEL_RIM);
    Picture(Place(scene, "Hub", area, {0.5f, 0.5f}, {0, 0}, {130, 130}), Art::WHEEL_HUB);
    SceneObject* pointer =
        Place(scene, "Arrow", area, {0.5f, 0.5f}, {0, 0}, {POINTER_WIDTH, POINTER_HEIGHT});
    pointer->GetRectTransform()->SetPivot({0.5f, POINTER_HINGE});
    Picture(pointer, Art::WHEEL_POINTER);

    auto* wheel = area->AddComponent<SpinnyWheel>();
    auto* physics = area->AddComponent<SpinnyPhysics>();
    auto* arrow = area->AddComponent<SpinnyArrow>();
    wheel->wheelRect = wheelObject->GetRectTransform();
    wheel->sliceCount = PrizeWheel::SLICES;
    wheel->sliceTemplate = scene.RegisterPrefab("wheel_slice", BuildSlice, true);
    wheel->pegTemplate = scene.RegisterPrefab("wheel_peg", BuildPeg, true);
    wheel->spinnyArrow = arrow;
    for (int slice = 0; slice < PrizeWheel::SLICES; ++slice) {
        wheel->prizeTransforms.push_back(BuildPrizeView(scene, prizes, slice));
    }
    physics->wheelRect = wheel->wheelRect;
    physics->wheelFriends = {prizes->GetRectTransform()};
    physics->spinnyWheel = wheel;
    physics->spinnyArrow = arrow;
    arrow->spinnyPhysics = physics;
    arrow->spinnyWheel = wheel;
    arrow->wheelRect = wheel->wheelRect;
    arrow->arrowRect = pointer->GetRectTransform();
    window.wheel = wheel;
    window.physics = physics;
}

} // namespace

void BuildPrizeWheel(Scene& scene, GameScene& parts) {
    OrbitUI::OrbitButton* button =
        AddSideButton(scene, parts, "ButtonMiniGame", "minigame_button", 82, Art::WHEEL_ICON);
    // Part of the in-game UI, not of the menus: hidden with the board under the main menu and
    // during a cut scene, and greyed with it by a tutorial's overlay.
    button->GetObject().SetLayer(Layers::DEFAULT);
    if (SceneObject* overlay = parts.uiObject->FindChild("Tutorial")) {
        button->GetObject().SetSiblingIndex(overlay->SiblingIndex());
    }
    SceneObject* root = Fill(scene, "PrizeWheel", parts.uiObject);
    PutOnMenuLayer(*root);
    auto* window = root->AddComponent<PrizeWheel>();
    window->id = "prize_wheel";
    SceneObject* panel = AddClosablePanel(scene, *window, "Daily prize wheel",
                                          {PANEL_WIDTH, PANEL_HEIGHT}, {760, 110});

    BuildWheel(scene, panel, *window);

    window->status =
        Label(Place(scene, "Status", panel, {0.5f, 0}, {0, 250}, {900, 120}), "", 48, TEXT_LIGHT);
    SceneObject* spin = Place(scene, "Spin", panel, {0.5f, 0}, {0, 70}, {420, 140});
    Picture(spin, Art::BUTTON)->SetRaycastTarget(true);
    window->spinButton = spin->AddComponent<Button>();
    Label(Fill(scene, "Label", spin), "SPIN", 64, TEXT_DARK);
    window->spinButton->OnClick().AddListener([window, watch = window->Watch()] {
        if (watch.Alive()) {
            window->SpinWheel();
        }
    });
    // A prize reaches the player as any other booster or score does.
    window->grantBooster = [](int type) {
        if (OrbitAPI::Instance) {
            OrbitAPI::Instance->UpdateBooster(type, 1, true);
        }
    };
    // Only once the level's boosters and score are loaded, so a prize adds to them.
    window->canGive = [] { return OrbitAPI::Instance && OrbitAPI::Instance->IsMainLoopRunning(); };
    window->grantCoins = [](int coins) {
        if (OrbitAPI::Instance) {
            OrbitAPI::Instance->AddCoinPrize(coins);
        }
    };
    root->SetActive(false);
    parts.ui->windowPrizeWheel = window;

    button->button->OnClick().AddListener([window, watch = window->Watch()] {
        if (watch.Alive()) {
            window->Show();
        }
    });
    parts.ui->buttonMiniGame = button;
}

} // namespace content
