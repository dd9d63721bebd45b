#pragma once

#include "board/BoardManagerStateBasic.h"
#include "board/BoardPieceMoves.h"
#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/ui/PointerEvents.h"
#include "ui/OrbitUIElement.h"

#include <memory>
#include <vector>

class GameHost;

namespace engine {
class Image;
class Text;
class Transform;
} // namespace engine

namespace OrbitUI {

class OrbitGrid;

/// One cell's picture on the board: the sprite of its piece type, a highlight frame and a sheen.
/// A press shows the swaps it could make, a release turns the drag into a neighbouring cell and
/// asks the board for that swap.
class Piece : public OrbitUIElement,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IDragHandler {
public:
    /// Drag-follow radius around the touch, in the canvas's units.
    static constexpr float MAX_HOVER_DIST = 0.5f;
    /// Index of the frame shown on a possible partner of the pressed piece, and on the pressed one.
    static constexpr int HIGHLIGHT_PARTNER = 0;
    static constexpr int HIGHLIGHT_PRESSED = 1;

    engine::Image* image = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> highlightSprites;
    engine::Image* highlight = nullptr;
    engine::Transform* sheenImage = nullptr;
    CellIndex index{0, 0};
    bool isSwapable = true;
    engine::Vector2 startInput{-1, -1};
    engine::Vector2 endInput{-1, -1};
    engine::Vector2 startTouchPos{-1, -1};
    int objectID = -1;
    int imageType = -1;
    float maxHoverDist = MAX_HOVER_DIST;
    engine::Vector3 localAnchorPos;
    engine::Vector3 sheenStartLocations;
    engine::Vector3 sheenEndLocation;
    OrbitGrid* grid = nullptr;
    GameHost* host = nullptr;
    engine::Text* debugLabel = nullptr;

    void FixMissingLinks();
    /// Types outside 0..8 are ignored.
    void SetType(int type, bool debug = false);
    std::shared_ptr<engine::Sprite> GetSprite(int index) const;
    /// With the level kind given, for callers that know it.
    std::shared_ptr<engine::Sprite> GetSprite(int index, bool isBossLevel) const;
    std::string GetID(int index) const;
    std::string GetID(int index, bool isBossLevel) const;
    void UpdateSprite();
    /// Hides the image only; the object stays active.
    void Hide(bool isHidden);
    void ShowHighlight(int spriteIndex);
    void HideHighlight();

    /// True when a swap right, up or down from this cell would clear something.
    bool HasMatch();
    /// Has the partners of every possible swap highlighted; returns the number of directions.
    int DisplayPossibleMoves();
    /// The normalised drag, or (0, 0) for a drag too short to count.
    static engine::Vector2 GetSwipeDirectionCardinalDirs(engine::Vector2 start,
                                                         engine::Vector2 end);
    /// The neighbouring cell the direction points to; -1 for a coordinate off the board, and
    /// (-1, -1) for no direction. A diagonal with equal parts counts as vertical.
    static engine::Vector2 ConvertDirToBoardIndex(engine::Vector2 dir, engine::Vector2 start_index);
    void GetBoardIntersection(engine::Vector2 pos);
    /// pos.x == 0 stands for the current touch position. True when the swap produced packets.
    bool CheckForMatches(engine::Vector2 pos);
    void ResetInputStates();

    /// The press: its own highlight, its partners' highlights, and the idle and hint counts reset.
    void OnMousePressed();
    /// The release; (0, 0) stands for the current touch position. True when the swap produced
    /// packets.
    bool OnMouseReleased(engine::Vector2 mousePosition = {});
    void MoveTowardsInput();
    /// A swap asked for by a script (the tutorial), not by a drag; waits one frame.
    engine::Routine Swap(engine::Vector2 startInputPos, engine::Vector2 endInputPos);

    // Pointer events of the piece object.
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;

protected:
    void Start() override;

private:
    /// The current touch in the canvas's space; `fallback` when nothing touches the screen.
    static engine::Vector2 TouchPosition(engine::Vector2 fallback);
    bool IsBossLevel() const;
    bool IsBoardInPlay() const;
    /// Hands a swap's packets on to be played; true when there were any.
    bool SubmitSwap(engine::Vector2 start, engine::Vector2 end);
    bool mPressed = false;
};

} // namespace OrbitUI
