// Answers handed to the main thread arrive at the start of the next frame, before any component
// of it runs, and never in the frame that asked.

#include "engine/app/BetweenFrames.h"
#include "engine/app/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> sEvents;

/// Posts one answer from its first update and notes every update.
class Asker : public Component {
protected:
    void Update() override {
        sEvents.push_back("update");
        if (!mAsked) {
            mAsked = true;
            BetweenFrames::Post([] {
                sEvents.push_back("answer");
                BetweenFrames::Post([] { sEvents.push_back("follow-up"); });
            });
        }
    }

private:
    bool mAsked = false;
};

TEST(BetweenFramesTest, AnAnswerComesBeforeTheNextFramesUpdatesAndWhatItPostsAFrameLater) {
    sEvents.clear();
    Engine engine;
    engine.GetScene().CreateObject("asker")->AddComponent<Asker>();
    engine.RunFrames(3);
    EXPECT_EQ(sEvents,
              (std::vector<std::string>{"update", "answer", "update", "follow-up", "update"}));
}

TEST(BetweenFramesTest, OtherThreadsPostInOrderAndATornDownEngineDropsWhatWaits) {
    std::vector<int> seen;
    {
        Engine engine;
        std::thread worker([&seen] {
            for (int i = 0; i < 100; ++i) {
                BetweenFrames::Post([&seen, i] { seen.push_back(i); });
            }
        });
        worker.join();
        engine.RunFrame();
        ASSERT_EQ(seen.size(), 100u);
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(seen[i], i);
        }
        BetweenFrames::Post([&seen] { seen.push_back(-1); });
    }
    EXPECT_EQ(BetweenFrames::Pending(), 0u);
    Engine next;
    next.RunFrame();
    EXPECT_EQ(seen.size(), 100u);
}

} // namespace
