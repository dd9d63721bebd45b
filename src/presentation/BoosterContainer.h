#pragma once

#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/PointerEvents.h"
#include "presentation/BoosterType.h"
#include "ui/OrbitUIElement.h"

#include <memory>
#include <string>
#include <vector>

class BoosterPool;
class BoosterSaveState;
class FollowTarget;

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace OrbitUI {

class BoosterContainer;
class OrbitImage;
class Piece;

/// One booster icon of the tray with the count the player holds of its kind. Pressing it takes
/// a picture of the icon that follows the finger over the board; letting go over a cell clears
/// that cell's row, column or colour as a booster move.
class Booster : public OrbitUIElement,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler,
                public engine::IDragHandler {
public:
    /// Share of the gap to the finger the dragged picture covers per pointer movement.
    static constexpr float FOLLOW_FACTOR = 0.9f;

    Booster();
    ~Booster() override;

    /// Name given by the scene.
    std::string type;
    /// Shows "x " and the count.
    engine::Text* textAmount = nullptr;
    OrbitImage* imageIcon = nullptr;
    /// World position when the booster started.
    engine::Vector3 startLocation;
    /// Holds the one picture dragged around; made at start.
    std::unique_ptr<BoosterPool> boosterPool;
    int typeID = 0;
    int count = 0;
    /// The picture under the finger while a drag lasts.
    engine::SceneObject* copy = nullptr;
    /// Pulls the picture towards the finger; made by the first press.
    std::unique_ptr<FollowTarget> follower;
    /// Board cell under the pointer while dragging; (-1, -1) for none.
    engine::Vector2 endInput{-1.0f, -1.0f};
    /// Shown while the booster cannot be used.
    engine::Image* imageGreyOut = nullptr;
    BoosterSaveState* boosterSaveState = nullptr;
    BoosterContainer* container = nullptr;
    bool isBoosterActive = true;
    int levelWhenClicked = 0;
    int levelWhenReleased = 0;
    /// The piece under the finger during a drag, shown highlighted.
    Piece* highlightedPiece = nullptr;

    void SetID(int id) { typeID = id; }
    /// Incremental changes are saved; an absolute one only sets the count. Either way the icon
    /// greys out at 0 or below, gives a little jelly shake and shows the new count.
    void Add(int amount, bool isIncremental);
    void SetGreyoutImageActive(bool active);
    /// The icon's sprite, keeping its aspect ratio.
    void SetSprite(std::shared_ptr<engine::Sprite> sprite) override;
    bool IsInputValid() const { return endInput.x != -1.0f && endInput.y != -1.0f; }
    /// endInput = the cell under pos when pos lies strictly inside the board, else (-1, -1).
    void GetBoardIntersection(engine::Vector2 pos);
    /// The cells a drop on endInput would clear: its row, its column, or every cell showing the
    /// type of its piece. Empty off the board.
    std::vector<engine::Vector2> FindBoosterBoardIndices() const;
    void ResetInputStates();

    /// Takes the picture and greys the other boosters out. An inactive booster, or one with
    /// none left, ignores the press.
    void OnMousePressed();
    /// The picture follows the finger and the piece under it is highlighted.
    void OnMouseDragged();
    /// Over a cell, in the level the drag started in and not yet won: the booster is used.
    /// Anywhere else nothing is used.
    void OnMouseReleased();
    /// The finger was taken away: the picture goes back and nothing is used.
    void CancelDrag();
    /// A drag is under way (the press was taken and not yet released).
    bool IsDragging() const { return mDragging; }

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ReturnCopy();
    void HideHighlightedPiece();
    /// Runs the booster on the cells under endInput; true when the board changed.
    bool UseOnBoard();
    bool mDragging = false;
    engine::LifetimeWatch mCopyWatch;
    engine::LifetimeWatch mHighlightWatch;
};

/// The booster tray below the board: one Booster per kind the player has held.
class BoosterContainer : public OrbitUIElement {
public:
    std::vector<Booster*> boosters;
    /// Where new boosters are created.
    engine::Transform* parentLayout = nullptr;
    engine::Prefab boosterTemplate;
    /// Indexed by booster type.
    std::vector<std::shared_ptr<engine::Sprite>> boosterSprites;
    BoosterSaveState* boosterSaveState = nullptr;
    engine::Transform* centerPoint = nullptr;
    engine::Image* bgImage = nullptr;

    /// Nothing for a negative count; otherwise a new booster of kind id showing count.
    Booster* CreateBooster(int id, int count);
    Booster* Find(int id) const;
    engine::RectTransform* GetRectTransform(int id) const;
    void SetBoostersActive(bool active);
    /// A booster with no count stays grey either way.
    void SetBoosterActive(int typeID, bool active);
    /// Whether the point lies on one of the boosters (not merely on the tray), which is then
    /// `intersected_obj`.
    bool IsInBounds(engine::Vector3 position, OrbitUIElement*& intersected_obj) override;
};

} // namespace OrbitUI
