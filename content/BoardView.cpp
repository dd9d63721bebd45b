#include "content/Art.h"
#include "content/GameScene.h"
#include "content/Layout.h"
#include "content/SceneBuilders.h"
#include "content/SceneKit.h"

#include "board/BoardSize.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "presentation/Board.h"
#include "presentation/BoardNotice.h"
#include "presentation/OrbitGridType.h"
#include "presentation/Piece.h"
#include "ui/OrbitGrid.h"
#include "ui/UIMarkers.h"

#include <string>

using namespace engine;

namespace content {

namespace {

constexpr float PIECE_SIZE = 100;

/// Keeps a piece's glint with its picture: a removed piece hides its image, and the glint must
/// not stay behind in the empty cell.
class PieceSheen : public Component {
public:
    Image* image = nullptr;
    Image* sheen = nullptr;

protected:
    void Update() override {
        if (image && sheen && sheen->Enabled() != image->Enabled()) {
            sheen->SetEnabled(image->Enabled());
        }
    }
};

void BuildPiece(SceneObject& root) {
    Scene& scene = root.GetScene();
    RectTransform& rect = root.MakeRectTransform();
    rect.SetAnchors({0, 0}, {0, 0});
    // The board's touch area is measured from the pieces' positions, taken as their lower-left
    // corners.
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({PIECE_SIZE, PIECE_SIZE});

    // The picture fills the cell and scales about its centre; it is also what a finger hits.
    SceneObject* picture = Fill(scene, "Image", &root);
    picture->GetRectTransform()->SetPivot({0.5f, 0.5f});
    Image* image = Picture(picture, Art::PieceName(0));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(true);

    SceneObject* sheenObject = Place(scene, "Sheen", picture, {0, 0}, {30, 70}, {30, 30});
    sheenObject->GetRectTransform()->SetPivot({0.5f, 0.5f});
    Image* sheen = Picture(sheenObject, Art::SHEEN, Color::White().WithAlpha(0.6f));

    SceneObject* frame = Fill(scene, "Highlight", &root);
    Image* highlight = Picture(frame, Art::HIGHLIGHT_PARTNER);
    highlight->SetPreserveAspect(true);
    frame->SetActive(false);

    SceneObject* labelObject = Fill(scene, "DebugLabel", &root);
    Text* label = Label(labelObject, "", 36);
    labelObject->SetActive(false);

    auto* piece = root.AddComponent<OrbitUI::Piece>();
    piece->image = image;
    piece->highlight = highlight;
    piece->highlightSprites = {Art::Get(Art::HIGHLIGHT_PARTNER), Art::Get(Art::HIGHLIGHT_PRESSED)};
    piece->sheenImage = &sheenObject->GetTransform();
    piece->sheenEndLocation = {72, 30, 0};
    piece->debugLabel = label;
    piece->uiImage = image;

    auto* follower = root.AddComponent<PieceSheen>();
    follower->image = image;
    follower->sheen = sheen;
}

/// The sprite holders of the two lists: the board takes them from beside it, in this order.
void BuildGridTypes(Scene& scene, SceneObject* ui) {
    SceneObject* holder = scene.CreateRectObject("GridTypes", ui);
    const auto add = [&](const std::string& id, int type, OrbitUI::BoardType list) {
        SceneObject* o = scene.CreateRectObject(id, holder);
        Image* image = Picture(o, Art::PieceName(type));
        auto* gridType = o->AddComponent<OrbitUI::OrbitGridType>();
        gridType->id = id;
        gridType->boardType = list;
        gridType->uiImage = image;
    };
    for (int type = 0; type < Art::PIECE_COLOURS; ++type) {
        add("grid_type_" + std::to_string(type + 1), type, OrbitUI::BoardType::NORMAL);
    }
    for (int type = 0; type < Art::PIECE_COLOURS + Art::ANIMALS; ++type) {
        add("boss_grid_type_" + std::to_string(type + 1), type, OrbitUI::BoardType::BOSS);
    }
    // Holders only: nothing of them is drawn.
    holder->SetActive(false);
}

/// Points the shuffle flies the pieces through, in the board's own space (the markers stand at
/// the board's origin), and the four points beyond its edges.
OrbitUI::UIMarkers* BuildMarkers(Scene& scene, SceneObject* boardObject, SceneObject* bgScene) {
    SceneObject* object = Fill(scene, "Markers", boardObject);
    object->GetRectTransform()->SetPivot({0, 0});
    auto* markers = object->AddComponent<OrbitUI::UIMarkers>();
    markers->id = "markers";
    const auto marker = [&](const std::string& name, Vector2 anchor) {
        SceneObject* o = scene.CreateRectObject(name, object);
        RectTransform* rect = o->GetRectTransform();
        rect->SetAnchors(anchor, anchor);
        rect->SetSizeDelta({0, 0});
        return rect;
    };
    // A swirl over the board: two of these are drawn per shuffle.
    markers->shuffleTransforms = {
        marker("Shuffle0", {0.5f, 0.5f}), marker("Shuffle1", {0.2f, 0.8f}),
        marker("Shuffle2", {0.8f, 0.8f}), marker("Shuffle3", {0.2f, 0.2f}),
        marker("Shuffle4", {0.8f, 0.2f}), marker("Shuffle5", {0.5f, 1.05f})};
    markers->shuffleT = marker("ShuffleT", {0.5f, 1.15f});
    markers->shuffleB = marker("ShuffleB", {0.5f, -0.15f});
    markers->shuffleL = marker("ShuffleL", {-0.15f, 0.5f});
    markers->shuffleR = marker("ShuffleR", {1.15f, 0.5f});
    markers->bgScene = bgScene ? bgScene->GetRectTransform() : nullptr;
    return markers;
}

} // namespace

void BuildBoard(Scene& scene, GameScene& parts, SceneObject* bgScene) {
    Prefab piecePrefab = scene.RegisterPrefab("piece", BuildPiece, true);
    BuildGridTypes(scene, parts.uiObject);

    SceneObject* boardObject = PlaceByPercent(scene, "Board", parts.uiObject, layout::BOARD);
    Image* plate = Picture(boardObject, Art::BOARD_PLATE);
    // New pieces start above the top row: they come into sight through the board's top edge
    // rather than over the frame. The plate itself draws whole.
    boardObject->AddComponent<RectMask>();
    parts.grid = boardObject->AddComponent<OrbitUI::OrbitGrid>();
    parts.board = boardObject->AddComponent<OrbitUI::Board>();
    OrbitUI::Board& board = *parts.board;
    board.id = "board";
    board.grid = parts.grid;
    board.bgImage = plate;
    board.uiImage = plate;
    board.pieceTemplate = piecePrefab;
    SceneObject* centre = Place(scene, "Center", boardObject, {0.5f, 0.5f}, {0, 0}, {0, 0});
    board.centerPoint = &centre->GetTransform();

    for (int i = 0; i < BOARD_ROWS * BOARD_COLUMNS; ++i) {
        SceneObject* o = scene.Instantiate(piecePrefab, boardObject);
        o->SetName("Piece" + std::to_string(i));
        // Until the first board arrives the cells show a calm pattern, never a blank square.
        const int row = i / BOARD_COLUMNS;
        const int column = i % BOARD_COLUMNS;
        auto* piece = o->GetComponent<OrbitUI::Piece>();
        piece->grid = parts.grid;
        piece->image->SetSprite(Art::PieceName((column + 2 * row) % Art::PIECE_COLOURS));
    }
    parts.markers = BuildMarkers(scene, boardObject, bgScene);

    // Last of the board's children, so it reads over the pieces; hidden until a board without
    // a move is reshuffled.
    SceneObject* noticeObject =
        Place(scene, "BoardNotice", boardObject, {0.5f, 0.5f}, {0, 0}, {760, 120});
    Picture(noticeObject, Art::PILL, Color::FromBytes(20, 16, 48, 220));
    auto* notice = noticeObject->AddComponent<OrbitUI::BoardNotice>();
    notice->text = Label(Fill(scene, "Text", noticeObject), "", 46);
    noticeObject->SetActive(false);

    board.BuildEditorLinks();
    parts.grid->matchAnySprite = Art::Get(Art::MATCH_ANY);
    // Stand the pieces on their cells now; the start-up's UI build lays them out again.
    parts.grid->Init(BOARD_ROWS, BOARD_COLUMNS, boardObject->GetRectTransform());
    parts.grid->AddAll(board.GridPieces());
}

} // namespace content
