#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
} // namespace engine

namespace content {

/// Draws the house ads while the service shows them: the banner strip where it was placed, and
/// the full-screen card whose close button (or the back key) closes it.
class HouseAdView : public engine::Component {
public:
    bool BannerShowing() const;
    bool CardShowing() const;

    engine::SceneObject* banner = nullptr;
    engine::SceneObject* card = nullptr;
    engine::Button* close = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

/// "_ADS": a canvas over the game's UI and effects, under the phone services' views.
HouseAdView* BuildHouseAdViews(engine::Scene& scene);

} // namespace content
