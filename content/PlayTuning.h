#pragma once

class OrbitConstants;

namespace content {

/// The values the game's scene sets on its constants object, chosen so the first levels play
/// well: every level has at least one colour goal, and a level gives moves at all.
void TuneForPlay(OrbitConstants& constants);

} // namespace content
