/*
 * Turns a list of percent boxes into placed scene objects. Init() settles the UI root, canvas and
 * reference resolution, and Build() then resolves each id, stores the object and rect transform in
 * the element, and places it according to the canvas's render mode. The element with id "board"
 * also gets its grid filled once it has been placed. An element that cannot be found or placed is
 * logged and skipped, so one bad entry does not stop the others.
 */
#include "ui/UIBuildFactory.h"

#include "engine/DebugLog.h"
#include "engine/Screen.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "stage/GameUI.h"
#include "stage/OrbitRefs.h"
#include "ui/OrbitGrid.h"
#include "ui/OrbitUIElement.h"
#include "ui/UIPlacer.h"
#include "ui/UIUtils.h"

#include <cmath>
#include <stdexcept>

namespace OrbitUI {

UIBuildFactory::UIBuildFactory(std::string uiFilesDir_, engine::Canvas* canvas)
    : targetCanvas(canvas), uiFilesDir(std::move(uiFilesDir_)) {
    Init();
}

// Fills in what is still unset, so values given beforehand win and a repeated call keeps the
// reference resolution it first computed. The UI root is settled first because the canvas may come
// from it.
void UIBuildFactory::Init() {
    if (!gameUI) {
        gameUI = OrbitRefs::ui;
    }
    if (gameUI && !mGameUIWatch.Watching()) {
        mGameUIWatch = gameUI->Watch();
    }
    if (!targetCanvas && gameUI) {
        targetCanvas = gameUI->canvasMain;
    }
    if (!targetCanvas) {
        targetCanvas = UIUtils::MainCanvas();
    }
    if (!targetCanvas) {
        engine::DebugLog::LogWarning("UI build: no canvas to lay the UI out on");
        return;
    }
    // Lay the canvas out for the screen as it is now, so its width is current.
    targetCanvas->Refresh();
    if (!canvasRect) {
        canvasRect = targetCanvas->GetRectTransform();
    }
    if (!referenceResolution && canvasRect) {
        const auto* scaler = targetCanvas->GetObject().GetComponent<engine::CanvasScaler>();
        // Without a scaler the canvas's own height stands in. Both sides are floored to whole
        // units.
        const float height = scaler ? scaler->ReferenceResolution().y : canvasRect->Size().y;
        referenceResolution = Resolution(static_cast<int>(std::floor(canvasRect->Size().x)),
                                         static_cast<int>(std::floor(height)));
    }
}

OrbitUIElement* UIBuildFactory::FindElement(std::string_view id) const {
    // The first source available decides alone: a null from the custom finder or from the UI root
    // is final, and the canvas is not searched as a fallback.
    if (mFindElement) {
        return mFindElement(id);
    }
    if (GameUI* root = LiveGameUI()) {
        return root->GetElement(std::string(id));
    }
    if (!targetCanvas) {
        return nullptr;
    }
    for (OrbitUIElement* element :
         targetCanvas->GetObject().GetComponentsInChildren<OrbitUIElement>(true)) {
        if (element->id == id) {
            return element;
        }
    }
    return nullptr;
}

GameUI* UIBuildFactory::LiveGameUI() const {
    // A UI root assigned after Init() has no watch yet and is taken as live; once watched, it
    // counts only while the watch reports it alive.
    return gameUI && (!mGameUIWatch.Watching() || mGameUIWatch.Alive()) ? gameUI : nullptr;
}

std::vector<Element> UIBuildFactory::Build() {
    const GameUI* root = LiveGameUI();
    // The placer lives only for this call, so the list is returned by value and outlives it. A UI
    // root that is gone leaves the built-in layout empty.
    UIPlacer placer(uiFilesDir, root ? root->builtInLayout : std::vector<Element>{});
    std::vector<Element> list = placer.SetupUI();
    Build(list);
    return list;
}

void UIBuildFactory::Build(std::vector<Element>& uiList) {
    for (Element& element : uiList) {
        OrbitUIElement* found = FindElement(element.id);
        if (!found) {
            engine::DebugLog::Log("Missing ui element: " + element.id);
            // The element stays in the list, so the caller gets back as many entries as the layout
            // had.
            continue;
        }
        element.gameObject = &found->GetObject();
        element.rectTransform =
            found->rectTransform ? found->rectTransform : found->GetRectTransform();
        PlaceOnScreen(element);
    }
}

void UIBuildFactory::PlaceOnScreen(Element& element) {
    // A left edge of 0 or less means "do not place". The layout parser writes -1 into all four
    // edges of a row with an unreadable number, so such an element keeps its place in the scene.
    if (!element.gameObject || element.minX <= 0) {
        engine::DebugLog::Log(" ------- Missing gameobject for ." + element.id + ". -------");
        return;
    }
    if (!targetCanvas || !referenceResolution || !element.rectTransform) {
        engine::DebugLog::LogWarning("UI build: cannot place " + element.id +
                                     ": no canvas or no rect transform");
        return;
    }
    float width = 0, height = 0;
    switch (targetCanvas->RootCanvas()->GetRenderMode()) {
    case engine::RenderMode::SCREEN_SPACE_OVERLAY:
    case engine::RenderMode::SCREEN_SPACE_CAMERA: {
        // The position is in screen pixels, while the size below is in reference units. On a
        // screen 1440 wide with a reference width of 1080, a box from 10 to 60 percent starts at
        // pixel 144 and is 540 units wide.
        const float x = element.minX / 100.0f * static_cast<float>(engine::Screen::Width());
        const float y = element.minY / 100.0f * static_cast<float>(engine::Screen::Height());
        width = (element.maxX - element.minX) / 100.0f *
                static_cast<float>(referenceResolution->mWidth);
        height = (element.maxY - element.minY) / 100.0f *
                 static_cast<float>(referenceResolution->mHeight);
        PlaceOnScreen(*element.rectTransform, x, y, width, height);
        break;
    }
    // The anchors express the whole box here, so width and height stay 0; the grid setup does not
    // read them.
    case engine::RenderMode::WORLD_SPACE:
        PlaceOnViewport(*element.rectTransform, element.minX, element.minY, element.maxX,
                        element.maxY);
        break;
    }
    SetupOrbitGrid(element, width, height);
}

void UIBuildFactory::PlaceOnScreen(engine::RectTransform& rt, float x, float y, float width,
                                   float height) {
    if (!targetCanvas) {
        return;
    }
    UIUtils::SetPositionAndSize(rt, UIUtils::ScreenToCanvasWorld(*targetCanvas, {x, y}), width,
                                height);
}

void UIBuildFactory::PlaceOnViewport(engine::RectTransform& rt, float x, float y, float endx,
                                     float endy) {
    // Zero insets and sizes clear what the rect had before, so the anchors alone decide the box
    // afterwards. Percent become fractions of the parent: 25 turns into 0.25.
    for (engine::RectEdge edge : {engine::RectEdge::TOP, engine::RectEdge::BOTTOM,
                                  engine::RectEdge::LEFT, engine::RectEdge::RIGHT}) {
        rt.SetInsetAndSizeFromParentEdge(edge, 0, 0);
    }
    rt.SetAnchors({x / 100.0f, y / 100.0f}, {endx / 100.0f, endy / 100.0f});
    rt.SetPivot({0, 0});
}

void UIBuildFactory::SetupOrbitGrid(const Element& uiElement, float, float) {
    if (uiElement.id != "board" || !uiElement.gameObject) {
        return;
    }
    engine::DebugLog::Log("BOARD R A C " + std::to_string(uiElement.rows) + ", " +
                          std::to_string(uiElement.cols));
    auto* grid = uiElement.gameObject->GetComponent<OrbitGrid>();
    auto* board = uiElement.gameObject->GetComponent<BoardPieceList>();
    if (!grid || !board) {
        return;
    }
    // The counts can come from a layout file: a grid that cannot hold the board's pieces is
    // reported, before the grid sizes any table by them, and the rest of the layout goes ahead.
    const std::vector<OrbitUIElement*> pieces = board->GridPieces();
    // Multiplying as long long keeps large counts from a file from overflowing: 70000 x 70000 does
    // not fit a 32-bit int.
    const long long cells = static_cast<long long>(uiElement.rows) * uiElement.cols;
    // The signs need their own test, because -3 x -4 gives 12 and would match a board of 12
    // pieces.
    if (uiElement.rows <= 0 || uiElement.cols <= 0) {
        engine::DebugLog::LogError("UI build: board grid not set up: grid size refused: " +
                                   std::to_string(uiElement.rows) + " x " +
                                   std::to_string(uiElement.cols));
        return;
    }
    if (cells != static_cast<long long>(pieces.size())) {
        engine::DebugLog::LogError(
            "UI build: board grid not set up: grid size mismatch when adding pieces " +
            std::to_string(cells));
        return;
    }
    try {
        // Init() must come before AddAll(), which fills the grid it sizes. An invalid_argument
        // from either is logged here; other exceptions reach the caller.
        grid->Init(uiElement.rows, uiElement.cols, uiElement.rectTransform);
        grid->AddAll(pieces);
    } catch (const std::invalid_argument& error) {
        engine::DebugLog::LogError(std::string("UI build: board grid not set up: ") + error.what());
    }
}

std::vector<Element> UIBuildFactory::TestBuild(std::string_view text) {
    // The parser skips the first line as the header, so the text must have one even when it is not
    // from a file.
    std::vector<Element> list = UIPlacer::ConvertToElementList(text);
    Build(list);
    return list;
}

} // namespace OrbitUI
