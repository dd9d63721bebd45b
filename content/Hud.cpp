#include "content/Art.h"
#include "content/GameScene.h"
#include "content/Layout.h"
#include "content/SceneBuilders.h"
#include "content/SceneKit.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "presentation/BoosterContainer.h"
#include "presentation/Boss.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "progress/PlayerProgress.h"
#include "stage/GameUI.h"
#include "ui/OrbitImage.h"
#include "ui/OrbitWindow.h"
#include "ui/SmoothHorizontalLayout.h"

using namespace engine;

namespace content {

namespace {

/// The board's lower edge, as a share of the screen's height.
constexpr float BOARD_BOTTOM = layout::BOARD.minY / 100;

/// A dark copy of a text behind it, so a number stays readable over the pieces. The progress
/// effects write the number; the shadow follows.
class TextShadow : public Component {
public:
    Text* from = nullptr;
    Text* to = nullptr;

protected:
    void Update() override {
        if (from && to && to->GetText() != from->GetText()) {
            to->SetText(from->GetText());
        }
    }
};

/// The layout's placeholders name parts of the HUD that are plain pictures here.
void NameForLayout(SceneObject& object, const char* id) {
    object.AddComponent<OrbitUI::OrbitUIElement>()->id = id;
}

/// The goals row opens from its middle: each goal slides out from there while the plate widens.
/// A goal's icon and count grow with it over the same time and curve, so the row is always the
/// finished row made smaller, never goals piled on one another.
class GrowsWithItsRow : public Component {
public:
    float seconds = 0.25f;

protected:
    void OnEnable() override {
        if (mGrown) {
            return;
        }
        mGrown = true;
        SceneObject& object = GetObject();
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            Transform& part = object.Child(i)->GetTransform();
            part.SetLocalScale(Vector3::Zero());
            TransformTweens::Scale(part, 1.0f, seconds);
        }
    }

private:
    bool mGrown = false;
};

void BuildScorePopup(SceneObject& root) {
    Scene& scene = root.GetScene();
    RectTransform& rect = root.MakeRectTransform();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({140, 60});
    SceneObject* shadow = Fill(scene, "Shadow", &root);
    shadow->GetRectTransform()->SetAnchoredPosition({3, -3});
    Label(shadow, "", 44, Color(0, 0, 0, 0.6f));
    Text* text = Label(Fill(scene, "Points", &root), "", 44, TEXT_GOLD);
    auto* popup = root.AddComponent<OrbitUI::PopupScore>();
    popup->textPoints = text;
    auto* follow = root.AddComponent<TextShadow>();
    follow->from = text;
    follow->to = shadow->GetComponent<Text>();
}

/// Starts off the right edge: a rating slides in to the middle and out to the left.
constexpr float RATING_START_X = 900;

void BuildRatingPopup(SceneObject& root) {
    Scene& scene = root.GetScene();
    RectTransform& rect = root.MakeRectTransform();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({620, 130});
    rect.SetAnchoredPosition({RATING_START_X, 0});
    Image* back = Picture(&root, Art::PANEL, Color::White().WithAlpha(0.9f));
    Text* text = Label(Fill(scene, "Rating", &root), "", 72, TEXT_GOLD);
    auto* popup = root.AddComponent<OrbitUI::PopupRating>();
    popup->textRating = text;
    popup->background = back;
}

void BuildProgress(Scene& scene, GameScene& parts) {
    SceneObject* panel =
        Place(scene, "PlayerProgress", parts.uiObject, {0.5f, 1}, {0, -30}, {1020, 190});
    auto* progress = panel->AddComponent<OrbitUI::PlayerProgress>();
    progress->id = "user_score";
    SceneObject* topBar = Fill(scene, "TopBar", panel);
    progress->topBar = Picture(topBar, Art::PANEL);
    progress->uiImage = progress->topBar;
    NameForLayout(*topBar, "score_top_bar");

    SceneObject* levelObject = Place(scene, "Level", panel, {0, 0.5f}, {40, 0}, {330, 100});
    progress->textLevel = Label(levelObject, "MISSION 0", 46, TEXT_LIGHT, TextAlignH::LEFT);

    SceneObject* scoreBar = Place(scene, "ScoreBar", panel, {0.5f, 0.5f}, {-10, 0}, {290, 96});
    progress->scoreBarImage = Picture(scoreBar, Art::PILL, Color::FromBytes(120, 100, 255, 110));
    NameForLayout(*scoreBar, "score_bg");
    SceneObject* icon = Place(scene, "ScoreIcon", scoreBar, {0, 0.5f}, {14, 0}, {72, 72});
    progress->scoreIcon = Picture(icon, Art::COIN);
    NameForLayout(*icon, "score_icon");
    // Room for six digits clear of the coin.
    SceneObject* scoreObject = Place(scene, "Score", scoreBar, {1, 0.5f}, {-18, 0}, {184, 90});
    progress->textScore = Label(scoreObject, "0", 48, TEXT_GOLD, TextAlignH::RIGHT);
    progress->centerPoint = &icon->GetTransform();

    SceneObject* movesObject = Place(scene, "Moves", panel, {1, 0.5f}, {-40, 0}, {330, 100});
    progress->textMovesLeft = Label(movesObject, "", 44, TEXT_LIGHT, TextAlignH::RIGHT);

    SceneObject* accent = Place(scene, "BottomBar", panel, {0.5f, 0}, {0, 6}, {700, 8});
    progress->bottomBar = Picture(accent, Art::PILL, Color::FromBytes(150, 170, 255, 140));
    NameForLayout(*accent, "score_bottom_bar");

    progress->scorePopup = scene.RegisterPrefab("score_popup", BuildScorePopup, true);
    progress->ratingPopup = scene.RegisterPrefab("rating_popup", BuildRatingPopup, true);
    // The popups are copied from their prefabs; a hidden template of each stays in the panel so
    // the layout finds them by name.
    for (const Prefab& popup : {progress->scorePopup, progress->ratingPopup}) {
        SceneObject* copy = scene.Instantiate(popup, panel);
        copy->SetActive(false);
        copy->GetComponent<OrbitUI::OrbitWindow>()->id = popup.Name();
    }
    parts.progress = progress;
}

void BuildGoals(Scene& scene, GameScene& parts) {
    SceneObject* row = PlaceByPercent(scene, "Goals", parts.uiObject, layout::GOALS);
    auto* goals = row->AddComponent<OrbitUI::GoalsContainer>();
    goals->id = "goals";
    // The goals sit just above the board, on a plate that grows with their number.
    SceneObject* layoutObject = Place(scene, "GoalsLayout", row, {0.5f, 1}, {0, 28}, {0, 170});
    layoutObject->GetRectTransform()->SetPivot({0.5f, 0});
    // Opaque: the sky's planets pass behind it.
    Image* plate = Picture(layoutObject, Art::PANEL);
    auto* layout = layoutObject->AddComponent<OrbitUI::SmoothHorizontalLayout>();
    layout->layoutRect = layoutObject->GetRectTransform();
    goals->layout = layout;
    // In screen pixels: the icons are swept up while the big ship passes (about 1800 px/s).
    goals->goalFlightSpeed = 1500;
    goals->goalPickupDistance = 60;
    goals->bgImage = plate;
    goals->uiImage = plate;
    goals->goalTemplate = scene.RegisterPrefab(
        "goal",
        [layout](SceneObject& root) {
            OrbitUI::GoalTemplateStyle style;
            style.width = 140;
            style.height = 150;
            style.textHeight = 46;
            style.fontSize = 42;
            OrbitUI::BuildGoalTemplate(root, style);
            root.AddComponent<GrowsWithItsRow>()->seconds = layout->secondsToResize;
        },
        true);
    parts.goals = goals;
}

void BuildBooster(SceneObject& root) {
    Scene& scene = root.GetScene();
    RectTransform& rect = root.MakeRectTransform();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({130, 150});
    SceneObject* icon = Place(scene, "Icon", &root, {0.5f, 1}, {0, 0}, {112, 112});
    Image* image = Picture(icon, "");
    image->SetPreserveAspect(true);
    // The booster is dragged by its icon.
    image->SetRaycastTarget(true);
    auto* holder = icon->AddComponent<OrbitUI::OrbitImage>();
    holder->image = image;
    SceneObject* grey = Fill(scene, "GreyOut", icon);
    Image* greyImage = Picture(grey, Art::TILE, Color(0.05f, 0.04f, 0.12f, 0.65f));
    grey->SetActive(false);
    Text* amount =
        Label(Place(scene, "Amount", &root, {0.5f, 0}, {0, 0}, {130, 40}), "x 0", 34, TEXT_LIGHT);
    auto* booster = root.AddComponent<OrbitUI::Booster>();
    booster->imageIcon = holder;
    booster->imageGreyOut = greyImage;
    booster->textAmount = amount;
    booster->uiImage = image;
}

void BuildBoosterTray(Scene& scene, GameScene& parts) {
    SceneObject* tray = PlaceByPercent(scene, "Boosters", parts.uiObject, layout::BOOSTERS);
    auto* boosters = tray->AddComponent<OrbitUI::BoosterContainer>();
    boosters->id = "boosters";
    boosters->bgImage = Picture(tray, Art::TRAY, Color::White().WithAlpha(0.8f));
    boosters->uiImage = boosters->bgImage;
    SceneObject* layoutObject = Fill(scene, "Layout", tray);
    auto* layout = layoutObject->AddComponent<HorizontalLayoutGroup>();
    layout->SetChildAlignment(ChildAlignment::MIDDLE_CENTER);
    layout->SetSpacing(24);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    boosters->parentLayout = &layoutObject->GetTransform();
    SceneObject* centre = Place(scene, "Center", tray, {0.5f, 0.5f}, {0, 0}, {0, 0});
    boosters->centerPoint = &centre->GetTransform();
    for (int kind = 0; kind < Art::BOOSTER_KINDS; ++kind) {
        boosters->boosterSprites.push_back(Art::Get(Art::BoosterName(kind)));
    }
    boosters->boosterTemplate = scene.RegisterPrefab("booster", BuildBooster, true);
    parts.boosters = boosters;
}

void BuildCage(SceneObject& root) {
    RectTransform& rect = root.MakeRectTransform();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({110, 100});
    Image* image = Picture(&root, Art::CAGE);
    image->SetPreserveAspect(true);
}

/// The boss's corner of the screen; shown on boss levels only.
void BuildBoss(Scene& scene, GameScene& parts) {
    SceneObject* view = Fill(scene, "Boss", parts.uiObject);
    auto* boss = view->AddComponent<OrbitUI::Boss>();
    boss->id = "boss";
    // A soft red glow behind the boss, fading into the sky on every side.
    SceneObject* upper = Place(scene, "UpperBG", view, {0.5f, 0.5f}, {0, 470}, {1000, 380});
    boss->imgUpperBG = Picture(upper, Art::NEBULA, Color::FromBytes(230, 40, 90, 150));
    // The finish line is the board's bottom edge, lit in gold; it stays clear of the tray below.
    SceneObject* lower = Place(scene, "LowerBG", view, {0.5f, BOARD_BOTTOM}, {0, 0}, {800, 12});
    lower->GetRectTransform()->SetPivot({0.5f, 0.5f});
    boss->imgLowerBG = Picture(lower, Art::TRACK, Color::FromBytes(255, 214, 90, 230));
    SceneObject* decorations =
        Place(scene, "Decorations", view, {0.5f, 0.5f}, {0, 470}, {1080, 220});
    for (float x : {-420.0f, -300.0f, 300.0f, 420.0f}) {
        Picture(
            Place(scene, "Star", decorations, {0.5f, 0.5f}, {x, x > 0 ? 40.0f : -30.0f}, {40, 40}),
            Art::STAR, TEXT_GOLD);
    }
    boss->rectDecorations = decorations->GetRectTransform();
    SceneObject* picture = Place(scene, "BossPicture", view, {0.5f, 0.5f}, {0, 470}, {300, 225});
    Picture(picture, Art::BOSS)->SetPreserveAspect(true);
    boss->rectBoss = picture->GetRectTransform();
    // Nothing counts down to the next cage (the boss throws when the board lets it), so the
    // label stays empty rather than show a lone "0".
    SceneObject* countdown = Place(scene, "Countdown", picture, {1, 0.5f}, {120, 0}, {120, 100});
    boss->textCageThrowCountdown = Label(countdown, "", 64, TEXT_GOLD);
    boss->goCage = scene.RegisterPrefab("cage", BuildCage, true);
    boss->uiImage = boss->imgUpperBG;
    view->SetActive(false);
    parts.boss = boss;
}

/// A dimmed screen with a panel, a title, one text and one button.
struct WindowParts {
    SceneObject* root = nullptr;
    Image* dim = nullptr;
    SceneObject* panel = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
};

WindowParts BuildWindowParts(Scene& scene, SceneObject* parent, const std::string& name,
                             const std::string& title, const std::string& buttonText) {
    WindowParts w;
    w.root = Fill(scene, name, parent);
    // The dim layer takes every touch, so nothing behind the window can be pressed.
    w.dim = Picture(w.root, "", Color(0.02f, 0.01f, 0.08f, 0.7f));
    w.dim->SetRaycastTarget(true);
    w.panel = Place(scene, "Panel", w.root, {0.5f, 0.5f}, {0, 40}, {820, 620});
    Picture(w.panel, Art::WINDOW);
    Label(Place(scene, "Title", w.panel, {0.5f, 1}, {0, -50}, {760, 110}), title, 70, TEXT_GOLD);
    w.text =
        Label(Place(scene, "Text", w.panel, {0.5f, 0.5f}, {0, 20}, {760, 120}), "", 60, TEXT_LIGHT);
    SceneObject* buttonObject = Place(scene, "Button", w.panel, {0.5f, 0}, {0, 60}, {380, 130});
    Image* buttonImage = Picture(buttonObject, Art::BUTTON);
    buttonImage->SetRaycastTarget(true);
    w.button = buttonObject->AddComponent<Button>();
    Label(Fill(scene, "Label", buttonObject), buttonText, 56, TEXT_DARK);
    return w;
}

/// The level end waits for its window to close: the button is how the player closes it.
void CloseOnClick(OrbitUI::OrbitWindow& window, Button& button) {
    button.OnClick().AddListener([&window, watch = window.Watch()] {
        if (watch.Alive()) {
            window.Close();
        }
    });
}

void BuildWindows(Scene& scene, GameScene& parts) {
    WindowParts success =
        BuildWindowParts(scene, parts.uiObject, "MissionSuccess", "Mission complete!", "NEXT");
    SceneObject* stripes =
        Place(scene, "Stripes", success.root, {0.5f, 0.5f}, {0, 40}, {1300, 1300});
    Picture(stripes, Art::STRIPES);
    // Behind the panel, over the dim layer.
    stripes->SetSiblingIndex(success.panel->SiblingIndex());
    // The confetti is fired from the window's position: from the top edge it rains down on the
    // window from above instead of bursting over the score.
    success.root->GetRectTransform()->SetPivot({0.5f, 1});
    auto* successWindow = success.root->AddComponent<OrbitUI::SuccessWindow>();
    successWindow->id = "mission_success";
    successWindow->background = success.dim;
    successWindow->uiImage = success.dim;
    successWindow->score = success.text;
    successWindow->button = success.button;
    successWindow->stripeBG = &stripes->GetTransform();
    success.root->SetActive(false);

    WindowParts failed =
        BuildWindowParts(scene, parts.uiObject, "MissionFailed", "Mission failed", "RETRY");
    CloseOnClick(*successWindow, *success.button);

    auto* failedWindow = failed.root->AddComponent<OrbitUI::FailedWindow>();
    failedWindow->id = "mission_failed";
    failedWindow->background = failed.dim;
    failedWindow->uiImage = failed.dim;
    failedWindow->text = failed.text;
    failedWindow->button = failed.button;
    CloseOnClick(*failedWindow, *failed.button);
    failed.root->SetActive(false);

    parts.ui->windowMissionSuccess = successWindow;
    parts.ui->windowMissionFailed = failedWindow;
}

} // namespace

void BuildHud(Scene& scene, GameScene& parts) {
    BuildProgress(scene, parts);
    BuildGoals(scene, parts);
}

void BuildTrayBossAndWindows(Scene& scene, GameScene& parts) {
    BuildBoosterTray(scene, parts);
    BuildBoss(scene, parts);
    BuildWindows(scene, parts);
}

} // namespace content
