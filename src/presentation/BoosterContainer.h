#pragma once

#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Prefab.h"
#include "presentation/BoosterType.h"
#include "ui/OrbitUIElement.h"

#include <memory>
#include <string>
#include <vector>

class BoosterSaveState;

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace OrbitUI {

class BoosterContainer;
class OrbitImage;

/// One booster icon of the tray with the count the player holds of its kind.
class Booster : public OrbitUIElement {
public:
    /// Name given by the scene.
    std::string type;
    /// Shows "x " and the count.
    engine::Text* textAmount = nullptr;
    OrbitImage* imageIcon = nullptr;
    /// World position when the booster started.
    engine::Vector3 startLocation;
    int typeID = 0;
    int count = 0;
    /// Board cell under the pointer while dragging; (-1, -1) for none.
    engine::Vector2 endInput{-1.0f, -1.0f};
    /// Shown while the booster cannot be used.
    engine::Image* imageGreyOut = nullptr;
    BoosterSaveState* boosterSaveState = nullptr;
    BoosterContainer* container = nullptr;
    bool isBoosterActive = true;
    int levelWhenClicked = 0;
    int levelWhenReleased = 0;

    void SetID(int id) { typeID = id; }
    /// Incremental changes are saved; an absolute one only sets the count. Either way the icon
    /// greys out at 0 or below, gives a little jelly shake and shows the new count.
    void Add(int amount, bool isIncremental);
    void SetGreyoutImageActive(bool active);
    /// The icon's sprite, keeping its aspect ratio.
    void SetSprite(std::shared_ptr<engine::Sprite> sprite) override;
    bool IsInputValid() const { return endInput.x != -1.0f && endInput.y != -1.0f; }

protected:
    void Start() override;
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
};

} // namespace OrbitUI
