/*
 * Tests PlayerProgressManager over a hand-built progress panel. Level and score travel through the
 * manager to the labels and into the save stores, while its `ppEffects` animates score and rating
 * popups taken from pools. Tests start these routines through the facade, advance frames, and read
 * the pools, `scorePopupPositions` and `currentRatings` to learn what is showing. The panel,
 * templates and backdrop must be in place before a manager is constructed, because the band of
 * heights for ratings is settled at that point.
 */
#include "ShellTestScene.h"

#include "engine/DebugLog.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "presentation/OrbitParticleSystem.h"
#include "presentation/Piece.h"
#include "progress/PlayerProgress.h"
#include "progress/PlayerProgressManager.h"
#include "ui/OrbitUIElement.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

using shell_test::ShellScene;

namespace {

engine::Text* AddText(engine::SceneObject& parent, const std::string& name) {
    return parent.GetScene().CreateRectObject(name, &parent)->AddComponent<engine::Text>();
}

/// The progress panel with its two popup templates, a backdrop and a coin effect, and five
/// pieces to remove.
struct ProgressScene : ShellScene {
    // The tests rely on both numbers: half the height is the clearance kept between two ratings,
    // and the x position is where a rating starts, with its mirror image as the end.
    static constexpr float RATING_HEIGHT = 100.0f;
    static constexpr float RATING_REST_X = 600.0f;

    ProgressScene() {
        // The number is the lowest score that earns the word, so 30 to 79 is "Nice" and 80 to 149
        // is "Great". The last entry has an empty word, which lets the tests tell "popup without
        // text" from "no popup".
        constants->POPUP_SCORE_TEXT = {
            {"Nice", {}, 30}, {"Great", {}, 80}, {"Superb", {}, 150}, {"", {}, 300}};

        engine::SceneObject* p = AddBox("progress", 0, 1700, 1080, 220);
        panel = p->AddComponent<OrbitUI::PlayerProgress>();
        panel->id = "progress";
        panel->textLevel = AddText(*p, "level");
        panel->textScore = AddText(*p, "score");
        panel->centerPoint = &Scene().CreateRectObject("centre", p)->GetTransform();
        panel->scorePopup = engine::Prefab(
            "scorePopup",
            [](engine::SceneObject& root) {
                auto* popup = root.AddComponent<OrbitUI::PopupScore>();
                popup->textPoints = AddText(root, "points");
            },
            true);
        panel->ratingPopup = engine::Prefab(
            "ratingPopup",
            [](engine::SceneObject& root) {
                root.GetRectTransform()->SetSizeDelta({400, RATING_HEIGHT});
                root.GetRectTransform()->SetLocalPosition({RATING_REST_X, 0, 0});
                auto* popup = root.AddComponent<OrbitUI::PopupRating>();
                popup->textRating = AddText(root, "rating");
            },
            true);
        ui->playerProgress = panel;

        // Backdrop 900 below its anchor and 300 high: ratings sit between 500 and 900.
        engine::SceneObject* bg = Scene().CreateRectObject("bg", uiObject);
        bg->GetRectTransform()->SetAnchoredPosition({0, -900});
        bg->GetRectTransform()->SetSizeDelta({1080, 300});
        bg->AddComponent<OrbitUI::OrbitUIElement>()->id = "bg_scene";
        // Reloaded so that the backdrop added just above can be found by its id when the manager
        // is made.
        ui->Reload();

        effects->particleSystems.valuePairs.push_back(
            {"coinFireworks2",
             engine::Prefab("coins",
                            [](engine::SceneObject& root) {
                                root.AddComponent<engine::ParticleSystem>();
                                root.AddComponent<OrbitUI::OrbitParticleSystem>();
                            }),
             2});

        for (int i = 0; i < 5; ++i) {
            engine::SceneObject* o =
                AddBox("piece" + std::to_string(i), 100.0f + 120 * i, 600, 100, 100);
            auto* piece = o->AddComponent<OrbitUI::Piece>();
            piece->image = o->GetComponent<engine::Image>();
            pieces.push_back(piece);
        }
        engine->RunFrames(1);
        // Comes last, after a frame has run, so that the manager finds the finished panel,
        // templates and backdrop.
        manager = std::make_unique<PlayerProgressManager>(ui, effects);
    }

    std::vector<OrbitUI::Piece*> First(int n) const { return {pieces.begin(), pieces.begin() + n}; }
    std::vector<engine::SceneObject*> Popups(const std::unique_ptr<OrbitPool>& pool,
                                             bool inUse) const {
        // The pool lists idle and busy objects together, and the active flag tells them apart:
        // true selects the popups on show, false the ones that have been put back.
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* o : pool->AllObjects()) {
            if (o->ActiveSelf() == inUse) {
                out.push_back(o);
            }
        }
        return out;
    }
    // Counts 60 frames to the second and adds two, so that rounding cannot stop just before the
    // end of an animation. For example, 0.2 seconds runs 12 + 2 = 14 frames.
    void RunSeconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * 60) + 2); }

    OrbitUI::PlayerProgress* panel = nullptr;
    std::vector<OrbitUI::Piece*> pieces;
    // Declared last so that it is destroyed first, while the views and effects it was given still
    // exist in the base scene.
    std::unique_ptr<PlayerProgressManager> manager;
};

} // namespace

TEST(PlayerProgressTest, LevelAndScoreKeptShownAndSavedInBothStores) {
    ProgressScene s;
    PlayerProgressManager& m = *s.manager;
    EXPECT_EQ(m.GetScore(), 0);
    EXPECT_EQ(m.GetLevel(), 0);

    // `incremental` adds the amount to the current value, otherwise the amount replaces it. `want`
    // is the value after the step, and the steps build on each other.
    struct Step {
        bool isScore;
        int amount;
        bool incremental;
        int want;
    };
    // Negative amounts are ignored in both modes, so 150 survives -40 and -1, while setting 0 is
    // allowed and clears the level. Sums stop at the largest int and do not wrap: INT_MAX - 5 plus
    // 30 gives INT_MAX.
    const Step steps[] = {
        {true, 120, false, 120},
        {true, 30, true, 150},
        {true, -40, true, 150},
        {true, -1, false, 150},
        {true, 0, true, 150},
        {false, 3, false, 3},
        {false, 1, true, 4},
        {false, -2, true, 4},
        {false, -5, false, 4},
        {false, 0, false, 0},
        {false, 7, true, 7},
        {true, 75, false, 75},
        // A saved number at the top stays there.
        {false, INT_MAX, false, INT_MAX},
        {false, 1, true, INT_MAX},
        {false, 7, false, 7},
        {true, INT_MAX - 5, false, INT_MAX - 5},
        {true, 30, true, INT_MAX},
        {true, 75, false, 75},
    };
    for (const Step& step : steps) {
        if (step.isScore) {
            m.UpdateScore(step.amount, step.incremental);
        } else {
            m.UpdateLevel(step.amount, step.incremental);
        }
        EXPECT_EQ(step.isScore ? m.GetScore() : m.GetLevel(), step.want)
            << (step.isScore ? "score " : "level ") << step.amount << " " << step.incremental;
    }
    EXPECT_EQ(s.panel->textScore->GetText(), "75");
    EXPECT_EQ(s.panel->textLevel->GetText(), "MISSION 7");

    // The fallback of -1 can never be a saved value, so a missing entry cannot pass for a real
    // one.
    EXPECT_EQ(s.store->GetInt("score", -1), 75);
    EXPECT_EQ(s.store->GetInt("level", -1), 7);
    int32_t portable = 0;
    ASSERT_TRUE(PlayerSaveState::gameSaveData->GetInt("score", portable));
    EXPECT_EQ(portable, 75);
    ASSERT_TRUE(PlayerSaveState::gameSaveData->GetInt("level", portable));
    EXPECT_EQ(portable, 7);

    // A new run reads them back from the local store alone.
    PlayerSaveState::ResetSharedStores();
    // The shared stores are dropped first and the local one is then put back, so the new state
    // below has no other source for its numbers.
    PlayerSaveState::UsePreferenceStore(s.store);
    PlayerProgressSaveState again;
    EXPECT_EQ(again.GetScore(), 75);
    EXPECT_EQ(again.GetLevel(), 7);
}

TEST(PlayerProgressTest, ScorePopupsPerPieceFromThePoolAndBack) {
    ProgressScene s;
    struct Case {
        int pieces;
        int points;
        const char* perPiece;
        bool shakes;
    };
    // The points are split evenly over the pieces: 30 / 3 shows "10" and 100 / 5 shows "20". Only
    // the larger step shakes the panel.
    for (const Case c : {Case{3, 30, "10", false}, Case{5, 100, "20", true}}) {
        s.facade->StartRoutine(s.manager->PlayScoreEffect(s.First(c.pieces), c.points));
        // Read before a frame has run, because the routine puts up all its popups as soon as it
        // starts.
        const auto showing = s.Popups(s.manager->ppEffects->scorePopupPool, true);
        ASSERT_EQ(showing.size(), static_cast<std::size_t>(c.pieces)) << c.points;
        for (engine::SceneObject* popup : showing) {
            EXPECT_EQ(popup->GetComponent<OrbitUI::PopupScore>()->textPoints->GetText(),
                      c.perPiece);
        }
        EXPECT_EQ(engine::TweenManager::Default().IsTweening(&s.panel->GetTransform()), c.shakes)
            << c.pieces << " pieces";
        OrbitParticleSystemPool* coins = s.effects->FindPool("coinFireworks2");
        ASSERT_NE(coins, nullptr);
        // One coin effect for each removed piece, at the same time as the score popups.
        EXPECT_EQ(coins->InUseCount(), c.pieces);

        s.RunSeconds(0.2f);
        EXPECT_TRUE(s.Popups(s.manager->ppEffects->scorePopupPool, true).empty());
        // The popups are gone after the first wait, but the coin effects last longer. Without this
        // wait, the three from the first case could still be in use and spoil the exact count of
        // five in the second.
        s.RunSeconds(1.2f);
    }
    // Every popup went back, so the second effect needed no copy beyond the pool's own.
    EXPECT_EQ(s.manager->ppEffects->scorePopupPool->NumUnexpectedAdded(), 0);
}

TEST(PlayerProgressTest, RisingPopupEndsTenUnitsAboveThePiece) {
    ProgressScene s;
    const engine::Vector3 start = s.pieces[0]->image->GetTransform().Position();
    s.facade->StartRoutine(s.manager->ppEffects->ShowScorePopup(start, 7));
    engine::SceneObject* popup = s.Popups(s.manager->ppEffects->scorePopupPool, true).at(0);
    s.engine->RunFrames(3);
    // Sampled part of the way through, which shows that the popup climbs gradually.
    EXPECT_GT(popup->GetTransform().Position().y, start.y);
    s.RunSeconds(0.2f);
    // Going back to the pool only switches the popup off. Its last position stays readable, so the
    // end point can be checked afterwards.
    EXPECT_NEAR(popup->GetTransform().Position().y, start.y + 10.0f, 1e-3f);
    EXPECT_FALSE(popup->ActiveSelf());
}

TEST(PlayerProgressTest, RatingChosenByThePointsOfTheStep) {
    ProgressScene s;
    struct Case {
        int points;
        bool shown;
        const char* rating;
    };
    // Each limit is tried from both sides, such as 29 and 30, which shows that the limit itself
    // already earns the word. The top word has no upper end. From 300 on the word is empty
    // although a popup is due, so callers must go by the returned flag and not by the text.
    const Case cases[] = {{0, false, ""},        {29, false, ""},       {30, true, "Nice"},
                          {79, true, "Nice"},    {80, true, "Great"},   {149, true, "Great"},
                          {150, true, "Superb"}, {299, true, "Superb"}, {300, true, ""},
                          {100000, true, ""}};
    for (const Case& c : cases) {
        // Starts with a marker so that the test can see the string being overwritten even when no
        // rating is due.
        std::string rating = "unset";
        EXPECT_EQ(s.manager->ppEffects->ChooseRating(c.points, rating), c.shown) << c.points;
        EXPECT_EQ(rating, c.rating) << c.points;
    }
}

TEST(PlayerProgressTest, RatingPopupInTheBandOnceAtATime) {
    ProgressScene s;
    PlayerProgressEffects& fx = *s.manager->ppEffects;
    engine::DebugLog::ClearRing();
    // 90 and 120 both fall in the "Great" range and 400 earns the empty word, so three requests
    // produce two different ratings. A word that is already showing is not put up a second time.
    s.facade->StartRoutine(fx.ShowRatingPopup(90));
    s.facade->StartRoutine(fx.ShowRatingPopup(120));
    s.facade->StartRoutine(fx.ShowRatingPopup(400));
    EXPECT_TRUE(engine::DebugLog::Contains("min: 500, max: 900"));

    const auto showing = s.Popups(fx.ratingPopupPool, true);
    ASSERT_EQ(showing.size(), 2u) << "the second \"Great\" waits for nothing and shows nothing";
    EXPECT_EQ(fx.currentRatings, (std::vector<std::string>{"Great", ""}));
    ASSERT_EQ(fx.scorePopupPositions.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The band includes its lower end and excludes its upper end.
        const int y = fx.scorePopupPositions[i];
        EXPECT_GE(y, 500);
        EXPECT_LT(y, 900);
    }
    // The gap of 50 is half of RATING_HEIGHT.
    EXPECT_GE(std::abs(fx.scorePopupPositions[0] - fx.scorePopupPositions[1]), 50)
        << "two popups never share a height";
    for (engine::SceneObject* popup : showing) {
        const std::string text = popup->GetComponent<OrbitUI::PopupRating>()->textRating->GetText();
        EXPECT_TRUE(text == "Great" || text.empty()) << text;
    }
    // The newest is drawn behind everything else on the canvas.
    EXPECT_EQ(std::min(showing[0]->SiblingIndex(), showing[1]->SiblingIndex()), 0);

    // After 12 frames the popups have come in from x = 600 and are near the middle, where the text
    // can be read.
    s.engine->RunFrames(12);
    for (engine::SceneObject* popup : showing) {
        EXPECT_GE(popup->GetTransform().LocalPosition().x, -100.0f);
        EXPECT_LE(popup->GetTransform().LocalPosition().x, 100.0f);
    }
    s.RunSeconds(0.1f + 0.5f + 0.1f);
    EXPECT_TRUE(s.Popups(fx.ratingPopupPool, true).empty());
    // Both lists must be empty again at the end, since a leftover height would block part of the
    // band and a leftover word would suppress that rating from then on.
    EXPECT_TRUE(fx.scorePopupPositions.empty());
    EXPECT_TRUE(fx.currentRatings.empty());
    for (engine::SceneObject* popup : showing) {
        // The popups leave on the far side, at x = -600, so the whole movement crosses the panel
        // from right to left.
        EXPECT_NEAR(popup->GetTransform().LocalPosition().x, -ProgressScene::RATING_REST_X, 1e-3f);
    }
}

TEST(PlayerProgressTest, HeightsTakenByShowingPopups) {
    ProgressScene s;
    PlayerProgressEffects& fx = *s.manager->ppEffects;
    // The arguments are the height asked about, the two ends of the band and the popup height.
    // With no popup showing, even the bottom edge is free.
    EXPECT_TRUE(fx.IsHeightFree(500, 500, 900, 100)) << "nothing showing";
    fx.scorePopupPositions = {500};
    struct Case {
        int y;
        bool free;
    };
    // A popup at the bottom of the band takes the bottom itself, not only what lies above it.
    for (const Case c : {Case{500, false}, Case{549, false}, Case{550, true}, Case{899, true}}) {
        EXPECT_EQ(fx.IsHeightFree(c.y, 500, 900, 100), c.free) << c.y;
    }
    // A popup takes half its height below its position, that included, and up to but not including
    // half its height above: 700 blocks 650 to 749, while 649 and 750 are free.
    fx.scorePopupPositions = {700};
    for (const Case c : {Case{649, true}, Case{650, false}, Case{749, false}, Case{750, true}}) {
        EXPECT_EQ(fx.IsHeightFree(c.y, 500, 900, 100), c.free) << c.y;
    }
}

TEST(PlayerProgressTest, RatingPopupWaitsWhileTheBandIsFull) {
    ProgressScene s;
    PlayerProgressEffects& fx = *s.manager->ppEffects;
    // Four popups of height 100 fill 500..900.
    fx.scorePopupPositions = {550, 650, 750, 850};
    s.facade->StartRoutine(fx.AnimateRatingPopup("Nice"));
    s.engine->RunFrames(10);
    EXPECT_EQ(fx.scorePopupPositions.size(), 4u);
    // The word is registered before a height is found, so the same rating requested during the
    // wait would count as already showing.
    EXPECT_EQ(fx.currentRatings, (std::vector<std::string>{"Nice"}));

    // Taking out 750 frees 700 to 799. The waiting routine looks again in the frames that follow
    // and adds its height at the end of the list.
    fx.scorePopupPositions = {550, 650, 850};
    s.engine->RunFrames(30);
    ASSERT_EQ(fx.scorePopupPositions.size(), 4u);
    const int y = fx.scorePopupPositions.back();
    // Only the freed gap is possible, because 650 still blocks up to 699 and 850 blocks from 800.
    EXPECT_GE(y, 700);
    EXPECT_LT(y, 800);
}

TEST(PlayerProgressTest, UpsideDownBandWithoutABackdropStillPlaces) {
    ProgressScene s;
    s.ui->GetElement("bg_scene")->Destroy();
    s.ui->Reload();
    // A second manager is needed because the scene's own one worked out its band while the
    // backdrop still existed.
    PlayerProgressManager manager(s.ui, s.effects);
    PlayerProgressEffects& fx = *manager.ppEffects;
    // Without a backdrop to measure, the band still has its lower end below its upper end, so
    // there are heights to choose from.
    EXPECT_EQ(fx.ratingMinY, 490);
    EXPECT_EQ(fx.ratingMaxY, 640);
    s.facade->StartRoutine(fx.AnimateRatingPopup("Nice"));
    ASSERT_EQ(fx.scorePopupPositions.size(), 1u);
    EXPECT_GE(fx.scorePopupPositions[0], 490);
    EXPECT_LT(fx.scorePopupPositions[0], 640);
    // The routine works on `fx`, which belongs to the local manager. Running on for a second gives
    // it time to finish before that manager goes out of scope.
    s.RunSeconds(1.0f);
}
