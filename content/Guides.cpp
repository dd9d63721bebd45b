#include "content/Art.h"
#include "content/GameScene.h"
#include "content/SceneBuilders.h"
#include "content/SceneKit.h"

#include "engine/render/GreyOverlay.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage/GameUI.h"
#include "tutorial/CutScene.h"
#include "tutorial/OrbitBoardTutorial.h"
#include "tutorial/Tutorial.h"

#include <memory>
#include <vector>

using namespace engine;

namespace content {

namespace {

/// Above the goals row, over the space scene (or the boss), clear of the board.
const Vector3 TEXT_HIGH{0, 1350, 0};

/// Keeps the scene's tutorials alive as long as the UI root that lists them.
class TutorialData : public Component {
public:
    std::vector<std::unique_ptr<Tutorial>> tutorials;
};

TutorialStep Step(int x, int y, int inputType, std::string text = {}) {
    TutorialStep step;
    step.indexX = x;
    step.indexY = y;
    step.inputType = inputType;
    step.text = std::move(text);
    step.textPosition = TEXT_HIGH;
    return step;
}

constexpr int PRESS = 0;
constexpr int RELEASE = 1;

/// The first level's board (the tutorial's layout A) has three grey pieces in its fifth row
/// once the blue one between them moves out: the swipe from (6, 4) to (5, 4).
std::unique_ptr<Tutorial> SwapTutorial(RectTransform* wholeScreen) {
    auto tutorial = std::make_unique<Tutorial>();
    tutorial->tutorialType = TutorialType::SWAP;
    tutorial->tutorialName = "swapTutorial0";
    tutorial->level = 0;
    tutorial->tutorialSteps = {
        Step(6, 4, PRESS,
             "Welcome to the garden! Slide this grey piece one step to the left to line up "
             "three of a kind."),
        Step(5, 4, RELEASE),
        Step(-1, -1, RELEASE,
             "Well done! Lines of three or more clear away. Meet the goals above the board "
             "before your moves run out. Tap anywhere to play!"),
    };
    tutorial->tutorialSteps.front().keysText =
        "Welcome to the garden! Move the cursor onto this grey piece with the arrow keys, press "
        "Enter, then the left arrow to line up three of a kind.";
    tutorial->tutorialSteps.back().keysText =
        "Well done! Lines of three or more clear away. Meet the goals above the board before "
        "your moves run out. Press Enter to play!";
    tutorial->tutorialSteps.back().targetRect = wholeScreen;
    return tutorial;
}

/// Played on the tutorial's layout B, whose animal sits caged at (1, 6): the first swipe clears
/// the column below it, which breaks the cage and lets it fall; the second clears the row
/// under its new place.
std::unique_ptr<Tutorial> BossTutorial() {
    auto tutorial = std::make_unique<Tutorial>();
    tutorial->tutorialType = TutorialType::BOSS;
    tutorial->tutorialName = "bossTutorial";
    tutorial->level = 4;
    tutorial->tutorialSteps = {
        Step(0, 5, PRESS,
             "The boss has caged an animal! Make a line right next to the cage to break it open."),
        Step(1, 5, RELEASE),
        Step(3, 2, PRESS,
             "It is free! Clear the pieces below it to bring it down. Animals that reach the "
             "bottom row are rescued."),
        Step(2, 2, RELEASE),
    };
    return tutorial;
}

void BuildTutorialOverlay(Scene& scene, GameScene& parts) {
    SceneObject* root = Fill(scene, "Tutorial", parts.uiObject);
    auto* view = root->AddComponent<OrbitUI::OrbitBoardTutorial>();
    view->id = "tutorial";

    // Drawn over the whole screen, in the overlay's place in the draw order.
    SceneObject* grey = scene.CreateObject("GreyOut", root);
    view->greyOutImageBG = grey->AddComponent<GreyOverlay>();
    view->greyOutImageBG->SetColor(Color(0.02f, 0.01f, 0.08f, 0.72f));

    view->fullScreenRect = Fill(scene, "FullScreen", root)->GetRectTransform();
    view->focusZoneRect = Fill(scene, "FocusZone", root)->GetRectTransform();

    // Its lower edge at the step's text position: above the goals row, below the top panel.
    SceneObject* panel =
        Place(scene, "TextPanel", root, {0.5f, 0}, {TEXT_HIGH.x, TEXT_HIGH.y}, {980, 270});
    Picture(panel, Art::PANEL, Color::White().WithAlpha(0.95f));
    SceneObject* textObject = Place(scene, "Text", panel, {0.5f, 0.5f}, {0, 0}, {900, 230});
    view->text = Label(textObject, "", 46, TEXT_LIGHT);
    view->text->SetWrap(true);
    view->textRect = panel->GetRectTransform();

    SceneObject* tap = Place(scene, "TapIndicator", root, {0.5f, 0.5f}, {0, 0}, {220, 220});
    tap->GetRectTransform()->SetPivot({0.5f, 0.5f});
    view->tapScreenGuideImage = Picture(tap, Art::TAP_RING);
    tap->SetActive(false);

    // The finger's tip is its pivot, so placing the finger on a point points at it.
    SceneObject* finger = Place(scene, "Finger", root, {0, 0}, {0, 0}, {120, 150});
    finger->GetRectTransform()->SetPivot({0.3f, 1});
    Picture(finger, Art::FINGER)->SetPreserveAspect(true);
    view->userGuideRect = finger->GetRectTransform();
    finger->SetActive(false);

    view->uiImage = view->tapScreenGuideImage;
    view->SetActive(false);
    parts.ui->tutorial = view;

    auto* data = parts.uiObject->AddComponent<TutorialData>();
    data->tutorials.push_back(SwapTutorial(view->fullScreenRect));
    data->tutorials.push_back(BossTutorial());
    for (const auto& tutorial : data->tutorials) {
        parts.ui->tutorials.push_back(tutorial.get());
    }
}

/// The timeline a cut scene plays, owned with the cut scene.
class CutSceneDirector : public Component {
public:
    TimelinePlayer player;
};

/// Where the cut scene's bubble rests, below the talking head.
const Vector3 BUBBLE_REST{0, 640, 0};
constexpr float CUT_SCENE_SECONDS = 3.2f;
constexpr double STORY_AT = 1.0;
constexpr double HAND_OVER_AT = 2.0;

/// The first level's cut scene: a ship crosses the sky; it stops while the garden's keeper tells
/// the story, then for the swap tutorial, and flies on out of sight.
void BuildFirstCutScene(Scene& scene, GameScene& parts) {
    SceneObject* root = Fill(scene, "CutScene0", parts.uiObject);
    // Under the in-game UI, which comes back over it once the tutorial starts.
    root->SetSiblingIndex(0);
    auto* cutScene = root->AddComponent<OrbitUI::CutSceneIntro>();
    cutScene->id = "cutscene0";
    cutScene->levelToPlayOn = 0;

    SceneObject* ship = Place(scene, "Ship", root, {0, 0}, {1300, 1550}, {300, 150});
    ship->GetRectTransform()->SetPivot({0.5f, 0.5f});
    Picture(ship, Art::SHIP)->SetPreserveAspect(true);

    SceneObject* head = Place(scene, "Keeper", root, {0.5f, 0}, {0, 1130}, {400, 400});
    head->GetRectTransform()->SetPivot({0.5f, 0.5f});
    Image* headImage = Picture(head, Art::KEEPER);
    headImage->SetPreserveAspect(true);
    head->SetActive(false);

    // The bubble starts below the screen and slides up with the first line.
    SceneObject* bubble = Place(scene, "Bubble", root, {0.5f, 0}, {0, -400}, {980, 380});
    bubble->GetRectTransform()->SetPivot({0.5f, 0.5f});
    Picture(bubble, Art::PANEL, Color::White().WithAlpha(0.95f));
    auto* assets = bubble->AddComponent<OrbitUI::CutSceneText>();
    assets->id = "cutscene0_text";
    assets->textLabel =
        Label(Place(scene, "Text", bubble, {0.5f, 0.5f}, {0, 14}, {900, 300}), "", 50, TEXT_LIGHT);
    assets->textLabel->SetWrap(true);
    SceneObject* tap = Place(scene, "Tap", bubble, {1, 0}, {-60, 50}, {70, 70});
    tap->GetRectTransform()->SetPivot({0.5f, 0.5f});
    assets->finger = Picture(tap, Art::TAP_RING);
    tap->SetActive(false);
    assets->normalSprite = Art::Get(Art::KEEPER);
    assets->bossSprite = Art::Get(Art::BOSS);
    assets->uiImage = headImage;

    CutSceneTimeTrigger story;
    story.talkingHead = headImage;
    story.time = STORY_AT;
    story.textPos = BUBBLE_REST;
    story.text = {
        "Hello there! I look after the Orbit Garden, a little garden that floats between the "
        "planets.",
        "A solar storm shook everything up, and now the garden's seeds and critters are all in a "
        "muddle.",
        "Line them up three of a kind to tidy them away, and we'll sail to a new planet with "
        "every mission. Let me show you how!",
    };
    CutSceneTimeTrigger handOver;
    handOver.talkingHead = headImage;
    handOver.time = HAND_OVER_AT;
    handOver.textPos = BUBBLE_REST;
    handOver.IsTutorialNeeded = true;
    assets->eventTriggers = {story, handOver};
    bubble->SetActive(false);
    cutScene->cutSceneAssets = assets;
    cutScene->textBubbleAssets = assets;
    cutScene->uiImage = headImage;

    auto* director = root->AddComponent<CutSceneDirector>();
    TimelinePlayer& player = director->player;
    player.SetUnscaledTime(true);
    player.SetDuration(CUT_SCENE_SECONDS);
    RectTransform* shipRect = ship->GetRectTransform();
    player.AddTrack("ship").AddClip(
        0, CUT_SCENE_SECONDS, [shipRect, watch = ship->Watch()](float t) {
            if (watch.Alive()) {
                shipRect->SetAnchoredPosition({1300 - 1800 * t, 1550 + 120 * t});
            }
        });
    cutScene->director = &player;
    root->SetActive(false);
    parts.ui->cutScenes.push_back(cutScene);
}

} // namespace

void BuildGuides(Scene& scene, GameScene& parts) {
    BuildFirstCutScene(scene, parts);
    BuildTutorialOverlay(scene, parts);
}

} // namespace content
