/*
 * Shows the board as scene objects and turns pointer input into swaps on the model. Build must
 * come first: it creates the cell plates, the pieces and the lookup tables the other methods
 * index. ShowBoard then supplies the snapshot in which object ids are looked up. A press records
 * the piece, its cell and the screen point; dragging moves the piece around that cell, and release
 * asks the BoardManager for the swap and passes its packets on, or puts the piece back.
 */
#include "preview/PreviewBoard.h"

#include "preview/PreviewArt.h"
#include "preview/PreviewPiece.h"

#include "board/BoardManager.h"
#include "core/GameManager.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace OrbitUI {

namespace {

// The raycast flag decides whether the image catches the pointer. Only the pieces pass true, so
// plates and highlight rings never take a press meant for a piece.
Image* AddImage(SceneObject& object, const char* sprite, bool raycast) {
    Image* image = object.AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(raycast);
    return image;
}

SceneObject* CellObject(Scene& scene, const char* name, SceneObject& parent, Vector2 position,
                        float size) {
    SceneObject* object = scene.CreateRectObject(name, &parent);
    RectTransform* rect = object->GetRectTransform();
    // Both anchors sit in the parent's corner, so positions are measured from there, as
    // GridLocation computes them.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta({size, size});
    return object;
}

} // namespace

bool PreviewBoard::OnBoard(const CellIndex& cell) {
    return cell[0] >= 0 && cell[0] < SIZE && cell[1] >= 0 && cell[1] < SIZE;
}

Vector2 PreviewBoard::GridLocation(int x, int y) {
    // The half step gives the middle of a cell: cell (2, 1) lies at 2.5 * CELL, 1.5 * CELL.
    return {(static_cast<float>(x) + 0.5f) * CELL, (static_cast<float>(y) + 0.5f) * CELL};
}

void PreviewBoard::Build(Canvas& canvas, float animationScale) {
    mCanvas = &canvas;
    // A negative scale counts as 0.
    mAnimationScale = std::max(0.0f, animationScale);
    Scene& scene = GetScene();
    SceneObject& board = GetObject();
    GetRectTransform()->SetSizeDelta({SIZE * CELL, SIZE * CELL});

    SceneObject* plate = scene.CreateRectObject("Plate", &board);
    plate->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
    // With anchors stretched over the board the delta is added to its size, so the plate is 44
    // units wider and higher than the grid.
    plate->GetRectTransform()->SetSizeDelta({44, 44});
    AddImage(*plate, PreviewArt::BOARD_PLATE, false);

    // All plates are created before the first piece, so no plate is drawn over a piece.
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            SceneObject* cell = CellObject(scene, "Cell", board, GridLocation(x, y), CELL - 6);
            AddImage(*cell, (x + y) % 2 == 0 ? PreviewArt::CELL_LIGHT : PreviewArt::CELL_DARK,
                     false);
            // The plates are stored row by row; CellScreenCenter relies on this order when it
            // reads index y * SIZE + x.
            mCellPlates.push_back(cell);
        }
    }
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            SceneObject* object = CellObject(scene, "Piece", board, GridLocation(x, y), PIECE);
            // Sprite 0 is only a placeholder, as the piece is hidden below. Pieces are the images
            // that take the pointer.
            Image* image = AddImage(*object, PreviewArt::PieceName(0).c_str(), true);
            SceneObject* ring = scene.CreateRectObject("Highlight", object);
            ring->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
            ring->GetRectTransform()->SetSizeDelta({12, 12});
            Image* highlight = AddImage(*ring, PreviewArt::HIGHLIGHT_PARTNER, false);
            PreviewPiece* piece = object->AddComponent<PreviewPiece>();
            piece->Setup(*this, *image, *highlight);
            piece->SetCell({x, y});
            piece->Hide(true); // until the first board arrives
            // The table is indexed row first, while a CellIndex holds x first; mixing them up
            // would mirror the board along its diagonal.
            mCells[y][x] = piece;
            mPieces.push_back(piece);
        }
    }
}

void PreviewBoard::SetStatusText(Text* text) {
    mStatus = text;
    UpdateStatus();
}

void PreviewBoard::ShowBoard(std::shared_ptr<const BoardMessageCreateNewBoard> snapshot) {
    // A null snapshot leaves the present board as it is.
    if (!snapshot) {
        return;
    }
    mSnapshot = std::move(snapshot);
    SyncToSnapshot();
}

// Looked up anew on each call and null while there is no game, so callers have to check the
// result.
BoardManager* PreviewBoard::Model() const {
    GameManager* game = GameManager::Instance;
    return game ? game->Get<BoardManager>(ManagerTypes::BOARD) : nullptr;
}

bool PreviewBoard::InputActive() const {
    // Without an input system object there is nothing to switch off, and input counts as active.
    return mInputSystem == nullptr || mInputSystem->ActiveSelf();
}

void PreviewBoard::CancelPress() {
    if (mPressed == nullptr) {
        return;
    }
    // The piece goes home before mPressCell is reset, since that cell is the only record here of
    // where the press began.
    mPressed->Rect().SetAnchoredPosition(GridLocation(mPressCell[0], mPressCell[1]));
    mPressed = nullptr;
    mPressCell = OFF_BOARD_CELL;
    ClearHighlights();
}

void PreviewBoard::SetInputActive(bool active) {
    if (!active) {
        // Switching the event system off forgets a press without its release.
        CancelPress();
    }
    if (mInputSystem != nullptr) {
        mInputSystem->SetActive(active);
    }
}

void PreviewBoard::UpdateStatus() {
    if (mStatus != nullptr) {
        mStatus->SetText("Cleared: " + std::to_string(mCleared) +
                         "     Swaps: " + std::to_string(mSwaps));
    }
}

PreviewPiece* PreviewBoard::GetPiece(int x, int y) const {
    if (x < 0 || x >= SIZE || y < 0 || y >= SIZE) {
        return nullptr;
    }
    return mCells[y][x];
}

Vector2 PreviewBoard::CellScreenCenter(int x, int y) const {
    if (x < 0 || x >= SIZE || y < 0 || y >= SIZE) {
        return {-1, -1};
    }
    // Measured on the plate and not the piece, so the answer does not change while a piece is
    // dragged.
    const auto corners = mCellPlates[y * SIZE + x]->GetComponent<Image>()->ScreenCorners();
    if (!corners) {
        return {-1, -1};
    }
    Vector2 sum;
    for (const Vector2& corner : *corners) {
        sum = sum + corner;
    }
    // The mean of the four corners is the centre, in screen coordinates; {-1, -1} stands for no
    // answer.
    return {sum.x / 4, sum.y / 4};
}

CellIndex PreviewBoard::CellOfObject(int32_t objectID) const {
    if (!mSnapshot) {
        return OFF_BOARD_CELL;
    }
    const BoardDataArray& layout = mSnapshot->mTypeLayoutArray;
    for (int32_t row = 0; row < layout.Rows(); ++row) {
        for (int32_t column = 0; column < layout.Columns(); ++column) {
            const BoardData* cell = layout.Get(row, column);
            if (cell != nullptr && static_cast<int32_t>(cell->objectId) == objectID) {
                // The layout is read by row and column, but a CellIndex is x then y, so the column
                // goes first.
                return {column, row};
            }
        }
    }
    return OFF_BOARD_CELL;
}

void PreviewBoard::ClearHighlights() {
    for (PreviewPiece* piece : mPieces) {
        piece->HideHighlight();
    }
}

// --- pointer input ---------------------------------------------------------------------------

void PreviewBoard::PiecePressed(PreviewPiece& piece, Vector2 screen) {
    // A press is ignored unless the board is ready and idle, input is on and the piece lies on the
    // board; later drag and release calls for it then do nothing, as mPressed was not set to it.
    if (!Ready() || Busy() || !InputActive() || !OnBoard(piece.Cell())) {
        return;
    }
    // One pointer: a new press means the last one ended without telling us.
    CancelPress();
    mPressed = &piece;
    mPressScreen = screen;
    mPressCell = piece.Cell();
    // Drawn over its neighbours while it follows the finger.
    piece.GetObject().SetAsLastSibling();

    // The model is needed here only to mark possible partners; without it the piece can still be
    // dragged.
    if (BoardManager* model = Model()) {
        PossibleDirections options;
        model->GetPotentialSwapOptions(
            {static_cast<float>(mPressCell[0]), static_cast<float>(mPressCell[1])}, options);
        for (const std::vector<int32_t>& direction : options) {
            for (int32_t object : direction) {
                const CellIndex cell = CellOfObject(object);
                if (PreviewPiece* partner = GetPiece(cell[0], cell[1])) {
                    partner->ShowHighlight(PreviewPiece::HIGHLIGHT_PARTNER);
                }
            }
        }
    }
    // Set after the partners, so the pressed piece ends up with its own ring even if the options
    // name it too.
    piece.ShowHighlight(PreviewPiece::HIGHLIGHT_PRESSED);
}

void PreviewBoard::PieceDragged(PreviewPiece& piece, Vector2 screen) {
    if (&piece != mPressed) {
        return;
    }
    // Screen distances are divided by the canvas scale to get board units: at scale 2, a drag of
    // 100 pixels moves the piece 50 units.
    const float scale = mCanvas != nullptr ? mCanvas->ScaleFactor() : 1.0f;
    Vector2 offset{(screen.x - mPressScreen.x) / scale, (screen.y - mPressScreen.y) / scale};
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    const float limit = FOLLOW_LIMIT * CELL;
    if (length > limit) {
        // Both parts shrink by the same factor, so the piece stops at the limit but still points
        // towards the pointer.
        offset = {offset.x * limit / length, offset.y * limit / length};
    }
    // Counted from the home cell and the first press point each time, so small errors do not add
    // up over many drag events.
    piece.Rect().SetAnchoredPosition(GridLocation(mPressCell[0], mPressCell[1]) + offset);
}

CellIndex PreviewBoard::DragTarget(const CellIndex& start, Vector2 from, Vector2 to) const {
    const float scale = mCanvas != nullptr ? mCanvas->ScaleFactor() : 1.0f;
    const float dx = (to.x - from.x) / scale;
    const float dy = (to.y - from.y) / scale;
    // The drag must be longer than the threshold, in canvas units; one of exactly that length is
    // still no swap.
    if (std::sqrt(dx * dx + dy * dy) <= DRAG_THRESHOLD) {
        return OFF_BOARD_CELL;
    }
    CellIndex end = start;
    // A diagonal drag counts as vertical.
    if (std::fabs(dx) > std::fabs(dy)) {
        // The target is a direct neighbour however long the drag: from {2, 3} a long pull to the
        // left gives {1, 3}.
        end[0] += dx > 0 ? 1 : -1;
    } else {
        end[1] += dy > 0 ? 1 : -1;
    }
    // A drag over the edge, such as left from column 0, has no target.
    return OnBoard(end) ? end : OFF_BOARD_CELL;
}

void PreviewBoard::PieceReleased(PreviewPiece& piece, Vector2 screen) {
    if (&piece != mPressed) {
        return;
    }
    mPressed = nullptr;
    ClearHighlights();
    // Copied before mPressCell is reset below, because the swap and the way back both need it.
    const CellIndex start = mPressCell;
    const CellIndex end = DragTarget(start, mPressScreen, screen);
    mPressCell = OFF_BOARD_CELL;
    BoardManager* model = Model();
    // Too short a drag, one leaving the board, or a missing model puts the piece back without
    // counting a swap.
    if (!OnBoard(end) || model == nullptr) {
        piece.Rect().SetAnchoredPosition(GridLocation(start[0], start[1]));
        return;
    }
    BoardPacketList packets;
    model->DoSwap({static_cast<float>(start[0]), static_cast<float>(start[1])},
                  {static_cast<float>(end[0]), static_cast<float>(end[1])}, packets);
    // No packets means the model did not make the swap. The piece returns to its cell first, so
    // the animation starts from there.
    if (packets.empty()) {
        piece.Rect().SetAnchoredPosition(GridLocation(start[0], start[1]));
        StartRoutine(PlayInvalidSwap(start, end), "invalidSwap");
        return;
    }
    // Only swaps that produced packets are counted.
    ++mSwaps;
    UpdateStatus();
    // The packets are moved away here, so the local list must not be read afterwards.
    QueueMove(std::move(packets));
}

} // namespace OrbitUI
