/*
 * Checks how a sound type becomes a played clip: the static PlayOneShot call goes through the
 * scene's SoundManager, which looks up the entry for the type and plays it on one AudioSource. The
 * tests read the engine's record of played clips instead of listening. Time moves only when a test
 * steps the app, which makes replay delays exact. The manager must have its source and clips
 * filled in before its object is activated.
 */
#include "puzzle/sound/SoundManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Audio.h"
#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "engine/EngineTesting.h"
#include "flow/state/Settings.h"

using namespace SoundLogic;

namespace {

// A scene sound manager with a click (free), a screw sound (0.5 s replay delay)
// and a bolt sound (delay asked for but off).
class SoundManagerTest : public EngineTesting::EngineTest {
protected:
    SoundManager* manager = nullptr;
    Engine::AudioSource* source = nullptr;

    void SetUp() override {
        app->Start();
        auto* object = Engine::GameObject::Create("Sound");
        // Kept inactive until the source and clips are assigned, so the manager first becomes
        // active with its fields complete.
        object->SetActive(false);
        source = object->AddComponent<Engine::AudioSource>();
        // This is the starting volume that entry volumes are later multiplied by, so it is set
        // before activation.
        source->SetVolume(0.5f);
        manager = object->AddComponent<SoundManager>();
        manager->_audioSource = source;
        manager->_audioClips[AudioClipType::ButtonClick] = {Engine::AudioClip::Create("click", 0.1f), 0.8f};
        // The last two values switch the replay delay on and give its length in seconds.
        manager->_audioClips[AudioClipType::ScrewIn] = {Engine::AudioClip::Create("screw", 0.1f), 1.0f, true,
                                                        0.5f};
        // Has the same 0.5 s length but the switch off, so a test can show that the length alone
        // blocks nothing.
        manager->_audioClips[AudioClipType::BoltRemove] = {Engine::AudioClip::Create("bolt", 0.1f), 1.0f,
                                                           false, 0.5f};
        object->SetActive(true);
        // Drops whatever was recorded during setup, so tests can count from zero.
        Engine::Audio::ClearPlayed();
    }

    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const auto& r : Engine::Audio::Played())
            out.push_back(r.clip);
        return out;
    }
    void Run(float seconds) {
        // Steps in 0.02 s frames. The small margin absorbs rounding in the running sum: 0.2 s
        // gives ten steps, not an eleventh from a sum just short of 0.2.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f)
            app->Step(0.02f);
    }
};

TEST_F(SoundManagerTest, PlaysAOneShotAtTheEntrysShareOfTheSourceVolume) {
    SoundManager::PlayOneShot(AudioClipType::ButtonClick);
    ASSERT_EQ(Engine::Audio::Played().size(), 1u);
    const auto& record = Engine::Audio::Played()[0];
    EXPECT_EQ(record.clip, "click");
    EXPECT_TRUE(record.oneShot);
    // Heard: source volume 0.5 × (entry 0.8 × starting volume 0.5).
    EXPECT_NEAR(record.volume, 0.2f, 1e-5f);
}

TEST_F(SoundManagerTest, AReplayDelayDropsPlaysUntilItHasPassed) {
    SoundManager::PlayOneShot(AudioClipType::ScrewIn);
    Run(0.2f);
    SoundManager::PlayOneShot(AudioClipType::ScrewIn);
    EXPECT_EQ(Played(), (std::vector<std::string>{"screw"}));

    SoundManager::PlayOneShot(AudioClipType::ButtonClick);
    EXPECT_EQ(Played(), (std::vector<std::string>{"screw", "click"})) << "another type still sounds";

    Run(0.4f);
    SoundManager::PlayOneShot(AudioClipType::ScrewIn);
    EXPECT_EQ(Played(), (std::vector<std::string>{"screw", "click", "screw"}));
}

TEST_F(SoundManagerTest, TheDelayRunsOnGameTime) {
    SoundManager::PlayOneShot(AudioClipType::ScrewIn);
    Engine::Time::SetTimeScale(0.0f);
    // Fifty frames pass, twice the delay in unscaled time, yet no game time goes by.
    Run(1.0f);
    SoundManager::PlayOneShot(AudioClipType::ScrewIn);
    EXPECT_EQ(Played().size(), 1u) << "a stopped clock keeps the type blocked";

    Engine::Time::SetTimeScale(1.0f);
    // With the clock running again, 0.6 s of game time is enough to outlast the 0.5 s delay.
    Run(0.6f);
    SoundManager::PlayOneShot(AudioClipType::ScrewIn);
    EXPECT_EQ(Played().size(), 2u);
}

// Three plays one frame apart and one a second later all sound, four in total.
TEST_F(SoundManagerTest, ATypeWithoutDelayPlaysEveryTime) {
    for (int i = 0; i < 3; ++i) {
        SoundManager::PlayOneShot(AudioClipType::BoltRemove);
        app->Step(0.02f);
    }
    Run(1.0f);
    SoundManager::PlayOneShot(AudioClipType::BoltRemove);
    EXPECT_EQ(Played().size(), 4u);
    EXPECT_FALSE(manager->GetAudioPlayer()->IsBlocked(AudioClipType::BoltRemove));
}

// A play refused because sound is off must not start the delay; otherwise the first play after
// switching sound on would be dropped too.
TEST_F(SoundManagerTest, SoundOffPlaysAndBlocksNothing) {
    Infrastructure::Settings::SetSoundEnabled(false);
    SoundManager::PlayOneShot(AudioClipType::ScrewIn);
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(manager->GetAudioPlayer()->IsBlocked(AudioClipType::ScrewIn));

    Infrastructure::Settings::SetSoundEnabled(true);
    SoundManager::PlayOneShot(AudioClipType::ScrewIn);
    EXPECT_EQ(Played().size(), 1u);
}

// Both types make no sound, but None is a valid choice and logs nothing, while a type without an
// entry is reported by name.
TEST_F(SoundManagerTest, NoneIsSilentAndAMissingEntryIsAWarning) {
    SoundManager::PlayOneShot(AudioClipType::None);
    EXPECT_TRUE(logs.Messages(Engine::LogLevel::Warning).empty());
    SoundManager::PlayOneShot(AudioClipType::Freeze);
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "No clip for this audio type - Freeze"));
}

// Play uses the source itself, with its clip, loop flag and volume, rather than a one-shot. The
// volume is entry 1.0 × starting volume 0.5 = 0.5.
TEST_F(SoundManagerTest, PlaySetsTheSourceAndStopStopsIt) {
    manager->GetAudioPlayer()->Play(AudioClipType::ScrewIn, true);
    EXPECT_EQ(source->GetClip()->GetName(), "screw");
    EXPECT_TRUE(source->GetLoop());
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.5f);
    manager->GetAudioPlayer()->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SoundManagerTest, WithoutASoundManagerPlaysAreIgnored) {
    // From here on manager and source point into a destroyed object, so the rest of the test uses
    // the static call alone.
    Engine::Object::Destroy(manager->GetGameObject());
    app->Step(0.02f);
    SoundManager::PlayOneShot(AudioClipType::ButtonClick);
    EXPECT_TRUE(Played().empty());
}

} // namespace
