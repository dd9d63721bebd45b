/*
 * Builds small scenes and checks where layout elements end up on screen, how the board's pieces
 * are laid out in a grid, and how touches and pointer positions map back to them. A build factory
 * takes a list of elements or layout text, finds the scene element with each id and places it; for
 * the board it also sets up the grid. The tests then turn world corners into screen pixels through
 * the canvas, so the same percent boxes can be checked in different render modes. Screen size is
 * set before the scene and factory are created, since the expected scale depends on it.
 */
#include "content/Layout.h"
#include "engine/DebugLog.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "stage/GameUI.h"
#include "stage/OrbitRefs.h"
#include "ui/BoardGeometry.h"
#include "ui/OrbitGrid.h"
#include "ui/OrbitUIElement.h"
#include "ui/UIBuildFactory.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace OrbitUI;
using engine::Vector2;
using engine::Vector3;

namespace {

/// Stands in the scene where the board view will: an element that hands the grid its pieces.
class GridBoard : public OrbitUIElement, public BoardPieceList {
public:
    // The order is the contract: the piece at index row * 7 + column belongs to that cell.
    std::vector<OrbitUIElement*> GridPieces() const override { return pieces; }
    std::vector<OrbitUIElement*> pieces;
};

/// A main canvas scaled from 1080 x 1920 by width, the built-in layout's elements on it (the
/// board and the tray inside a panel that sits off-centre), and 49 pieces on the board.
class LayoutScene {
public:
    explicit LayoutScene(engine::RenderMode mode = engine::RenderMode::SCREEN_SPACE_OVERLAY) {
        if (mode == engine::RenderMode::SCREEN_SPACE_CAMERA) {
            // The camera stands away from the origin, so placement that ignored where the canvas
            // is would miss its box in this mode.
            engine::SceneObject* eye = scene.CreateObject("Main Camera");
            eye->SetTag("MainCamera");
            eye->GetTransform().SetPosition({3, -2, -10});
            camera = eye->AddComponent<engine::Camera>();
        }
        canvasObject = scene.CreateRectObject("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::CanvasScaler>();
        canvas->SetRenderMode(mode);
        // Null unless the scene was built for the camera mode.
        canvas->SetWorldCamera(camera);
        engine::SceneObject* panel = scene.CreateRectObject("_UI", canvasObject);
        // The offset moves the children of the panel but not the goals, so the board and tray land
        // correctly only if their parent's position is taken into account.
        panel->GetRectTransform()->SetAnchoredPosition({37, -55});
        goals = AddElement<OrbitUIElement>("goals", canvasObject);
        board = AddElement<GridBoard>("board", panel);
        boosters = AddElement<OrbitUIElement>("boosters", panel);
        board->GetObject().AddComponent<OrbitGrid>();
        for (int i = 0; i < 49; ++i) {
            // The id starts empty, so a test can tell whether the grid has labelled the piece.
            auto* piece = AddElement<OrbitUIElement>("", &board->GetObject());
            piece->GetObject().SetName("piece" + std::to_string(i));
            // lower-left corners on the cells, as the board view lays its pieces
            piece->GetRectTransform()->SetPivot({0, 0});
            board->pieces.push_back(piece);
        }
    }

    template <class T> T* AddElement(const std::string& id, engine::SceneObject* parent) {
        engine::SceneObject* o = scene.CreateRectObject(id.empty() ? "element" : id, parent);
        T* element = o->AddComponent<T>();
        element->id = id;
        element->SetRectTransformLink();
        return element;
    }

    /// Lower-left and upper-right screen corners of an element as the canvas shows it.
    std::pair<Vector3, Vector3> ScreenBox(const OrbitUIElement& e) const {
        // Corner 0 is the lower-left and corner 2 the upper-right. Going through the canvas gives
        // pixels in each mode, where raw world positions would differ between overlay and camera.
        auto corners = e.GetRectTransform()->WorldCorners();
        return {canvas->WorldToScreenPoint(corners[0]), canvas->WorldToScreenPoint(corners[2])};
    }

    // Holds the objects; the pointers below refer into it and own nothing, so they are valid only
    // as long as this LayoutScene.
    engine::Scene scene;
    engine::Camera* camera = nullptr;
    engine::SceneObject* canvasObject;
    engine::Canvas* canvas;
    OrbitUIElement* goals;
    GridBoard* board;
    OrbitUIElement* boosters;
};

class LayoutPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        mWidth = engine::Screen::Width();
        mHeight = engine::Screen::Height();
        mDpi = engine::Screen::Dpi();
        engine::DebugLog::ClearRing();
    }
    void TearDown() override {
        engine::Screen::SetSize(mWidth, mHeight, mDpi);
        // Test scenes are local and already gone here, so the global must not keep pointing to one
        // of their canvases.
        UIUtils::SetMainCanvas(nullptr);
    }

    int mWidth = 0, mHeight = 0;
    float mDpi = 0;
};

// Compares x and y only; depth is left out because it depends on the render mode.
void ExpectNear(Vector3 got, Vector2 want, float tolerance, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what << " (x)";
    EXPECT_NEAR(got.y, want.y, tolerance) << what << " (y)";
}

} // namespace

TEST_F(LayoutPlacementTest, BuiltInLayoutLandsOnItsPercentBoxesAtSeveralScreens) {
    struct Screen {
        int width, height;
    };
    // Two screens share the reference shape at different sizes, one is taller and one is wider, so
    // width and height scaling are told apart.
    for (Screen s :
         {Screen{1080, 1920}, Screen{720, 1280}, Screen{1080, 2340}, Screen{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        engine::Screen::SetSize(s.width, s.height, 400);
        for (auto mode :
             {engine::RenderMode::SCREEN_SPACE_OVERLAY, engine::RenderMode::SCREEN_SPACE_CAMERA}) {
            SCOPED_TRACE(mode == engine::RenderMode::SCREEN_SPACE_CAMERA ? "camera" : "overlay");
            LayoutScene ui(mode);
            UIBuildFactory factory("ui_files/", ui.canvas);
            ASSERT_TRUE(factory.referenceResolution);
            // the canvas keeps the reference width; heights are shares of the reference height
            EXPECT_EQ(factory.referenceResolution->ToString(), "1080 x 1920");
            std::vector<Element> layout = content::BuiltInLayout();
            factory.Build(layout);

            // The scale follows the width alone: 720 / 1080 gives two thirds of a pixel per unit,
            // whatever the height.
            const float pixelsPerUnit = s.width / 1080.0f;
            struct Box {
                OrbitUIElement* element;
                float minX, minY, maxX, maxY;
            };
            for (Box b : {Box{ui.goals, 5, 56, 95, 56.5f}, Box{ui.board, 13, 17, 87, 54},
                          Box{ui.boosters, 26, 7.2f, 73, 16}}) {
                auto [lowerLeft, upperRight] = ui.ScreenBox(*b.element);
                // The lower-left corner is a percentage of the real screen. For the board on 1080
                // x 2340 that is (140.4, 397.8).
                Vector2 corner{b.minX / 100 * s.width, b.minY / 100 * s.height};
                ExpectNear(lowerLeft, corner, 0.05f, b.element->id + " lower-left");
                // The size is a percentage of the reference resolution, then scaled by width. On
                // 1080 x 2340 the board is 37% of 1920, or 710.4 pixels high, so its top is at
                // 1108.2 and not at 54% of the screen, which would be 1263.6.
                ExpectNear(upperRight,
                           corner + Vector2{(b.maxX - b.minX) / 100 * 1080 * pixelsPerUnit,
                                            (b.maxY - b.minY) / 100 * 1920 * pixelsPerUnit},
                           0.05f, b.element->id + " upper-right");
                const engine::RectTransform& rt = *b.element->GetRectTransform();
                // Both anchors sit on the parent's upper-left corner while the pivot is the
                // element's own lower-left corner.
                EXPECT_EQ(rt.AnchorMin(), (Vector2{0, 1}));
                EXPECT_EQ(rt.AnchorMax(), (Vector2{0, 1}));
                EXPECT_EQ(rt.Pivot(), (Vector2{0, 0}));
            }
        }
    }
}

TEST_F(LayoutPlacementTest, BoardGridLaysOutThePiecesAndTouchesFindTheirCells) {
    engine::Screen::SetSize(720, 1280, 300);
    LayoutScene ui;
    UIBuildFactory factory("ui_files/", ui.canvas);
    std::vector<Element> layout = content::BuiltInLayout();
    factory.Build(layout);
    EXPECT_TRUE(engine::DebugLog::Contains("BOARD R A C 7, 7"));

    const OrbitGrid& grid = *ui.board->GetObject().GetComponent<OrbitGrid>();
    EXPECT_EQ(grid.rows, 7);
    EXPECT_EQ(grid.columns, 7);
    // Twice the number of cells, 2 * 7 * 7.
    EXPECT_EQ(grid.maximumPieces, 98);
    // Cell sizes are in canvas units, not pixels: 799.2 / 7 is about 114.17 wide and 710.4 / 7
    // about 101.49 high, even though this screen is 720 wide.
    EXPECT_NEAR(grid.cellWidth, 0.74f * 1080 / 7, 1e-3f);
    EXPECT_NEAR(grid.cellHeight, 0.37f * 1920 / 7, 1e-3f);
    // Index 19 is row 2, column 5. The id puts the row first, but x comes from the column and y
    // from the row, so the piece sits at about (570.9, 203.0) in the board.
    const OrbitUIElement& piece = *ui.board->pieces[2 * 7 + 5];
    EXPECT_EQ(piece.id, "2,5");
    const Vector3 local = piece.GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, 5 * grid.cellWidth, 1e-3f);
    EXPECT_NEAR(local.y, 2 * grid.cellHeight, 1e-3f);
    EXPECT_NEAR(piece.GetRectTransform()->Size().x, grid.cellWidth, 1e-3f);
    EXPECT_NEAR(piece.GetRectTransform()->Size().y, grid.cellHeight, 1e-3f);
    EXPECT_TRUE(engine::DebugLog::Contains("SETTING BOARD ITEM: piece19 POS: "));

    // the touch geometry measured from the laid-out pieces covers exactly the board's box
    std::vector<Vector2> positions, sizes;
    for (OrbitUIElement* p : ui.board->pieces) {
        // The pivot of each piece is its lower-left corner, so its position is also the corner of
        // its cell.
        positions.push_back(p->GetTransform().Position().XY());
        sizes.push_back(p->GetRectTransform()->Size());
    }
    BoardGeometry geometry;
    geometry.Build(positions, sizes, 7, 7);
    auto [lowerLeft, upperRight] = ui.ScreenBox(*ui.board);
    ExpectNear(geometry.mMinPoint, lowerLeft.XY(), 0.05f, "touch area lower-left");
    ExpectNear(geometry.mMaxPoint, upperRight.XY(), 0.05f, "touch area upper-right");
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            auto corners = ui.board->pieces[row * 7 + column]->GetRectTransform()->WorldCorners();
            // The middle of two opposite corners is well away from the cell borders, so rounding
            // cannot tip it into a neighbour.
            Vector2 centre = ((corners[0] + corners[2]) * 0.5f).XY();
            Vector2 cell;
            ASSERT_TRUE(geometry.GetGridIntersection(centre, cell));
            // The cell holds the column in x and the row in y, the reverse of the order in the
            // piece ids.
            EXPECT_EQ(cell, (Vector2{float(column), float(row)}));
        }
    }
}

TEST_F(LayoutPlacementTest, BadEntriesAreLoggedAndTheRestIsStillPlaced) {
    engine::Screen::SetSize(1080, 1920, 400);
    LayoutScene ui;
    const Vector3 goalsBefore = ui.goals->GetTransform().Position();
    UIBuildFactory factory("ui_files/", ui.canvas);
    // TestBuild reads the text as a layout file and returns the elements it read, including those
    // it could not place.
    std::vector<Element> placed = factory.TestBuild("9_16_6:\n"
                                                    "nope,1,2,3,4\n"
                                                    "goals,0,56,95,56.5,p\n"
                                                    "board,13,17,87,54,6,7\n"
                                                    "boosters,26,7.2,73,16,0,-1,p\n");
    EXPECT_TRUE(engine::DebugLog::Contains("Missing ui element: nope"));
    // minX at 0 counts as no geometry
    EXPECT_TRUE(engine::DebugLog::Contains(" ------- Missing gameobject for .goals. -------"));
    EXPECT_EQ(ui.goals->GetTransform().Position(), goalsBefore);
    // a grid that cannot hold the board's 49 pieces is reported, the board itself still placed
    EXPECT_TRUE(engine::DebugLog::Contains("grid size mismatch when adding pieces 42"));
    // The piece is still unlabelled, so the grid was not laid out with the 6 x 7 counts.
    EXPECT_EQ(ui.board->pieces[0]->id, "");
    // 13% of 1080 and 17% of 1920; the tray below is 26% and 7.2% of the same sizes.
    ExpectNear(ui.ScreenBox(*ui.board).first, {140.4f, 326.4f}, 0.05f, "board");
    ExpectNear(ui.ScreenBox(*ui.boosters).first, {280.8f, 138.24f}, 0.05f, "boosters");
    // Four lines plus the empty one after the last line feed. An entry without a scene element
    // keeps its place with a null gameObject, so indices still follow the text.
    ASSERT_EQ(placed.size(), 5u);
    EXPECT_EQ(placed[0].gameObject, nullptr);
    EXPECT_EQ(placed[2].gameObject, &ui.board->GetObject());

    // counts from a file never size the grid's tables before they match the board
    const int rowsBefore = ui.board->GetObject().GetComponent<OrbitGrid>()->rows;
    // -7 times -7 is 49, so the product alone cannot prove a match, and 100000 times 100000
    // exceeds a 32-bit int. With "x,y" the x is read as an artwork path and both counts stay at
    // -1.
    for (const char* counts : {"-7,-7", "0,7", "100000,100000", "1000,1000", "x,y"}) {
        // Cleared for each case, so that the message found below comes from this build and not
        // from an earlier one.
        engine::DebugLog::ClearRing();
        factory.TestBuild(std::string("9_16_6:\nboard,13,17,87,54,") + counts + "\n");
        EXPECT_EQ(ui.board->pieces[0]->id, "") << counts;
        EXPECT_TRUE(engine::DebugLog::Contains("board grid not set up")) << counts;
        EXPECT_EQ(ui.board->GetObject().GetComponent<OrbitGrid>()->rows, rowsBefore) << counts;
    }
}

TEST_F(LayoutPlacementTest, WorldSpaceElementsFillTheirBoxOfTheParent) {
    engine::Screen::SetSize(1080, 1920, 400);
    LayoutScene ui(engine::RenderMode::WORLD_SPACE);
    // Centred on the origin, the canvas spans (-200, -100) to (200, 100).
    ui.canvasObject->GetRectTransform()->SetSizeDelta({400, 200});
    ui.canvasObject->GetTransform().SetPosition({0, 0, 0});
    engine::RectTransform& panel = *ui.board->GetObject().Parent()->GetRectTransform();
    // Stretches the panel over the whole canvas and removes its offset, so percentages of the
    // parent are percentages of the canvas.
    panel.SetAnchors({0, 0}, {1, 1});
    panel.SetSizeDelta({0, 0});
    panel.SetAnchoredPosition({0, 0});
    UIBuildFactory factory("ui_files/", ui.canvas);
    factory.TestBuild("9_16_6:\nboard,25,10,75,60,7,7\n");
    const engine::RectTransform& rt = *ui.board->GetRectTransform();
    auto corners = rt.WorldCorners();
    // In world space the box is a share of the parent, not of the screen or the reference
    // resolution: 25% of 400 from -200 is -100, and 10% of 200 from -100 is -80.
    ExpectNear(corners[0], {-100, -80}, 1e-3f, "lower-left");
    ExpectNear(corners[2], {100, 20}, 1e-3f, "upper-right");
    EXPECT_EQ(rt.Pivot(), (Vector2{0, 0}));
    // Index 8 is 1 * 7 + 1, so the grid is also laid out in this mode.
    EXPECT_EQ(ui.board->pieces[8]->id, "1,1");
}

TEST_F(LayoutPlacementTest, HitRectanglesSitOnTheElementAndIncludeTheirEdges) {
    engine::Screen::SetSize(1080, 1920, 400);
    LayoutScene ui;
    engine::RectTransform& rt = *ui.goals->GetRectTransform();
    // With both anchors on one point, the size delta is the full size of the element.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetSizeDelta({200, 100});
    struct Case {
        Vector2 pivot;
        engine::Rect want;
    };
    // the world point (500, 400) is the pivot; the rectangle lies around it
    for (Case c : {Case{{0, 0}, {500, 400, 200, 100}}, Case{{0.5f, 0.5f}, {400, 350, 200, 100}},
                   Case{{1, 1}, {300, 300, 200, 100}}}) {
        // The pivot is set first because the position says where the pivot goes. With a centred
        // pivot the rectangle starts at 500 - 100 and 400 - 50, which is (400, 350).
        rt.SetPivot(c.pivot);
        rt.SetPosition({500, 400, 0});
        engine::Rect got = UIUtils::RectTransformToScreenSpace(rt);
        EXPECT_NEAR(got.x, c.want.x, 1e-3f);
        EXPECT_NEAR(got.y, c.want.y, 1e-3f);
        EXPECT_NEAR(got.width, c.want.width, 1e-3f);
        EXPECT_NEAR(got.height, c.want.height, 1e-3f);
    }

    rt.SetPivot({0, 0});
    rt.SetPosition({500, 400, 0});
    OrbitUIElement* hit = nullptr;
    struct Probe {
        Vector3 point;
        bool inside;
    };
    // The corners (500, 400) and (700, 500) count as inside, and a tenth of a pixel beyond an edge
    // does not. The point (600, 350) would be hit if the rectangle ran down from its position and
    // not up.
    for (Probe p :
         {Probe{{500, 400}, true}, Probe{{700, 500}, true}, Probe{{600, 450}, true},
          Probe{{499.9f, 450}, false}, Probe{{600, 500.1f}, false}, Probe{{600, 350}, false}}) {
        EXPECT_EQ(ui.goals->IsInBounds(p.point, hit), p.inside) << p.point.x << "," << p.point.y;
        // The out parameter is reset on a miss, so a hit from an earlier probe does not linger.
        EXPECT_EQ(hit, p.inside ? ui.goals : nullptr);
    }
    EXPECT_TRUE(engine::DebugLog::Contains(
        "Element: IsInBounds: pos=500, 400 rect.p=500, 400  rect.s=200, 100"));

    // the cached rectangle follows a move only when asked
    rt.SetPosition({0, 0, 0});
    EXPECT_TRUE(ui.goals->IsInBounds({600, 450}, hit));
    ui.goals->UpdateScreenSpaceRect();
    EXPECT_FALSE(ui.goals->IsInBounds({600, 450}, hit));
    // The middle of the rectangle at its new place, which runs from (0, 0) to (200, 100).
    EXPECT_TRUE(ui.goals->IsInBounds({100, 50}, hit));
}

TEST_F(LayoutPlacementTest, PointerPositionInTheMainCanvasSpace) {
    engine::Screen::SetSize(1080, 1920, 400);
    for (auto mode : {engine::RenderMode::SCREEN_SPACE_OVERLAY,
                      engine::RenderMode::SCREEN_SPACE_CAMERA, engine::RenderMode::WORLD_SPACE}) {
        // LayoutScene creates a camera only for the camera mode, so the world-space case starts
        // there and switches the canvas afterwards.
        LayoutScene ui(mode == engine::RenderMode::WORLD_SPACE
                           ? engine::RenderMode::SCREEN_SPACE_CAMERA
                           : mode);
        if (mode == engine::RenderMode::WORLD_SPACE) {
            ui.canvas->SetRenderMode(mode);
            // Moves the canvas off the camera's axis and to another depth, so the result cannot
            // come from a plane assumed at a fixed place.
            ui.canvasObject->GetTransform().SetPosition({1, 2, 40});
        }
        UIUtils::SetMainCanvas(ui.canvas);
        engine::InputState& input = engine::Input::State();
        input.BeginFrame();
        input.PointerMove(300, 700);
        const Vector3 p = UIUtils::GetMousePosition();
        // wherever the canvas stands, the point lies on its plane under the pointer
        ExpectNear(ui.canvas->WorldToScreenPoint(p), {300, 700}, 0.05f, "pointer");
        // The canvas is not rotated, so every point on its plane has the same z as the canvas
        // itself.
        EXPECT_NEAR(p.z, ui.canvasObject->GetTransform().Position().z, 1e-3f);
        // The input state is global; the pointer leaves in a frame of its own, and one more frame
        // begins before the next mode.
        input.BeginFrame();
        input.PointerLeave();
        input.BeginFrame();
    }
}

TEST_F(LayoutPlacementTest, TheUIRootOfTheSceneReferencesFindsTheElements) {
    engine::Screen::SetSize(1080, 1920, 400);
    LayoutScene ui;
    // an element with the same id outside the UI root, first in hierarchy order
    auto* stray = ui.AddElement<OrbitUIElement>("goals", ui.canvasObject);
    stray->GetObject().SetAsFirstSibling();
    // A second "_UI" object, separate from the panel that holds the scene's board and tray.
    engine::SceneObject* root = ui.scene.CreateRectObject("_UI", ui.canvasObject);
    auto* goals = ui.AddElement<OrbitUIElement>("goals", root);
    // Takes the scene's own goals out of the search, leaving the stray element and the one under
    // the root with that id.
    ui.goals->id = "elsewhere";
    auto* gameUI = root->AddComponent<GameUI>();
    gameUI->canvasMain = ui.canvas;
    gameUI->builtInLayout = content::BuiltInLayout();
    gameUI->Reload();
    OrbitRefs::ui = gameUI;

    // Given no canvas, the factory takes the UI root from OrbitRefs and the canvas from that root.
    // It keeps both, so the global can be cleared at once and does not outlast the scene.
    UIBuildFactory factory("ui_files/");
    OrbitRefs::ui = nullptr;
    EXPECT_EQ(factory.gameUI, gameUI);
    EXPECT_EQ(factory.targetCanvas, ui.canvas);
    const Vector3 strayBefore = stray->GetTransform().Position();
    factory.Build();
    // 5% of 1080 and 56% of 1920, the box of the goals in the built-in layout.
    ExpectNear(ui.ScreenBox(*goals).first, {54, 1075.2f}, 0.05f, "goals under the UI root");
    // The stray element comes first in the hierarchy, so a search of the whole scene would have
    // moved it instead.
    EXPECT_EQ(stray->GetTransform().Position(), strayBefore);
    // the board is not under the UI root here
    EXPECT_TRUE(engine::DebugLog::Contains("Missing ui element: board"));
}
