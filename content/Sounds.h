#pragma once

#include <array>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

/// The game's sound effects, synthesised once per process.
namespace content::Sounds {

/// Every name the game plays.
inline constexpr std::array<const char*, 12> NAMES = {"pieceTap",         "swipe",
                                                      "match_quiet",      "cageBreak1",
                                                      "booster1",         "booster3",
                                                      "rocketGoalPickup", "scorePopup",
                                                      "missionComplete1", "missionCompletedVoice1",
                                                      "sfx_lose",         "missionFailedVoice1"};

/// One clip per name, in the order of NAMES.
const std::vector<std::shared_ptr<const engine::AudioClip>>& All();

/// The background tune: four calm bars that loop without a seam.
inline constexpr const char* MUSIC = "music";
std::shared_ptr<const engine::AudioClip> Music();

} // namespace content::Sounds
