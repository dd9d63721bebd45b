// The strip that tells the player their progress is not being saved, over a store whose writes
// start failing in the middle of a run.

#include "StoreNotice.h"

#include "engine/app/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

/// A store whose writes fail once `broken` is set, as on a full disk: the value is still kept
/// for the run and the status says so.
class BreakableStore : public engine::MemoryPreferenceStore {
public:
    bool SetInt(std::string_view key, int value) override {
        MemoryPreferenceStore::SetInt(key, value);
        return Written();
    }
    bool SetString(std::string_view key, std::string_view value) override {
        MemoryPreferenceStore::SetString(key, value);
        return Written();
    }
    engine::PreferenceStatus Status() const override { return status; }

    bool broken = false;
    engine::PreferenceStatus status = engine::PreferenceStatus::OK;

private:
    bool Written() {
        if (broken)
            status = engine::PreferenceStatus::WRITE_FAILED;
        return !broken;
    }
};

constexpr int FRAMES_PER_SECOND = 60;

TEST(StoreNoticeTest, AFailingSaveIsToldOnceForAFewSecondsAndANewTroubleIsToldAgain) {
    engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
    engine::Scene& scene = engine.GetScene();
    engine::SceneObject* ui = scene.CreateRectObject("_UI");
    ui->AddComponent<engine::Canvas>();
    auto store = std::make_shared<BreakableStore>();
    OrbitUI::StoreNotice* notice = OrbitUI::AddStoreNotice(scene, ui, store);

    engine.RunFrames(10);
    EXPECT_FALSE(notice->IsShowing());
    store->SetInt("level", 4);
    engine.RunFrames(10);
    EXPECT_FALSE(notice->IsShowing());

    store->broken = true;
    EXPECT_FALSE(store->SetInt("level", 5));
    engine.RunFrames(2);
    ASSERT_TRUE(notice->IsShowing());
    EXPECT_EQ(notice->text->GetText(),
              engine::PreferenceStatusText(engine::PreferenceStatus::WRITE_FAILED));
    // Still there a moment before its time is up, gone after.
    engine.RunFrames(static_cast<int>(OrbitUI::StoreNotice::SHOW_SECONDS * FRAMES_PER_SECOND) - 30);
    EXPECT_TRUE(notice->IsShowing());
    engine.RunFrames(60);
    EXPECT_FALSE(notice->IsShowing());

    // The same trouble again is not told again in this run.
    EXPECT_FALSE(store->SetInt("level", 6));
    engine.RunFrames(10);
    EXPECT_FALSE(notice->IsShowing());

    store->status = engine::PreferenceStatus::MEMORY_ONLY;
    engine.RunFrames(2);
    ASSERT_TRUE(notice->IsShowing());
    EXPECT_EQ(notice->text->GetText(),
              engine::PreferenceStatusText(engine::PreferenceStatus::MEMORY_ONLY));
}

} // namespace
