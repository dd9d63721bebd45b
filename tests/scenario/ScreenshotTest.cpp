// Offscreen pictures of the game for people to look at: the first board, a move half-way through
// its cascade, and the goals row after a few moves. Written to ORBIT_SHOT_DIR when it is set,
// otherwise to a temporary folder that is removed afterwards.

#include "BoardSearch.h"
#include "ScenarioGame.h"
#include "scenario/Shots.h"

#include "level/LevelManager.h"
#include "presentation/VisualBoardManager.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using scenario::Capture;
using scenario::ScenarioGame;

namespace {

namespace fs = std::filesystem;

/// Share of sampled pixels that differ between two pictures of the same size (1 when they
/// cannot be compared).
double ChangedShare(const fs::path& a, const fs::path& b) {
    SDL_Surface* first = IMG_Load(a.string().c_str());
    SDL_Surface* second = IMG_Load(b.string().c_str());
    double share = 1.0;
    if (first && second && first->w == second->w && first->h == second->h) {
        SDL_Surface* x = SDL_ConvertSurfaceFormat(first, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_Surface* y = SDL_ConvertSurfaceFormat(second, SDL_PIXELFORMAT_RGBA32, 0);
        long samples = 0;
        long changed = 0;
        for (int row = 0; row < x->h; row += 9) {
            const auto* p = static_cast<const uint32_t*>(x->pixels) + row * (x->pitch / 4);
            const auto* q = static_cast<const uint32_t*>(y->pixels) + row * (y->pitch / 4);
            for (int column = 0; column < x->w; column += 9) {
                ++samples;
                changed += p[column] != q[column] ? 1 : 0;
            }
        }
        share = samples ? static_cast<double>(changed) / samples : 1.0;
        SDL_FreeSurface(x);
        SDL_FreeSurface(y);
    }
    SDL_FreeSurface(first);
    SDL_FreeSurface(second);
    return share;
}

} // namespace

TEST(ScreenshotTest, FirstBoardMidCascadeAndGoalsAfterAFewMoves) {
    const char* wanted = std::getenv("ORBIT_SHOT_DIR");
    // A folder of this run's own: runs side by side must not remove each other's pictures.
    const fs::path dir =
        wanted ? fs::path(wanted)
               : fs::temp_directory_path() / ("orbit-shots-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    ScenarioGame game(scenario::ShotOptions());
    ASSERT_TRUE(game.RunUntilPlaying());
    const fs::path first = dir / "first-board.png";
    ASSERT_TRUE(Capture(game, first));

    // The first move, caught while its pieces fall after the first removal.
    std::optional<scenario::SwipeChoice> swipe =
        scenario::FindMatchingSwipe(scenario::ModelTypes(game));
    ASSERT_TRUE(swipe.has_value());
    const int score = game.Level().GetScore();
    game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
    ASSERT_TRUE(game.RunUntil([&] { return game.Level().GetScore() != score; }, 600));
    game.Frames(3);
    const fs::path cascade = dir / "mid-cascade.png";
    ASSERT_TRUE(game.Visual().isAnimationRunning);
    ASSERT_TRUE(Capture(game, cascade));
    // Pieces in flight, a popup and the score change a good part of the picture.
    EXPECT_GT(ChangedShare(first, cascade), 0.02);

    ASSERT_TRUE(game.RunUntilIdle());
    for (int move = 0; move < 3; ++move) {
        swipe = scenario::FindMatchingSwipe(scenario::ModelTypes(game));
        ASSERT_TRUE(swipe.has_value());
        game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
        ASSERT_TRUE(game.RunUntilPlaying());
    }
    ASSERT_TRUE(Capture(game, dir / "goals-after-moves.png"));
    if (!wanted) {
        fs::remove_all(dir);
    }
}
