#pragma once

// Small helpers the scene builders share: objects placed on the 1080 x 1920 reference, pictures
// and labels.

#include "engine/Math.h"
#include "engine/render/Color.h"
#include "engine/render/DrawList.h"

#include <string>

namespace engine {
class Image;
class Scene;
class SceneObject;
class Text;
} // namespace engine

namespace content {

struct LayoutBox;

inline constexpr float REFERENCE_WIDTH = 1080;
inline constexpr float REFERENCE_HEIGHT = 1920;

/// The text colours every screen shares: light on the dark panels, gold for titles and figures,
/// dark on the orange buttons and the banner.
inline constexpr engine::Color TEXT_LIGHT = engine::Color::FromBytes(240, 236, 255);
inline constexpr engine::Color TEXT_GOLD = engine::Color::FromBytes(255, 224, 120);
inline constexpr engine::Color TEXT_DARK = engine::Color::FromBytes(60, 30, 10);

/// A UI object under `parent`, anchored at `anchor` of the parent, its pivot there too, at
/// `position` from the anchor and `size` large.
engine::SceneObject* Place(engine::Scene& scene, const std::string& name,
                           engine::SceneObject* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size);
/// A UI object filling its parent.
engine::SceneObject* Fill(engine::Scene& scene, const std::string& name,
                          engine::SceneObject* parent);
/// Placed as the UI build places a layout element: lower-left corner at (minX %, minY %) of the
/// reference screen, sized to the box (anchors at the parent's top-left, pivot lower-left).
engine::SceneObject* PlaceByPercent(engine::Scene& scene, const std::string& name,
                                    engine::SceneObject* parent, float minX, float minY, float maxX,
                                    float maxY);
/// Placed on a box of the built-in layout.
engine::SceneObject* PlaceByPercent(engine::Scene& scene, const std::string& name,
                                    engine::SceneObject* parent, const LayoutBox& box);
/// An image that the pointer passes through.
engine::Image* Picture(engine::SceneObject* object, const std::string& sprite,
                       engine::Color color = engine::Color::White());
engine::Text* Label(engine::SceneObject* object, const std::string& text, float size,
                    engine::Color color = engine::Color::White(),
                    engine::TextAlignH align = engine::TextAlignH::CENTER);

} // namespace content
