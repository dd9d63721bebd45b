/*
 * Draws one board cell and turns a drag on it into a swap request. A press stores the touch
 * position and the cell and has possible partners shown; the release measures the drag from that
 * start, picks a neighbouring cell and submits the swap, whose packets go to the host to be
 * played. startInput, endInput and startTouchPos carry the gesture between these steps, with -1
 * for unset, and are cleared at its end. Sprite and id come from the grid's normal or boss list,
 * chosen by the running level.
 */
#include "presentation/Piece.h"

#include "engine/Accessibility.h"

#include "board/BoardManager.h"
#include "board/GridType.h"
#include "core/GameManager.h"
#include "debug/DebugSettingsManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "input/InputManager.h"
#include "input/UserExperienceManager.h"
#include "presentation/Board.h"
#include "presentation/OrbitGridType.h"
#include "presentation/RunningLevel.h"
#include "stage/GameHost.h"
#include "stage/GameUI.h"
#include "stage/OrbitRefs.h"
#include "ui/OrbitGrid.h"

#include <cmath>
#include <string>

namespace OrbitUI {

namespace {

BoardManager* Boards() {
    return GameManager::Current<BoardManager>(ManagerTypes::BOARD);
}

UserExperienceManager* UserExperience() {
    return GameManager::Current<UserExperienceManager>(ManagerTypes::USER_EXPERIENCE);
}

// The upper bound is exclusive: with a size of 7, cell 6 is on the board and 7 is not.
bool OnBoard(float value, int size) {
    return value >= 0 && value < static_cast<float>(size);
}

BoardPoint ToBoardPoint(engine::Vector2 v) {
    return {v.x, v.y};
}

} // namespace

void Piece::Start() {
    host = GameHost::Instance;
    if (sheenImage) {
        sheenStartLocations = sheenImage->LocalPosition();
    }
    FixMissingLinks();
}

// Fills only links that are still empty, so ones already set are kept and repeated calls do no
// harm. Until a grid is found, sprite and id lookups return what the piece already has.
void Piece::FixMissingLinks() {
    if (!image) {
        image = GetObject().GetComponent<engine::Image>();
    }
    if (!grid && OrbitRefs::ui && OrbitRefs::ui->board) {
        grid = OrbitRefs::ui->board->grid;
    }
}

void Piece::SetType(int type, bool debug) {
    if (type < 0 || type >= static_cast<int>(GridType::MAX_GRID_TYPES)) {
        return;
    }
    if (image) {
        image->SetSprite(engine::Accessibility::Shown(GetSprite(type)));
    }
    // The id is set even when there is no image, so matching a goal by id does not depend on the
    // picture.
    id = GetID(type);
    imageType = type;
    if ((debug || DebugSettingsManager::Current().PIECE_DEBUG_TYPE) && debugLabel) {
        debugLabel->GetObject().SetActive(true);
        debugLabel->SetText(std::to_string(type));
    }
}

std::shared_ptr<engine::Sprite> Piece::GetSprite(int index) const {
    return GetSprite(index, IsBossLevel());
}

// Each failed lookup returns the sprite already on the image, so a missing grid or entry leaves
// the picture as it was instead of blanking it.
std::shared_ptr<engine::Sprite> Piece::GetSprite(int index, bool isBossLevel) const {
    std::shared_ptr<engine::Sprite> current = image ? image->GetSprite() : nullptr;
    if (!grid) {
        return current;
    }
    const auto& list = isBossLevel ? grid->bossGridTypes : grid->normalGridTypes;
    if (list.empty() || index < 0) {
        return current;
    }
    if (!isBossLevel) {
        // Normal levels wrap around a short list: with 6 entries, type 7 shows entry 1. A boss
        // list is not wrapped, so a type past its end keeps the current sprite.
        index %= static_cast<int>(list.size());
    }
    if (index >= static_cast<int>(list.size()) || !list[index] || !list[index]->uiImage) {
        return current;
    }
    return list[index]->uiImage->GetSprite();
}

std::string Piece::GetID(int index) const {
    return GetID(index, IsBossLevel());
}

// Has to choose the list and wrap the index exactly as GetSprite does, or a piece would show one
// type and carry the id of another. The fallback is the id it already holds.
std::string Piece::GetID(int index, bool isBossLevel) const {
    if (!grid) {
        return id;
    }
    const auto& list = isBossLevel ? grid->bossGridTypes : grid->normalGridTypes;
    if (list.empty() || index < 0) {
        return id;
    }
    if (!isBossLevel) {
        index %= static_cast<int>(list.size());
    }
    if (index >= static_cast<int>(list.size()) || !list[index]) {
        return id;
    }
    return list[index]->id;
}

// Looks the sprite up again for the stored type. Before the first accepted SetType that type is
// -1, which GetSprite answers with the current sprite.
void Piece::UpdateSprite() {
    if (image) {
        image->SetSprite(engine::Accessibility::Shown(GetSprite(imageType)));
    }
}

void Piece::Hide(bool isHidden) {
    if (image) {
        image->SetEnabled(!isHidden);
    }
}

void Piece::ShowHighlight(int spriteIndex) {
    if (!highlight) {
        return;
    }
    // An index outside the list keeps the previous frame sprite, but the highlight is still
    // switched on.
    if (spriteIndex >= 0 && spriteIndex < static_cast<int>(highlightSprites.size())) {
        highlight->SetSprite(highlightSprites[spriteIndex]);
    }
    highlight->GetObject().SetActive(true);
}

void Piece::HideHighlight() {
    if (highlight) {
        highlight->GetObject().SetActive(false);
    }
}

bool Piece::HasMatch() {
    startTouchPos = TouchPosition(startTouchPos);
    PossibleDirections options;
    if (BoardManager* board = Boards()) {
        board->GetPotentialSwapOptions({static_cast<float>(index[0]), static_cast<float>(index[1])},
                                       options);
    }
    return !options[1].empty() || !options[2].empty() || !options[3].empty();
}

int Piece::DisplayPossibleMoves() {
    startTouchPos = TouchPosition(startTouchPos);
    PossibleDirections options;
    if (BoardManager* board = Boards()) {
        board->GetPotentialSwapOptions({static_cast<float>(index[0]), static_cast<float>(index[1])},
                                       options);
    }
    if (UserExperienceManager* ue = UserExperience()) {
        ue->UpdateBoardForPossibleMatches(options);
    }
    // The release measures its swipe from this cell and from startTouchPos above, so this must run
    // on each press before CheckForMatches can give a result.
    startInput = {static_cast<float>(index[0]), static_cast<float>(index[1])};
    return static_cast<int>(options.size());
}

engine::Vector2 Piece::GetSwipeDirectionCardinalDirs(engine::Vector2 start, engine::Vector2 end) {
    const engine::Vector2 d = end - start;
    // The length is dropped here: a drag of (3, 4), if longer than the threshold, becomes (0.6,
    // 0.8). A long swipe therefore reaches no further than the next cell.
    if (d.Magnitude() > InputManager::EPSILON_FOR_INPUT_SWIPE) {
        return d.Normalized();
    }
    return {0, 0};
}

engine::Vector2 Piece::ConvertDirToBoardIndex(engine::Vector2 dir, engine::Vector2 start_index) {
    const float eps = InputManager::EPSILON_FOR_NORMALIZED_INPUT_SWIPE;
    if (std::fabs(dir.x) < eps && std::fabs(dir.y) < eps) {
        return {-1, -1};
    }
    engine::Vector2 end = start_index;
    // The larger part decides the axis and the other coordinate stays. From (3, 4), direction
    // (0.8, -0.6) gives (4, 4); from (0, 4), direction (-1, 0) leaves the board and gives (-1, 4).
    if (std::fabs(dir.x) > std::fabs(dir.y)) {
        end.x = start_index.x + (dir.x > 0 ? 1.0f : -1.0f);
        if (!OnBoard(end.x, GameManager::columns)) {
            end.x = -1;
        }
    } else {
        end.y = start_index.y + (dir.y > 0 ? 1.0f : -1.0f);
        if (!OnBoard(end.y, GameManager::rows)) {
            end.y = -1;
        }
    }
    return end;
}

// Reads startTouchPos and startInput as the press left them, so it has to run before
// ResetInputStates.
void Piece::GetBoardIntersection(engine::Vector2 pos) {
    endInput =
        ConvertDirToBoardIndex(GetSwipeDirectionCardinalDirs(startTouchPos, pos), startInput);
}

bool Piece::CheckForMatches(engine::Vector2 pos) {
    if (pos.x == 0) {
        // Without a touch the drag counts as none, so nothing is swapped by accident.
        pos = TouchPosition(startTouchPos);
    }
    GetBoardIntersection(pos);
    // Each coordinate is tested separately because a swipe off the board sets only the axis it
    // moved along to -1.
    if (startInput.x == -1 || startInput.y == -1 || endInput.x == -1 || endInput.y == -1) {
        return false;
    }
    return SubmitSwap(startInput, endInput);
}

// Shared by drags and scripted swaps. The board fills the packets, the host plays them, and an
// empty list means that nothing was swapped. Without a host or experience manager the board still
// changes, but nothing is played.
bool Piece::SubmitSwap(engine::Vector2 start, engine::Vector2 end) {
    BoardManager* board = Boards();
    if (!board) {
        return false;
    }
    BoardPacketList packets;
    board->DoSwap(ToBoardPoint(start), ToBoardPoint(end), packets);
    UserExperienceManager* ue = UserExperience();
    if (host && ue) {
        host->ProcessBoardMoves(packets, *ue, false);
    }
    // Taken before Recycle, because the list's contents cannot be relied on once its storage is
    // handed back.
    const bool swapped = !packets.empty();
    // The views keep copies; the board writes its next turn into this storage.
    board->Recycle(packets);
    return swapped;
}

void Piece::ResetInputStates() {
    if (UserExperienceManager* ue = UserExperience()) {
        ue->ResetInputStates();
    }
    startInput = {-1, -1};
    endInput = {-1, -1};
    startTouchPos = {-1, -1};
}

void Piece::OnMousePressed() {
    if (!isSwapable || !IsBoardInPlay()) {
        return;
    }
    mPressed = true;
    ShowHighlight(HIGHLIGHT_PRESSED);
    // A zero anchor means that none is recorded yet; the first drag step then stores the piece's
    // position.
    localAnchorPos = engine::Vector3{};
    DisplayPossibleMoves();
    if (host) {
        host->StopIdleAnimation();
        host->ResetHintTimer();
    }
    // The tap sound ("pieceTap") is the audio manager's to play; it joins with the settings.
}

bool Piece::OnMouseReleased(engine::Vector2 mousePosition) {
    if (!isSwapable || !IsBoardInPlay()) {
        return false;
    }
    // Blocks further presses, releases and drags on this piece until the swap has been handled;
    // the flag is restored on the way out.
    isSwapable = false;
    if (host) {
        host->SetInputActive(false);
    }
    localAnchorPos = engine::Vector3{};
    const bool matched = CheckForMatches(mousePosition);
    HideHighlight();
    if (!matched) {
        // Worked out again from the live touch, as CheckForMatches may have used a position passed
        // in by the caller. The result can still hold -1, after a drag that was too short or left
        // the board.
        const engine::Vector2 current = TouchPosition(startTouchPos);
        endInput = ConvertDirToBoardIndex(GetSwipeDirectionCardinalDirs(startTouchPos, current),
                                          startInput);
        if (host) {
            host->AnimateInvalidSwap(startInput, endInput);
        }
    }
    // Comes after the invalid swap animation, which still needs both cells.
    ResetInputStates();
    isSwapable = true;
    return matched;
}

void Piece::MoveTowardsInput() {
    engine::Transform& t = GetTransform();
    const engine::Vector3 local = t.LocalPosition();
    engine::Vector3 p{};
    if (!InputManager::GetTouchPosition(p)) {
        return;
    }
    if (localAnchorPos == engine::Vector3{}) {
        localAnchorPos = local;
    }
    // Each call covers half the remaining distance, and only within the radius: with a radius of
    // 0.5, a touch 0.4 away leaves 0.2, then 0.1. A touch at or beyond the radius does not move
    // the piece.
    if ((local - p).Magnitude() < maxHoverDist) {
        t.SetLocalPosition(engine::Vector3::Lerp(local, p, 0.5f));
    }
}

// Goes straight to SubmitSwap, so neither isSwapable nor the board's state is checked, and the
// result is dropped.
engine::Routine Piece::Swap(engine::Vector2 startInputPos, engine::Vector2 endInputPos) {
    SubmitSwap(startInputPos, endInputPos);
    co_await engine::NextFrame{};
}

void Piece::OnPointerDown(engine::PointerEventData&) {
    OnMousePressed();
}

void Piece::OnPointerUp(engine::PointerEventData& event) {
    // Releases only follow presses this piece took; a touch the system took away moves nothing.
    const bool pressed = mPressed;
    mPressed = false;
    if (!pressed) {
        return;
    }
    if (event.canceled) {
        HideHighlight();
        ResetInputStates();
        return;
    }
    // The zero position makes CheckForMatches read the current touch; the event's own position is
    // not used.
    OnMouseReleased({});
}

void Piece::OnDrag(engine::PointerEventData&) {
    if (mPressed && isSwapable) {
        MoveTowardsInput();
    }
}

// Relies on GetTouchPosition leaving p unchanged when there is no touch. Passing startTouchPos as
// the fallback then gives a drag of length zero.
engine::Vector2 Piece::TouchPosition(engine::Vector2 fallback) {
    engine::Vector3 p{fallback.x, fallback.y, 0};
    InputManager::GetTouchPosition(p);
    return {p.x, p.y};
}

bool Piece::IsBossLevel() const {
    // Without a level manager (before the first level starts) every level is a normal one.
    const GameHost* api = host ? host : GameHost::Instance;
    const RunningLevel* level = api ? api->GetRunningLevel() : nullptr;
    return level && level->IsBossLevel();
}

// A piece without a host counts as in play, so it still accepts input.
bool Piece::IsBoardInPlay() const {
    return !host || host->IsBoardInPlay();
}

} // namespace OrbitUI
