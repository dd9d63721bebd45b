/*
 * Checks how a timeline player moves its play head and fires what lies on its tracks. The actions
 * write to a log, whose order and length show what ran and what did not. Play starts at 0 and
 * fires what stands there, Advance carries the head on, and Stop takes it back to 0. UpdateAll
 * advances the live players, giving them scaled or unscaled time as they ask.
 */
#include "engine/timeline/TimelinePlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {
using Log = std::vector<std::string>;

// The log is held by reference and must outlive the action; the text is copied.
std::function<void()> Note(Log& log, std::string text) {
    return [&log, text] { log.push_back(text); };
}
} // namespace

TEST(TimelinePlayerTest, ActionsFireOnceInTimeOrderAcrossTracks) {
    Log log;
    TimelinePlayer player;
    // The later action is added first, yet firing goes by time.
    player.AddTrack("camera").AddAction(1.0, Note(log, "cam 1")).AddAction(0.0, Note(log, "cam 0"));
    player.AddTrack("text")
        .AddAction(0.5, Note(log, "text 0.5"))
        .AddAction(2.0, Note(log, "text end"));
    // No duration was set, so it comes from the latest action.
    EXPECT_EQ(player.Duration(), 2.0);
    EXPECT_FALSE(player.IsPlaying());

    player.Advance(1.0); // not playing: nothing moves
    EXPECT_EQ(player.Time(), 0.0);
    player.Play();
    EXPECT_EQ(log, (Log{"cam 0"}));
    player.Advance(1.0);
    // An action standing exactly where the head arrives is fired in that same call.
    EXPECT_EQ(log, (Log{"cam 0", "text 0.5", "cam 1"}));
    EXPECT_DOUBLE_EQ(player.Time(), 1.0);
    player.Advance(5.0);
    EXPECT_EQ(log.back(), "text end");
    EXPECT_EQ(log.size(), 4u);
    EXPECT_FALSE(player.IsPlaying()); // held at the end
    EXPECT_DOUBLE_EQ(player.Time(), 2.0);
}

TEST(TimelinePlayerTest, PauseResumeAndStop) {
    Log log;
    TimelinePlayer player;
    player.AddTrack("t").AddAction(1.0, Note(log, "one")).AddAction(3.0, Note(log, "three"));
    player.Resume(); // never started: stays stopped
    EXPECT_FALSE(player.IsPlaying());

    player.Play();
    player.Advance(0.5);
    player.Pause();
    // Time given during a pause is lost. The head stays at 0.5, so the 1.0 after Resume brings it
    // to 1.5, past the first action and short of the one at 3.0.
    player.Advance(2.0);
    EXPECT_DOUBLE_EQ(player.Time(), 0.5);
    EXPECT_TRUE(log.empty());
    player.Resume();
    EXPECT_TRUE(player.IsPlaying());
    player.Advance(1.0);
    EXPECT_EQ(log, (Log{"one"}));

    player.Stop();
    EXPECT_EQ(player.Time(), 0.0);
    player.Resume();
    EXPECT_FALSE(player.IsPlaying());
}

TEST(TimelinePlayerTest, ActionThatPausesHoldsThePlayHeadAtItsTime) {
    TimelinePlayer player;
    Log log;
    player.AddTrack("talk").AddAction(1.0, [&] {
        log.push_back("pause");
        player.Pause();
    });
    player.AddTrack("later").AddAction(1.5, Note(log, "later"));
    player.Play();
    // Advance has to stop at the pausing action and drop the rest of its time, or the action at
    // 1.5 would fire during the pause.
    player.Advance(2.0); // one long frame over both
    EXPECT_EQ(log, (Log{"pause"}));
    EXPECT_DOUBLE_EQ(player.Time(), 1.0);
    player.Resume();
    player.Advance(1.0);
    EXPECT_EQ(log, (Log{"pause", "later"}));
}

TEST(TimelinePlayerTest, LoopingWrapsAndFiresEachLap) {
    Log log;
    TimelinePlayer player;
    player.AddTrack("t").AddAction(0.0, Note(log, "start")).AddAction(0.5, Note(log, "mid"));
    // Without this a lap would end at the last action, at 0.5.
    player.SetDuration(1.0);
    player.SetWrapMode(TimelinePlayer::WrapMode::LOOP);
    player.Play();
    player.Advance(2.75); // two and three quarter laps in one frame
    EXPECT_EQ(log, (Log{"start", "mid", "start", "mid", "start", "mid"}));
    EXPECT_NEAR(player.Time(), 0.75, 1e-9);
    EXPECT_TRUE(player.IsPlaying());
}

TEST(TimelinePlayerTest, ClipsSeeTheirProgressAndAlwaysTheirEnd) {
    std::vector<float> seen;
    TimelinePlayer player;
    // Starts at 1.0 and lasts 2.0, so at 1.5 the progress is (1.5 - 1) / 2 = 0.25.
    player.AddTrack("move").AddClip(1.0, 2.0, [&](float p) { seen.push_back(p); });
    player.SetDuration(4.0);
    player.Play();
    for (int i = 0; i < 4; ++i)
        player.Advance(0.75);
    // 0.75 before the clip; 1.5, 2.25 inside; 3.0 is its end.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.625f, 1.0f}));

    seen.clear();
    player.Play();
    player.Advance(3.5); // jumps over the whole clip
    EXPECT_EQ(seen, (std::vector<float>{1.0f}));
}

TEST(TimelinePlayerTest, UpdateAllDrivesLivePlayersOnTheirClock) {
    Log log;
    auto scaled = std::make_unique<TimelinePlayer>();
    TimelinePlayer unscaled;
    unscaled.SetUnscaledTime(true);
    scaled->AddTrack("t").AddAction(0.5, Note(log, "scaled"));
    unscaled.AddTrack("t").AddAction(0.5, [&] {
        log.push_back("unscaled");
        scaled.reset(); // a player destroyed by another's action during the pass
    });
    scaled->Play();
    unscaled.Play();
    // The scaled delta comes first and is zero here, so just the unscaled player reaches 0.5.
    TimelinePlayer::UpdateAll(0.0f, 0.5f);
    EXPECT_EQ(log, (Log{"unscaled"}));
    EXPECT_EQ(scaled, nullptr);
    // Enough scaled time for the destroyed player to fire, had it stayed among the live ones.
    TimelinePlayer::UpdateAll(1.0f, 1.0f);
    EXPECT_EQ(log, (Log{"unscaled"}));
}
