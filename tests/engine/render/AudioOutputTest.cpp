// What the audio sources tell an audible output, and generated clips.
#include <gtest/gtest.h>

#include "Engine/Audio.h"
#include "engine/EngineTesting.h"

using namespace Engine;
using EngineTesting::EngineTest;

namespace {

// Turns every call into one line of text in a single list, so a test can compare order, source and
// arguments at once. The flags are written only when set, so a missing "loop" or "oneshot" means
// false.
struct RecordingOutput : AudioOutput {
    std::vector<std::string> calls;
    void Play(int64_t source, std::shared_ptr<AudioClip> clip, float volume, float pitch, bool loop,
              bool oneShot) override {
        calls.push_back("Play " + clip->GetName() + " " + std::to_string(source) + " v=" + Fmt(volume) +
                        " p=" + Fmt(pitch) + (loop ? " loop" : "") + (oneShot ? " oneshot" : ""));
    }
    void Stop(int64_t source) override { calls.push_back("Stop " + std::to_string(source)); }
    void SetPaused(int64_t source, bool paused) override {
        calls.push_back(std::string(paused ? "Pause " : "Resume ") + std::to_string(source));
    }
    // Two decimals keep the expected strings stable, as in 0.5 giving "0.50". snprintf cuts
    // anything longer than 15 characters instead of writing past the buffer.
    static std::string Fmt(float v) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", v);
        return text;
    }
};

TEST(AudioClipTest, SampledClipsTakeTheirLengthFromTheSamples) {
    // 11025 samples at 22050 a second last 0.5 seconds.
    auto clip = AudioClip::Create("Tone", std::vector<float>(11025, 0.1f), 22050);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Samples().size(), 11025u);
    // A rate of 0 gives no usable length, so the clip must come out with length 0 and without its
    // samples, not with a division by zero.
    auto broken = AudioClip::Create("Broken", std::vector<float>(10, 0.1f), 0);
    EXPECT_FLOAT_EQ(broken->Length(), 0.0f);
    EXPECT_TRUE(broken->Samples().empty());
}

class AudioOutputTest : public EngineTest {
protected:
    AudioOutputTest() {
        app->Start();
        output = std::make_shared<RecordingOutput>();
        // The output is shared with the fixture, which keeps its own pointer to read the recorded
        // calls.
        Audio::SetOutput(output);
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        // The output knows a source by its instance id, so the expected lines are built from this
        // text.
        id = std::to_string(source->GetInstanceID());
    }
    std::shared_ptr<RecordingOutput> output;
    AudioSource* source = nullptr;
    std::string id;
};

TEST_F(AudioOutputTest, PlaysStopsAndPausesAsTheSourceDoes) {
    auto music = AudioClip::Create("Music", 2.0f);
    auto click = AudioClip::Create("Click", 0.1f);
    source->SetClip(music);
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->SetPitch(1.5f);
    source->Play();
    // The scale multiplies the source's volume, 0.5 * 0.5 = 0.25. The pitch is taken over from the
    // source, but its loop flag is not.
    source->PlayOneShot(click, 0.5f);
    // The music and the click both belong to this source, yet pausing, resuming and stopping send
    // one call for the source, not one per sound.
    source->Pause();
    source->UnPause();
    source->Stop();
    source->Stop(); // nothing left to stop
    EXPECT_EQ(output->calls, (std::vector<std::string>{
                                 "Play Music " + id + " v=0.50 p=1.50 loop",
                                 "Play Click " + id + " v=0.25 p=1.50 oneshot",
                                 "Pause " + id,
                                 "Resume " + id,
                                 "Stop " + id,
                             }));
}

TEST_F(AudioOutputTest, SilentPlaysAreRecordedButNotSent) {
    auto click = AudioClip::Create("Click", 0.1f);
    source->SetMute(true);
    source->PlayOneShot(click);
    // Each way of silencing is undone before the next is tried, so the two are tested apart.
    source->SetMute(false);
    Audio::SetMuted(true);
    source->PlayOneShot(click);
    Audio::SetMuted(false);
    // The overall volume multiplies the source's own 1, which gives the 0.50 in the one line that
    // is sent. Played still counts all three.
    Audio::SetVolume(0.5f);
    source->PlayOneShot(click);
    EXPECT_EQ(Audio::Played().size(), 3u);
    EXPECT_EQ(output->calls, (std::vector<std::string>{"Play Click " + id + " v=0.50 p=1.00 oneshot"}));
}

TEST_F(AudioOutputTest, DisablingTheSourceStopsItsSound) {
    source->PlayOneShot(AudioClip::Create("Click", 1.0f));
    // The Stop is expected at once, without a frame being run in between.
    source->GetGameObject()->SetActive(false);
    EXPECT_EQ(output->calls.back(), "Stop " + id);
    Restart();
    EXPECT_EQ(Audio::Output(), nullptr) << "each Application starts without an output";
}

} // namespace
