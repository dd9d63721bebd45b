// How the game plays: every tuning value the scene sets on its constants object, with why. The
// values not set here are the constants object's own defaults (stage/OrbitConstants.h).

#include "content/PlayTuning.h"

#include "stage/OrbitConstants.h"

#include <limits>

namespace content {

void TuneForPlay(OrbitConstants& c) {
    // 20 moves on the first level, one more every four levels.
    c.GAME_MOVES_DIFFICULTY = 1.0f;
    // Two goals from the first level on (the match-any goal and a colour), so no level is won
    // before it is played; each colour goal asks for at least 8 pieces, a few good matches.
    c.GOAL_TARGET_RANGE = {2, 8};
    // Played out on the real board, a careful player then wins most levels with a few moves to
    // spare, while swapping at random loses about half of them from level 7 on; at 1 even
    // random swaps win nearly every level.
    c.GOAL_DIFFICULTY = 2.0f;
    // Seconds per swap, fall and shuffle: quick enough that a cascade of four steps is over in
    // about two seconds, slow enough to follow where each piece went.
    c.SWAP_SPEED = 0.2f;
    c.FALL_SPEED = 0.3f;
    c.SHUFFLE_SPEED = 0.5f;
    // Every fourth level from level 4 on is a boss level. The boss throws its next cage after a
    // number of moves drawn from [x, y); a range that ends below its start gives its start, 15.
    c.BOSS_FREQUENCY = {4, 5};
    c.BOSS_MOVES = {15, 10};
    // A boss level asks for one animal at level 4, one more about every 28 levels, and gives
    // four more moves for each; the animal is magenta.
    c.BOSS_ANIMALS_PER_LEVEL = 0.035714291f;
    c.BOSS_ANIMALS_AT_0 = 1.25f;
    c.BOSS_MOVES_PER_ANIMAL = 4;
    c.BOSS_CAGED_TYPES = {7, 8};
    // A plain three (30 points) earns no word; four (60), five (100), six (150) and bigger steps
    // do. The last pair only closes the list: no removal step reaches its amount.
    c.POPUP_SCORE_TEXT = {
        {"Good!", {}, 60},     {"Great!", {}, 100},      {"Excellent!", {}, 150},
        {"Amazing!", {}, 200}, {"Incredible!", {}, 300}, {"", {}, std::numeric_limits<int>::max()},
    };
}

} // namespace content
