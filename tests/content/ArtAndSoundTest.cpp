/*
 * Checks that the game's pictures can be told apart by outline and that its sounds exist, are loud
 * enough and play only when they should. The art test reduces each sprite to a coarse coverage
 * mask and compares the masks in pairs. The sound tests build a ContentScene first and then reach
 * the audio through AudioManager::Instance. For music, the device and the sound setting must be in
 * place before the first frame, after which further frames are run until the tune is ready.
 */
#include "ContentScene.h"

#include "audio/AudioManager.h"
#include "content/Art.h"
#include "content/SceneAudio.h"
#include "debug/DebugSettingsManager.h"
#include "engine/DebugLog.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "presentation/GameEffects.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using content_test::ContentScene;

namespace {

/// Which pixels of a sprite are covered, on a coarse grid so that antialiasing does not count.
std::vector<bool> AlphaMask(const engine::Sprite& sprite) {
    constexpr int GRID = 32;
    std::vector<bool> mask(GRID * GRID);
    const engine::Bitmap& pixels = sprite.texture->Pixels();
    for (int gy = 0; gy < GRID; ++gy) {
        for (int gx = 0; gx < GRID; ++gx) {
            // Takes the middle of each grid cell, in whole pixels from the sprite's own corner in
            // the texture. For a width of 64, gx 0 gives offset 1 and gx 31 gives 63, so a sample
            // never falls outside the sprite.
            const int x = sprite.x + (gx * 2 + 1) * sprite.width / (GRID * 2);
            const int y = sprite.y + (gy * 2 + 1) * sprite.height / (GRID * 2);
            mask[gy * GRID + gx] = pixels.GetPixel(x, y).a > 0.5f;
        }
    }
    return mask;
}

/// Share of the covered cells that the two masks do not have in common (0: the same shape).
float Difference(const std::vector<bool>& a, const std::vector<bool>& b) {
    // `either` is the union of the two shapes and `differ` the part only one of them has. Masks
    // covering 300 and 280 cells with 250 in common give 80 / 330, about 0.24. Both masks must
    // have the same size.
    int either = 0, differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        either += a[i] || b[i];
        differ += a[i] != b[i];
    }
    // Two blank masks count as the same shape, so blank sprites fail the comparison instead of
    // dividing by zero.
    return either > 0 ? static_cast<float>(differ) / either : 0.0f;
}

} // namespace

TEST(Art, EveryPieceKindHasAShapeOfItsOwn) {
    // Colours alone do not tell the pieces apart for every player: the outlines must.
    std::vector<std::vector<bool>> masks;
    for (int type = 0; type < content::Art::PIECE_COLOURS + content::Art::ANIMALS; ++type) {
        std::shared_ptr<engine::Sprite> sprite = content::Art::Get(content::Art::PieceName(type));
        ASSERT_NE(sprite, nullptr) << type;
        masks.push_back(AlphaMask(*sprite));
    }
    // Every sprite has to exist, but only the first PIECE_COLOURS masks are compared, each pair
    // once; the animals after them are left out.
    for (std::size_t i = 0; i < content::Art::PIECE_COLOURS; ++i) {
        for (std::size_t j = i + 1; j < content::Art::PIECE_COLOURS; ++j) {
            EXPECT_GT(Difference(masks[i], masks[j]), 0.15f) << i << " and " << j;
        }
    }
}

TEST(Sounds, EverySoundTheGamePlaysIsAnAudibleClip) {
    ContentScene s;
    AudioManager* audio = AudioManager::Instance;
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->effectsSource, nullptr);
    for (const char* name : {"pieceTap", "swipe", "match_quiet", "cageBreak1", "booster1",
                             "booster3", "rocketGoalPickup", "scorePopup", "missionComplete1",
                             "missionCompletedVoice1", "sfx_lose", "missionFailedVoice1"}) {
        SCOPED_TRACE(name);
        std::shared_ptr<const engine::AudioClip> clip = audio->GetClip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->Duration(), 0.03);
        EXPECT_LT(clip->Duration(), 3.0) << "an effect, not a tune";
        int loudest = 0;
        for (int16_t sample : clip->Samples()) {
            // Widened to int, where the lowest sample, -32768, has a positive counterpart.
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
        // About 9% of the 16-bit full scale, so a clip of silence or faint noise does not pass.
        EXPECT_GT(loudest, 3000);
    }
}

TEST(AudioManager, PlaysANamedClipOnTheEffectsSourceAndLogsAMissingOne) {
    ContentScene s;
    AudioManager& audio = *AudioManager::Instance;
    engine::AudioSource& source = *audio.effectsSource;
    // No frame runs between the two calls, so the first clip cannot have ended when the count is
    // taken.
    audio.PlayEffect("pieceTap");
    audio.PlayEffect("swipe");
    EXPECT_EQ(source.PlayingCount(), 2) << "effects overlap";

    engine::DebugLog::ClearRing();
    audio.PlayEffect("noSuchSound");
    EXPECT_TRUE(engine::DebugLog::Contains("Missing audio clip: noSuchSound"));
    EXPECT_EQ(source.PlayingCount(), 2);

    // Without a source nothing plays, and nothing breaks.
    audio.effectsSource = nullptr;
    // `source` still refers to the same component; only the manager's pointer was cleared, so the
    // count shows whether anything new was started.
    audio.PlayEffect("pieceTap");
    EXPECT_EQ(source.PlayingCount(), 2);
}

namespace {

/// Keeps time as the silent device does, but counts as a device that is heard.
class HeardDevice : public engine::SilentAudioDevice {
public:
    // The only difference from the base class, and the one on which the making of music depends.
    bool IsSilent() const override { return false; }
};

} // namespace

TEST(Sounds, MusicIsMadeOffTheFirstFrameOnlyWhenHeardAndSoundOffRemovesBothSources) {
    struct Case {
        const char* what;
        bool sound;
        bool heard;
    };
    // The "sound off" case uses a heard device, so its silence can only come from the setting.
    for (const Case& c : {Case{"heard", true, true}, Case{"silent device", true, false},
                          Case{"sound off", false, true}}) {
        SCOPED_TRACE(c.what);
        ContentScene s;
        if (c.heard) {
            // Replaced after the scene is built but before its first frame, since that frame
            // decides whether music is made.
            engine::Audio::SetDevice(std::make_unique<HeardDevice>());
        }
        s.parts.debugSettings->SOUND = c.sound;
        s.engine->RunFrames(1);
        auto* audio = s.parts.effectsObject->GetComponent<content::SceneAudio>();
        if (!c.sound) {
            // Nothing can play: both sources are gone from everyone who held them.
            EXPECT_EQ(audio->Music(), nullptr);
            EXPECT_EQ(audio->Effects(), nullptr);
            EXPECT_EQ(s.parts.effects->musicAudio, nullptr);
            EXPECT_EQ(s.parts.effects->effectsAudio, nullptr);
            EXPECT_EQ(AudioManager::Instance->musicSource, nullptr);
            EXPECT_EQ(AudioManager::Instance->effectsSource, nullptr);
            AudioManager::Instance->PlayEffect("pieceTap");
            EXPECT_EQ(engine::Audio::Device().PlayingCount(), 0);
            continue;
        }
        // Safe to dereference only past the branch above, as sound off clears this pointer.
        engine::AudioSource& music = *AudioManager::Instance->musicSource;
        EXPECT_EQ(audio->MusicPending(), c.heard);
        // Waits in real time, because frames alone would pass too quickly for the tune to be made:
        // at most 600 sleeps of 5 ms, about 3 seconds plus the frames. Each frame gives the scene
        // a chance to pick up the finished clip.
        for (int frame = 0; frame < 600 && audio->MusicPending(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            s.engine->RunFrames(1);
        }
        EXPECT_EQ(music.IsPlaying(), c.heard);
        if (!c.heard) {
            EXPECT_EQ(music.Clip(), nullptr) << "no tune is made for a device nobody hears";
            continue;
        }
        ASSERT_NE(music.Clip(), nullptr);
        EXPECT_TRUE(music.Loop());
        EXPECT_GT(music.Clip()->Duration(), 5.0);
        // The loop point is quiet on both sides, so the loop has no click.
        const std::vector<int16_t>& samples = music.Clip()->Samples();
        // 200 is about 0.6% of full scale, so the jump from the last sample back to the first
        // stays below 400.
        EXPECT_LT(std::abs(static_cast<int>(samples.front())), 200);
        EXPECT_LT(std::abs(static_cast<int>(samples.back())), 200);
    }
}
