/*
 * Turns a press on a tray icon into a drag over the board and, on release over a cell, into a
 * board move that costs one booster. A press takes a picture from the pool, drag events move it
 * and track the cell in endInput, and the release looks the cell up again before spending
 * anything. mDragging marks the span between press and release, and the handlers test it so that
 * stray events do nothing. The picture and the highlighted piece belong to the scene, so each is
 * held with a lifetime watch that is checked before use.
 */
#include "board/BoardManager.h"
#include "core/GameManager.h"
#include "engine/Math.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "input/InputManager.h"
#include "input/UserExperienceManager.h"
#include "presentation/AnimUtils.h"
#include "presentation/Board.h"
#include "presentation/BoosterContainer.h"
#include "presentation/BoosterPool.h"
#include "presentation/FollowTarget.h"
#include "presentation/Piece.h"
#include "presentation/RunningLevel.h"
#include "presentation/VisualBoardManager.h"
#include "save/BoosterSaveState.h"
#include "stage/GameHost.h"
#include "stage/GameUI.h"
#include "stage/OrbitRefs.h"
#include "ui/OrbitImage.h"
#include "ui/UIUtils.h"

#include <string>

namespace OrbitUI {

namespace {

// Prefers the running host's board and falls back to the one in OrbitRefs; callers must handle
// nullptr.
Board* TheBoard() {
    if (GameHost::Instance && GameHost::Instance->ui && GameHost::Instance->ui->board) {
        return GameHost::Instance->ui->board;
    }
    return OrbitRefs::ui ? OrbitRefs::ui->board : nullptr;
}

int CurrentLevel() {
    return GameHost::Instance ? GameHost::Instance->GetLevel() : 0;
}

// Without a host the board counts as in play, so picking up and dragging still work; UseOnBoard
// itself needs a host.
bool IsBoardInPlay() {
    return !GameHost::Instance || GameHost::Instance->IsBoardInPlay();
}

UserExperienceManager* UserExperience() {
    return GameManager::Current<UserExperienceManager>(ManagerTypes::USER_EXPERIENCE);
}

} // namespace

// Defined here because the header only forward-declares BoosterPool and FollowTarget, and
// unique_ptr needs the full types to destroy them.
Booster::Booster() = default;
Booster::~Booster() = default;

void Booster::Start() {
    startLocation = GetTransform().Position();
    engine::Canvas* canvas = UIUtils::MainCanvas();
    // The picture is parented to the main canvas when there is one, otherwise beside this booster.
    engine::SceneObject* parent = canvas ? &canvas->GetObject() : GetObject().Parent();
    const engine::Prefab picture =
        container && imageIcon && imageIcon->image
            ? BoosterPool::PictureOf(container->boosterTemplate, imageIcon->image->GetSprite())
            : engine::Prefab{};
    boosterPool = std::make_unique<BoosterPool>(picture, parent, 1);
}

void Booster::OnDestroy() {
    // The picture lives beside the tray, not under it, so it would outlive the booster.
    if (boosterPool) {
        for (engine::SceneObject* object : boosterPool->AllObjects()) {
            object->GetScene().Destroy(object);
        }
    }
    copy = nullptr;
}

void Booster::Add(int amount, bool isIncremental) {
    if (isIncremental) {
        count = engine::Mathf::AddSaturated(count, amount);
        if (boosterSaveState) {
            boosterSaveState->Save(typeID, count);
        }
    } else {
        count = amount;
    }
    SetGreyoutImageActive(count <= 0);
    // Ends tweens on this transform first, so two quick count changes don't leave two shakes
    // working on the same scale.
    engine::TweenManager::Default().Kill(&GetTransform());
    AnimUtils::AnimatedJellyScale(GetTransform(), 0.25f, 0.2f, engine::Ease::LINEAR, true);
    if (textAmount) {
        textAmount->SetText("x " + std::to_string(count));
    }
}

void Booster::SetGreyoutImageActive(bool active) {
    if (imageGreyOut) {
        imageGreyOut->GetObject().SetActive(active);
    }
}

void Booster::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (imageIcon && imageIcon->image) {
        imageIcon->image->SetSprite(std::move(sprite));
        imageIcon->image->SetPreserveAspect(true);
    }
}

void Booster::GetBoardIntersection(engine::Vector2 pos) {
    // Cleared first so that each early exit below leaves "no cell" and not the cell of an earlier
    // event.
    endInput = {-1, -1};
    Board* board = TheBoard();
    if (!board || !board->IsInsideBoard(pos)) {
        return;
    }
    // The lookup writes to a local, so endInput changes only when it succeeds.
    engine::Vector2 cell{-1, -1};
    if (board->GetGridIntersection(pos, cell)) {
        endInput = cell;
    }
}

std::vector<engine::Vector2> Booster::FindBoosterBoardIndices() const {
    Board* board = TheBoard();
    if (!board || !IsInputValid()) {
        return {};
    }
    // Kinds outside these three give no cells, which UseOnBoard treats as nothing to do, so the
    // count is kept.
    switch (static_cast<BoosterType>(typeID)) {
    case BoosterType::ROW:
        return board->GetRow(endInput);
    case BoosterType::COL:
        return board->GetColumn(endInput);
    case BoosterType::ALL_OF_TYPE: {
        const int type = board->GetTypeFromPieceIndex(endInput);
        // A negative type means there is no kind to match at this cell, so nothing is collected.
        return type < 0 ? std::vector<engine::Vector2>{} : board->GetAllPiecesOfType(type);
    }
    default:
        return {};
    }
}

void Booster::ResetInputStates() {
    if (UserExperienceManager* ue = UserExperience()) {
        ue->ResetInputStates();
    }
    endInput = {-1, -1};
}

void Booster::OnMousePressed() {
    // A drag whose release never came (input was switched off under the finger) is over: its
    // picture goes back before anything new starts.
    if (container) {
        for (Booster* booster : container->boosters) {
            if (booster && booster->IsDragging()) {
                booster->CancelDrag();
            }
        }
    }
    // Covers a booster without a container; one in the container's list was already handled above,
    // and the second call returns at once.
    CancelDrag();
    // A booster with none left is greyed out and cannot be picked up.
    if (!isBoosterActive || count <= 0 || !IsBoardInPlay()) {
        return;
    }
    // Compared on release, so a drag begun in level 4 and let go in level 5 spends nothing.
    levelWhenClicked = CurrentLevel();
    if (container) {
        // The order matters: the first call also switches this booster off, and the second
        // switches it back on. Reversed, the pressed booster would be inactive and its own drag
        // and release would be ignored.
        container->SetBoostersActive(false);
        container->SetBoosterActive(typeID, true);
    }
    if (!follower) {
        follower = std::make_unique<FollowTarget>(FOLLOW_FACTOR);
    }
    mDragging = true;
    copy = boosterPool ? boosterPool->Pop() : nullptr;
    mCopyWatch = {};
    if (copy) {
        mCopyWatch = copy->Watch();
        // The icon may have changed since the picture was made.
        const auto icons = copy->GetComponentsInChildren<OrbitImage>(true);
        if (!icons.empty() && icons.front()->image && imageIcon && imageIcon->image) {
            icons.front()->image->SetSprite(imageIcon->image->GetSprite());
        }
        engine::Transform& t = copy->GetTransform();
        // A pooled picture may still sit where its last drag ended, so it starts again from the
        // icon at normal scale.
        t.SetPosition(GetTransform().Position());
        t.SetLocalScale(engine::Vector3::One());
    }
    // A null copy is accepted: the follower then moves nothing, while the drag goes on without a
    // picture.
    follower->SetTarget(copy);
}

void Booster::OnMouseDragged() {
    // Runs before the active check, so the previous highlight goes away even if the booster was
    // switched off during the drag.
    HideHighlightedPiece();
    if (!isBoosterActive) {
        return;
    }
    // A drag event can arrive with no accepted press; it is then tried as a press, with the same
    // checks on count and board.
    if (!mDragging) {
        OnMousePressed();
        if (!mDragging) {
            return;
        }
    }
    if (follower) {
        follower->Update(UIUtils::GetMousePosition());
    }
    engine::Vector3 touch{-1, -1, -1};
    if (!InputManager::GetTouchPosition(touch)) {
        endInput = {-1, -1};
        return;
    }
    GetBoardIntersection(touch.XY());
    Board* board = TheBoard();
    // The validity check keeps the (-1, -1) marker from being used as board coordinates.
    if (board && IsInputValid()) {
        highlightedPiece =
            board->GetPiece(static_cast<int>(endInput.x), static_cast<int>(endInput.y));
    }
    if (highlightedPiece) {
        // The piece may be destroyed before the next pointer event, so its lifetime is watched
        // along with the pointer.
        mHighlightWatch = highlightedPiece->Watch();
        highlightedPiece->ShowHighlight(0);
    }
}

void Booster::OnMouseReleased() {
    if (!mDragging) {
        return;
    }
    // Cleared before the move runs, so a CancelDrag or second release arriving meanwhile returns
    // at once.
    mDragging = false;
    HideHighlightedPiece();
    levelWhenReleased = CurrentLevel();
    const RunningLevel* level =
        GameHost::Instance ? GameHost::Instance->GetRunningLevel() : nullptr;
    if (VisualBoardManager* boardView = level ? level->BoardView() : nullptr) {
        boardView->HighlightPieces(false);
    }
    // A drag that outlived its level (or ended on a decided one) uses nothing.
    if (isBoosterActive && IsBoardInPlay() && levelWhenClicked == levelWhenReleased) {
        ReturnCopy();
        engine::Vector3 touch{-1, -1, -1};
        // The cell is worked out afresh from the touch. With no touch position it stays (-1, -1)
        // and nothing is used, whatever the last drag event found.
        endInput = {-1, -1};
        if (InputManager::GetTouchPosition(touch)) {
            GetBoardIntersection(touch.XY());
        }
        if (!IsInputValid() || !IsBoardInPlay()) {
            if (GameHost::Instance) {
                GameHost::Instance->SetInputActive(true);
            }
        } else {
            UseOnBoard();
        }
        if (container) {
            container->SetBoostersActive(true);
        }
    } else {
        ReturnCopy();
    }
    // Has to follow UseOnBoard, which reads endInput through FindBoosterBoardIndices.
    ResetInputStates();
}

// Pays only after the board has changed: each early return leaves the count as it was.
bool Booster::UseOnBoard() {
    const std::vector<engine::Vector2> cells = FindBoosterBoardIndices();
    BoardManager* boards = GameManager::Current<BoardManager>(ManagerTypes::BOARD);
    UserExperienceManager* ue = UserExperience();
    // Everything needed later is checked before RemoveIndices, so no cell is taken off without a
    // host to process the result.
    if (cells.empty() || !boards || !ue || !GameHost::Instance) {
        return false;
    }
    std::vector<BoardPoint> indices;
    indices.reserve(cells.size());
    for (const engine::Vector2& cell : cells) {
        indices.push_back({cell.x, cell.y});
    }
    BoardPacketList packets;
    boards->RemoveIndices(indices, packets);
    if (packets.empty()) {
        // Nothing came off the board: the booster is kept.
        return false;
    }
    GameHost::Instance->ProcessBoardMoves(packets, *ue, true);
    // Packets are handed back only after ProcessBoardMoves has worked with them.
    boards->Recycle(packets);
    // Incremental, so the new count is also saved: 3 becomes 2 and the label reads "x 2", while 1
    // becomes 0 and the icon greys out.
    Add(-1, true);
    return true;
}

void Booster::CancelDrag() {
    // Lets OnMousePressed call this unconditionally; without a drag, neither the tray nor the
    // input state is touched.
    if (!mDragging) {
        return;
    }
    mDragging = false;
    HideHighlightedPiece();
    ReturnCopy();
    if (container) {
        container->SetBoostersActive(true);
    }
    ResetInputStates();
}

// Goes back to the pool only if the scene has not destroyed the picture. The pointer, watch and
// follower target are cleared either way, so a second call does nothing.
void Booster::ReturnCopy() {
    if (copy && mCopyWatch.Alive() && boosterPool) {
        boosterPool->ReturnToPool(copy);
    }
    copy = nullptr;
    mCopyWatch = {};
    if (follower) {
        follower->SetTarget(nullptr);
    }
}

void Booster::HideHighlightedPiece() {
    // The pointer alone can't show whether the piece was cleared from the board since it was
    // highlighted, so the watch decides.
    if (highlightedPiece && mHighlightWatch.Alive()) {
        highlightedPiece->HideHighlight();
    }
    highlightedPiece = nullptr;
    mHighlightWatch = {};
}

void Booster::OnPointerDown(engine::PointerEventData&) {
    OnMousePressed();
}

void Booster::OnPointerUp(engine::PointerEventData& event) {
    // A canceled touch must not count as a drop, even when the finger was over a cell.
    if (event.canceled) {
        CancelDrag();
        return;
    }
    OnMouseReleased();
}

void Booster::OnDrag(engine::PointerEventData&) {
    OnMouseDragged();
}

} // namespace OrbitUI
