/*
 * Follows a haptic request from MyVibration through the handler to a recording of what was played.
 * A request first has to pass the vibration setting, then waits on a handler that is found in the
 * scene or created on demand. At the frame's end the most important waiting request plays and the
 * list is emptied, so nothing is recorded until the application steps.
 */
#include "flow/state/VibrationHandler.h"

#include <vector>

#include <gtest/gtest.h>

#include "Engine/GameObject.h"
#include "engine/EngineTesting.h"
#include "flow/state/Haptics.h"
#include "flow/state/MyVibration.h"
#include "flow/state/Settings.h"

using namespace Infrastructure;

namespace {

class VibrationHandlerTest : public EngineTesting::EngineTest {
protected:
    void SetUp() override { app->Start(); }
    // Keeps just the presets, in the order they were played; tests that care about timing read the
    // frame numbers from the recording itself.
    std::vector<HapticPreset> Played() {
        std::vector<HapticPreset> out;
        for (const auto& r : Haptics::Recording()->Played())
            out.push_back(r.preset);
        return out;
    }
};

TEST_F(VibrationHandlerTest, TheFirstRequestCreatesAPersistentHandler) {
    // Shows that no handler exists yet, so the one found afterwards was created by the request.
    EXPECT_EQ(Engine::GameObject::Find("[Vibration Handler]"), nullptr);
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    auto* object = Engine::GameObject::Find("[Vibration Handler]");
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetComponent<VibrationHandler>(), nullptr);
    // In the persistent scene the handler is not lost when another scene is loaded.
    EXPECT_EQ(object->GetScene(), Engine::SceneManager::PersistentScene());
    EXPECT_EQ(VibrationHandler::Instance(), object->GetComponent<VibrationHandler>());
}

TEST_F(VibrationHandlerTest, AHandlerInTheSceneIsUsedInsteadOfANewOne) {
    // A handler already in the scene is looked for before one is created, so there are never two
    // here.
    auto* placed = Engine::GameObject::Create("placed")->AddComponent<VibrationHandler>();
    MyVibration::Haptic(MyHapticTypes::Success);
    EXPECT_EQ(VibrationHandler::Instance(), placed);
    EXPECT_EQ(Engine::GameObject::Find("[Vibration Handler]"), nullptr);
}

TEST_F(VibrationHandlerTest, OnePulsePerFrameTheMostImportantOne) {
    MyVibration::Haptic(MyHapticTypes::Selection);
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    MyVibration::Haptic(MyHapticTypes::Success);
    EXPECT_TRUE(Played().empty()) << "nothing plays before the frame's end";
    // Three requests become one pulse. The other two are dropped, not kept for later, as the
    // unchanged count after the second step shows.
    app->Step(0.02f);
    EXPECT_EQ(Played(), (std::vector<HapticPreset>{HapticPreset::Success}));
    app->Step(0.02f);
    EXPECT_EQ(Played().size(), 1u) << "the list was emptied";
}

TEST_F(VibrationHandlerTest, EachTypePlaysItsOwnPreset) {
    const std::pair<MyHapticTypes, HapticPreset> cases[] = {
        {MyHapticTypes::LightImpact, HapticPreset::LightImpact},
        {MyHapticTypes::MediumImpact, HapticPreset::MediumImpact},
        {MyHapticTypes::HeavyImpact, HapticPreset::HeavyImpact},
        {MyHapticTypes::RigidImpact, HapticPreset::RigidImpact},
        {MyHapticTypes::SoftImpact, HapticPreset::SoftImpact},
        {MyHapticTypes::Selection, HapticPreset::Selection},
        {MyHapticTypes::Failure, HapticPreset::Failure},
        {MyHapticTypes::Success, HapticPreset::Success},
        {MyHapticTypes::Warning, HapticPreset::Warning},
    };
    std::vector<HapticPreset> expected;
    for (const auto& [type, preset] : cases) {
        MyVibration::Haptic(type);
        // A step after each request keeps them in separate frames; within one frame the nine would
        // merge into a single pulse.
        app->Step(0.02f);
        expected.push_back(preset);
    }
    EXPECT_EQ(Played(), expected);
}

TEST_F(VibrationHandlerTest, WithVibrationOffNoRequestReachesTheHandler) {
    // The setting is tested before the handler is looked up, so not even its object is created.
    Settings::SetVibrationEnabled(false);
    MyVibration::Haptic(MyHapticTypes::HeavyImpact);
    EXPECT_EQ(Engine::GameObject::Find("[Vibration Handler]"), nullptr);
    app->Step(0.02f);
    EXPECT_TRUE(Played().empty());
}

TEST_F(VibrationHandlerTest, ARequestAfterTheFramesEndPlaysAtTheNextFramesEnd) {
    // Makes its request in LateUpdate, which runs inside the frame but before its end. Clearing
    // the flag limits it to one request.
    struct LateRequester : Engine::Behaviour {
        bool fire = false;
        void LateUpdate() override {
            if (fire) MyVibration::Haptic(MyHapticTypes::Warning);
            fire = false;
        }
    };
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    app->Step(0.02f);
    // Later frames are compared with this one, so the test does not depend on how many frames ran
    // before.
    const int firstFrame = Haptics::Recording()->Played().at(0).frame;

    // Made between frames: waits for the next frame's end.
    MyVibration::Haptic(MyHapticTypes::MediumImpact);
    app->Step(0.02f);
    ASSERT_EQ(Haptics::Recording()->Played().size(), 2u);
    EXPECT_EQ(Haptics::Recording()->Played()[1].frame, firstFrame + 1);
    EXPECT_EQ(Haptics::Recording()->Played()[1].preset, HapticPreset::MediumImpact);

    // Made inside a frame, before its end: played in that frame.
    auto* requester = Engine::GameObject::Create("late")->AddComponent<LateRequester>();
    // The flag is set between frames, but the request is made during the next step. It plays in
    // that same frame, the second after the first pulse, and does not wait for a third.
    requester->fire = true;
    app->Step(0.02f);
    ASSERT_EQ(Haptics::Recording()->Played().size(), 3u);
    EXPECT_EQ(Haptics::Recording()->Played()[2].frame, firstFrame + 2);
}

TEST_F(VibrationHandlerTest, SettingsDefaultToOnAndStoreOneOrZero) {
    EXPECT_TRUE(Settings::VibrationEnabled());
    EXPECT_TRUE(Settings::SoundEnabled());
    Settings::SetSoundEnabled(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Sound", -1), 0);
    EXPECT_FALSE(Settings::SoundEnabled());
    // An absent key reads as on, but a stored value has to be exactly 1, so 2 counts as off.
    Engine::PlayerPrefs::SetInt("Vibration", 2);
    EXPECT_FALSE(Settings::VibrationEnabled());
    Settings::SetVibrationEnabled(true);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Vibration", -1), 1);
}

} // namespace
