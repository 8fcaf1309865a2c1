/*
 * Checks audio through its bookkeeping rather than through sound. An accepted play adds an entry
 * to Audio::Played with the volume that would be heard, while the source's playing state follows
 * game time as frames advance. The fixture keeps one speaker and a one-second clip, and both the
 * records and the global mute start afresh with a new Application.
 */
#include "Engine/Audio.h"

#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using namespace Engine;
using EngineTesting::EngineTest;

namespace {

class AudioTest : public EngineTest {
protected:
    AudioTest() { Rebuild(); }
    // Has to be called again after Restart, because the source belongs to the Application that was
    // replaced.
    void Rebuild() {
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        clip = AudioClip::Create("ScrewOut", 1.0f);
    }
    // Quarter seconds add up exactly in floating point, so a one-second clip ends on its fourth
    // frame, with no rounding slack.
    void Run(int frames) { app->RunFrames(frames, 0.25f); }

    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> clip;
};

TEST_F(AudioTest, PlayRecordsAndEndsAfterTheClipInGameTime) {
    Run(1);
    source->SetClip(clip);
    source->SetVolume(0.5f);
    source->Play();
    ASSERT_EQ(Audio::Played().size(), 1u);
    const AudioPlayRecord& record = Audio::Played()[0];
    EXPECT_EQ(record.clip, "ScrewOut");
    EXPECT_EQ(record.source, "Speaker");
    EXPECT_FLOAT_EQ(record.volume, 0.5f);
    EXPECT_FALSE(record.oneShot);
    EXPECT_FALSE(record.loop);
    EXPECT_EQ(record.frame, 1);

    EXPECT_TRUE(source->IsPlaying());
    Run(3);
    EXPECT_TRUE(source->IsPlaying());
    Time::SetTimeScale(0);
    Run(4);
    EXPECT_TRUE(source->IsPlaying()) << "game time stands still";
    Time::SetTimeScale(1);
    // Three frames before the stop and this one make 1.0 s of game time.
    Run(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, LoopPitchAndPause) {
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    Run(12);
    EXPECT_TRUE(source->IsPlaying()) << "a loop never runs out";
    EXPECT_TRUE(Audio::Played().back().loop);

    source->SetLoop(false);
    source->SetPitch(2);
    source->Play();
    // At pitch 2 the clip lasts 0.5 s. This frame uses half of it, the 2 s spent paused use none,
    // and one more frame ends it.
    Run(1);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    Run(8);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying()) << "the pause kept its place";
    Run(1);
    EXPECT_FALSE(source->IsPlaying()) << "twice the pitch, half the time";
}

TEST_F(AudioTest, OneShotsOverlapAndScaleTheVolume) {
    source->SetClip(AudioClip::Create("Music", 10));
    source->SetVolume(0.8f);
    source->Play();
    source->PlayOneShot(clip, 0.5f);
    Run(2);
    source->PlayOneShot(clip);
    EXPECT_EQ(source->OneShotsPlaying(), 2);
    EXPECT_TRUE(source->IsPlaying()) << "one-shots leave the clip alone";
    // The first one-shot began at 0 and ends now, at 1.0 s; the second began at 0.5 s and has half
    // its length left.
    Run(2);
    EXPECT_EQ(source->OneShotsPlaying(), 1);

    ASSERT_EQ(Audio::Played().size(), 3u);
    EXPECT_TRUE(Audio::Played()[1].oneShot);
    // A one-shot's own scale multiplies the source's volume: 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Audio::Played()[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(Audio::Played()[2].volume, 0.8f);
    EXPECT_EQ(Audio::Played()[2].frame, 2);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->OneShotsPlaying(), 0);
}

TEST_F(AudioTest, MutingShowsAsSilentRecords) {
    struct Case {
        bool sourceMuted, globalMuted;
        float globalVolume, heard;
    };
    const Case cases[] = {{false, false, 0.5f, 0.5f}, {true, false, 1, 0}, {false, true, 1, 0}};
    for (const auto& c : cases) {
        Restart();
        Rebuild();
        source->SetMute(c.sourceMuted);
        Audio::SetMuted(c.globalMuted);
        Audio::SetVolume(c.globalVolume);
        source->PlayOneShot(clip);
        ASSERT_EQ(Audio::Played().size(), 1u);
        EXPECT_FLOAT_EQ(Audio::Played()[0].volume, c.heard);
    }
}

TEST_F(AudioTest, RefusalsAreLoggedAndRecordsResetPerApplication) {
    source->Play();
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "no clip"));
    source->PlayOneShot(nullptr);

    source->SetClip(clip);
    source->Play();
    source->GetGameObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying()) << "deactivation stops the source";
    source->PlayOneShot(clip);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "inactive or disabled"));
    // Just the one accepted Play was recorded; the three refused calls left nothing.
    EXPECT_EQ(Audio::Played().size(), 1u);

    Audio::SetMuted(true);
    Restart();
    EXPECT_TRUE(Audio::Played().empty());
    EXPECT_FALSE(Audio::IsMuted());
}

} // namespace
