#pragma once

#include "engine/Lifetime.h"
#include "ui/Element.h"
#include "ui/Resolution.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Canvas;
class RectTransform;
} // namespace engine

class GameUI;

namespace OrbitUI {

class OrbitUIElement;

/// Lays the UI out from a list of elements: finds each scene element by its id, places and
/// sizes it by its percent box, and sets up the board's grid of pieces.
class UIBuildFactory {
public:
    /// Finds the scene element with an id; nullptr when there is none.
    using ElementFinder = std::function<OrbitUIElement*(std::string_view id)>;

    explicit UIBuildFactory(std::string uiFilesDir, engine::Canvas* canvas = nullptr);

    /// Takes what is not set yet: the UI root of the scene references, its main canvas (or the
    /// main canvas of UIUtils), the canvas's rect transform and the reference resolution (the
    /// canvas width, the scaler's reference height).
    void Init();
    /// Replaces the default lookup: the UI root's GetElement, or without a UI root the first
    /// element with the id under the canvas, inactive ones included, in hierarchy order.
    void SetElementFinder(ElementFinder finder) { mFindElement = std::move(finder); }
    OrbitUIElement* FindElement(std::string_view id) const;

    /// Builds the UI root's built-in layout (or the layout file, when the placer is told to) and
    /// returns the elements as placed.
    std::vector<Element> Build();
    void Build(std::vector<Element>& uiList);
    void PlaceOnScreen(Element& element);
    /// The element's lower-left corner on the screen point (x, y), sized width × height in
    /// canvas units.
    void PlaceOnScreen(engine::RectTransform& rt, float x, float y, float width, float height);
    /// Fills the box from (x, y) to (endx, endy), in percent, of its parent exactly.
    void PlaceOnViewport(engine::RectTransform& rt, float x, float y, float endx, float endy);
    void SetupOrbitGrid(const Element& uiElement, float width, float height);
    /// Builds the elements of a layout text (used by the layout tools).
    std::vector<Element> TestBuild(std::string_view text);

    engine::Canvas* targetCanvas = nullptr;
    GameUI* gameUI = nullptr;
    std::optional<Resolution> referenceResolution;
    engine::RectTransform* canvasRect = nullptr;
    std::string uiFilesDir;

private:
    /// The UI root, unless it is gone.
    GameUI* LiveGameUI() const;

    ElementFinder mFindElement;
    engine::LifetimeWatch mGameUIWatch;
};

} // namespace OrbitUI
