// Where the HUD's parts stand on screen while a level starts and plays.

#include "ScenarioGame.h"

#include "background/BackgroundScene.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "level/LevelManager.h"
#include "presentation/Board.h"
#include "presentation/BoosterContainer.h"
#include "presentation/Boss.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/Piece.h"
#include "progress/PlayerProgress.h"
#include "progress/PlayerProgressManager.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using scenario::ScenarioGame;

namespace {

// A horizontal extent in the x units of WorldCorners, with left at or before right as long as the
// rect is neither mirrored nor turned.
struct Span {
    float left, right;
};

/// Left and right edges on screen of every shown goal part named `part`, left to right.
std::vector<Span> PartSpans(const std::vector<OrbitUI::Goal*>& goals, const char* part) {
    std::vector<Span> spans;
    for (const OrbitUI::Goal* goal : goals) {
        const engine::SceneObject* o = goal->GetObject().FindChild(part);
        // Goals whose part is absent, has no rect or is inactive in the hierarchy are left out, so
        // the result can be shorter than the goals and is empty while the whole row is hidden.
        if (!o || !o->GetRectTransform() || !o->ActiveInHierarchy()) {
            continue;
        }
        // Corner 0 is the lower left and corner 2 the upper right, so these two give both edges.
        const auto corners = o->GetRectTransform()->WorldCorners();
        spans.push_back({corners[0].x, corners[2].x});
    }
    // The overlap test compares only neighbouring spans, which is enough only when they stand in
    // screen order; the order of the goals list is not relied on.
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.left < b.left; });
    return spans;
}

/// Where in the frame's vertices the first quad lies whose middle is `middle` (screen pixels, y
/// up) and whose box is at most `most` pixels wide; -1 when none is drawn.
int QuadAt(const engine::DrawList& list, engine::Vector2 middle, float most) {
    const std::vector<engine::DrawVertex>& v = list.Vertices();
    const float height = static_cast<float>(list.OutputHeight());
    // The window moves on by one vertex, not four, so a quad is found even when it does not start
    // at a multiple of four. With fewer than four vertices the loop never runs.
    for (std::size_t i = 0; i + 4 <= v.size(); ++i) {
        float x = 0, y = 0, left = v[i].x, right = v[i].x;
        for (std::size_t k = i; k < i + 4; ++k) {
            x += v[k].x * 0.25f;
            // Vertex y counts down from the top while the wanted middle counts up, so each is
            // flipped first: at height 960, a vertex at y 900 stands 60 up and adds a quarter of
            // that, 15, to the mean.
            y += (height - v[k].y) * 0.25f;
            left = std::min(left, v[k].x);
            right = std::max(right, v[k].x);
        }
        // The middle must agree within a pixel on both axes. The upper width limit lets a caller
        // pass over a larger quad that shares the same centre.
        if (std::fabs(x - middle.x) < 1 && std::fabs(y - middle.y) < 1 && right - left > 10 &&
            right - left <= most) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

TEST(HudLooksTest, GoalsNeverOverlapWhileTheirRowGrowsIn) {
    ScenarioGame game;
    const std::vector<OrbitUI::Goal*>& goals = game.Scene().ui->goalsContainer->goals;
    // A single goal has no neighbour to overlap, so the check waits for two. The list is held by
    // reference and fills while the game runs.
    ASSERT_TRUE(game.RunUntil([&] { return goals.size() >= 2; }, 3000));
    int shown = 0;
    for (int frame = 0; frame < 30; ++frame) {
        for (const char* part : {"Icon", "Count"}) {
            const std::vector<Span> spans = PartSpans(goals, part);
            // Counts one for each part seen in each frame, at most 30 x 2 = 60, so the final check
            // for more than 40 fails if either part stays hidden throughout.
            shown += spans.empty() ? 0 : 1;
            for (std::size_t i = 1; i < spans.size(); ++i) {
                EXPECT_LE(spans[i - 1].right, spans[i].left + 0.5f)
                    << part << " " << i << " overlaps its left neighbour, frame " << frame;
            }
        }
        game.Frames(1);
    }
    EXPECT_GT(shown, 40) << "the goals were hidden all along";
}

TEST(HudLooksTest, TheBoardIsFirstSeenWithTheLevelsOwnPieces) {
    ScenarioGame game;
    const OrbitUI::Board& board = *game.Scene().board;
    const auto seen = [&] {
        for (const OrbitUI::Piece* piece : board.pieces) {
            if (piece->image->IsActiveAndEnabled() && piece->image->DrawColor().a > 0) {
                return true;
            }
        }
        return false;
    };
    // The start-up lays the board out and hides it before the level fills and shows it: until
    // that hide its cells hold a placeholder, which nobody may see.
    bool hidden = false;
    // The board's state is read before each frame is advanced, and the loop ends after the first
    // reading that finds it hidden.
    for (int frame = 0; frame < 3000 && !hidden; ++frame) {
        hidden = !board.GetObject().ActiveSelf();
        EXPECT_FALSE(!hidden && seen()) << "a placeholder board shows at frame " << frame;
        game.Frames(1);
    }
    ASSERT_TRUE(hidden);
    ASSERT_TRUE(game.RunUntilPlaying());
    // Proves that seen() can return true, without which the checks in the loop would mean nothing.
    EXPECT_TRUE(seen());
    std::string why;
    EXPECT_TRUE(game.ViewMatchesModel(&why)) << why;
}

TEST(HudLooksTest, TheFinishLineRunsAlongTheBoardsBottomClearOfTheTray) {
    ScenarioGame::Options options;
    options.store->SetInt("level", 4);
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    const engine::Image* line = game.Scene().ui->boss->imgLowerBG;
    ASSERT_TRUE(line->IsActiveAndEnabled()) << "a boss level shows its finish line";
    const auto lineCorners = line->GetRectTransform()->WorldCorners();
    const auto boardCorners = game.Scene().board->GetRectTransform()->WorldCorners();
    const auto trayCorners =
        game.Scene().ui->boosterContainer->bgImage->GetRectTransform()->WorldCorners();
    // Corners 0 and 1 are the lower and upper left, so their mean is the line's vertical middle:
    // 100 and 110 give 105.
    const float middle = (lineCorners[0].y + lineCorners[1].y) * 0.5f;
    EXPECT_NEAR(middle, boardCorners[0].y, 2.0f) << "on the board's bottom edge";
    EXPECT_GT(lineCorners[0].y, trayCorners[1].y) << "above the tray's top";
    EXPECT_GE(lineCorners[0].x, boardCorners[0].x - 1.0f) << "no wider than the board";
    EXPECT_LE(lineCorners[2].x, boardCorners[2].x + 1.0f);
}

TEST(HudLooksTest, ARatingPopupReadsOverThePlanetAndTheShipFliesOverIt) {
    ScenarioGame game;
    // Must be switched on before the frames whose draw list is read below.
    game.Engine().KeepDrawList(true);
    ASSERT_TRUE(game.RunUntilPlaying());
    PlayerProgressEffects& effects = *game.Level().playerProgressManager->ppEffects;
    game.Api().StartRoutine(effects.ShowRatingPopup(150));
    game.Frames(8);
    const auto* background =
        dynamic_cast<OrbitUI::SpaceBackgroundScene*>(game.Scene().ui->backgroundScene);
    ASSERT_NE(background, nullptr);
    ASSERT_NE(background->currentPlanet, nullptr);
    const OrbitUI::PopupRating* popup = nullptr;
    for (const auto* p : game.Scene().uiObject->GetComponentsInChildren<OrbitUI::PopupRating>()) {
        popup = p;
    }
    ASSERT_NE(popup, nullptr) << "a rating shows";
    const auto centre = [](const std::array<engine::Vector3, 4>& c) {
        return engine::Vector2{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    };
    const auto* planet = background->currentPlanet->GetComponent<engine::SpriteRenderer>();
    // No frame runs between here and the last lookup, so the list and the objects' positions
    // belong to the same frame.
    const engine::DrawList& list = game.Engine().LastDrawList();
    const int planetAt = QuadAt(list, centre(planet->WorldCorners()), 400);
    const int popupAt = QuadAt(list, ScenarioGame::MiddleOf(popup->GetObject()), 700);
    const int shipAt = QuadAt(list, ScenarioGame::MiddleOf(background->ship->GetObject()), 170);
    ASSERT_GE(planetAt, 0);
    ASSERT_GE(popupAt, 0);
    ASSERT_GE(shipAt, 0);
    // Quads are painted in vertex order, so a higher index lies on top.
    EXPECT_LT(planetAt, popupAt) << "the popup is drawn over the planet";
    EXPECT_LT(popupAt, shipAt) << "the ship is drawn over the popup";
}
