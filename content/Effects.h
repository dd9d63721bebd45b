#pragma once

#include <array>

namespace engine {
class Scene;
}
class GameEffects;

/// The named one-shot particle effects of the game, as templates on the effects root.
namespace content::Effects {

/// Every name the game plays.
inline constexpr std::array<const char*, 9> NAMES = {
    "teleport",      "boosterRow", "boosterCol",     "sparkleArea", "sparkleFlash",
    "dustExplosion", "confetti",   "coinFireworks2", "coinWisp"};

/// Registers one template per name and lists it in the effects' dictionary with its pool size.
void AddTemplates(engine::Scene& scene, GameEffects& effects);

} // namespace content::Effects
