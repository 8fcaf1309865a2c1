/*
 * Checks which calls reach the device's vibrator and which sounds start when the SDK's vibration
 * and sound-effect components are driven. The vibration tests first describe a device through
 * OnDevice, then call the statics, the component or its handler, and compare the recorded vibrator
 * calls with literals. The sound tests wire one config, one table with a single clip and one
 * handler together, and look at the audio sources that the handler adds to its own game object.
 * Both recorders accumulate, so a test that checks in stages clears them in between.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Externals/DeviceInfo.h"
#include "Externals/DeviceVibrator.h"
#include "core/vibration/SFXEvent.h"
#include "core/vibration/Vibration.h"
#include "core/vibration/VibrationEvent.h"
#include "platform/core/SdkTesting.h"

using namespace TessorinSDK;
using Vibrations::Vibration;
using Vibrations::VibratorAndroid;

namespace {

// The first dash in this string is the one in "API-33", so the three characters after it are "33
// ", which must read as 33.
constexpr const char* kApi33 = "Android OS 13 / API-33 (TP1A.220624.014)";
constexpr const char* kApi25 = "Android OS 7.1.2 / API-25 (N2G47H)";

// Expected calls are written as literals that leave out repeat, so it stays -1. The defaulted
// comparison covers all four members, which means that each expected call also demands a repeat of
// -1.
struct Call {
    std::string kind;
    std::vector<int64_t> timings;
    std::vector<int> amplitudes;
    int repeat = -1;
    bool operator==(const Call&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Call; without it a failed comparison would print raw bytes. {"effect", {20}, {40}} prints as
// "effect [20 ] [40 ] repeat -1".
std::ostream& operator<<(std::ostream& out, const Call& call) {
    out << call.kind << " [";
    for (auto t : call.timings)
        out << t << ' ';
    out << "] [";
    for (auto a : call.amplitudes)
        out << a << ' ';
    return out << "] repeat " << call.repeat;
}

// Copies the recorder's list into the comparable type, in the order of the calls. The list grows
// until it is reset, so an expectation covers everything since then.
std::vector<Call> Calls() {
    std::vector<Call> out;
    for (const auto& c : Externals::DeviceVibrator::Calls())
        out.push_back({c.kind, c.timings, c.amplitudes, c.repeat});
    return out;
}

class VibrationTest : public SdkTesting::SdkTest {
protected:
    // A new Application forgets the device's API level, as a new process does.
    void OnDevice(const std::string& description) {
        // The old Application is destroyed before the new one is built. Assigning over it directly
        // would construct the second while the first still lives.
        app.reset();
        app = std::make_unique<Engine::Application>();
        app->Start();
        // Drops what the start logged, so that Warnings() counts just what the test itself causes.
        log.Clear();
        Externals::DeviceInfo::Facts facts;
        facts.operatingSystem = description;
        facts.operatingSystemFamily = "Android";
        facts.systemLanguage = "English";
        // The description has to be in place before the first use of the vibrator, because the
        // level is kept from its first reading.
        Externals::DeviceInfo::Set(facts);
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& entry : log.Entries())
            if (entry.level == Engine::LogLevel::Warning) out.push_back(entry.message);
        return out;
    }
    Engine::LogCapture log;
};

// Each case runs on a fresh device and expects exactly one call, so a call left over from the case
// before would fail it too.
TEST_F(VibrationTest, HapticTypesPlayTheirTableWithAmplitudesFromLevel26Only) {
    struct Case {
        const char* device;
        HapticTypes type;
        Call expected;
    };
    // Longer patterns alternate pause and pulse, beginning with a pause of 0 ms. Success is thus:
    // no wait, 20 ms at strength 40, 20 ms of rest, 80 ms at 255. Timings and amplitudes pair up
    // by index, so both lists need the same length.
    const std::vector<Case> cases = {
        {kApi33, HapticTypes::Selection, {"effect", {20}, {40}}},
        {kApi33, HapticTypes::LightImpact, {"effect", {20}, {40}}},
        {kApi33, HapticTypes::MediumImpact, {"effect", {40}, {120}}},
        {kApi33, HapticTypes::HeavyImpact, {"effect", {80}, {255}}},
        {kApi33, HapticTypes::Success, {"effect", {0, 20, 20, 80}, {0, 40, 0, 255}}},
        {kApi33, HapticTypes::Warning, {"effect", {0, 80, 20, 40}, {0, 255, 0, 120}}},
        {kApi33,
         HapticTypes::Failure,
         {"effect", {0, 40, 20, 40, 20, 80, 20, 20}, {0, 120, 0, 120, 0, 255, 0, 40}}},
        {kApi33, HapticTypes::Notice, {"effect", {0, 20, 60, 40}, {0, 40, 0, 120}}},
        // Below 26 the vibrator takes durations and patterns only: the timings stay, the strength is the
        // device's.
        {kApi25, HapticTypes::Selection, {"vibrate", {20}, {}}},
        {kApi25, HapticTypes::HeavyImpact, {"vibrate", {80}, {}}},
        {kApi25, HapticTypes::Success, {"vibrate", {0, 20, 20, 80}, {}}},
        {kApi25, HapticTypes::Notice, {"vibrate", {0, 20, 60, 40}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + Vibrations::ToString(c.type));
        OnDevice(c.device);
        Vibration::Haptic(c.type);
        EXPECT_EQ(Calls(), std::vector<Call>{c.expected});
    }
    OnDevice(kApi33);
    // 99 lies outside the named types, so it has no table entry to play.
    Vibration::Haptic(static_cast<HapticTypes>(99));
    EXPECT_TRUE(Calls().empty()) << "an unknown type plays nothing";
    // The device is still the level 33 one, yet the call arrives as "vibrate" without amplitudes:
    // a plain duration does not become an effect.
    Vibration::Vibrate(150);
    Vibration::Cancel();
    EXPECT_EQ(Calls(), (std::vector<Call>{{"vibrate", {150}, {}}, {"cancel", {}, {}}}))
        << "a plain vibration has the device's default strength";
}

TEST_F(VibrationTest, TheApiLevelIsReadOnceFromThreeCharactersAfterTheFirstDash) {
    struct Case {
        const char* description;
        int level;
        bool warned;
    };
    // "API- 29" gives " 29", so a leading blank is accepted, and "API-34" ends after two
    // characters, so a short rest is too. "Linux 6.1.0-18-amd64" gives "18-", which is no number
    // and falls back to 26, as does a text without a dash.
    const std::vector<Case> cases = {
        {kApi33, 33, false},
        {kApi25, 25, false},
        {"Android OS 10 / API- 29 (QP1A)", 29, false},
        {"Android OS 14 / API-34", 34, false},
        // A desktop host's description, or none: no throw, counted as 26 and said once.
        {"Linux 6.1.0-18-amd64", 26, true},
        {"Linux", 26, true},
        {"", 26, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        OnDevice(c.description);
        EXPECT_EQ(VibratorAndroid::AndroidSDKVersion(), c.level);
        // Swaps the description after the first reading. In the level 34 case a second reading
        // would now give 25 instead of 34.
        Externals::DeviceInfo::Facts other = Externals::DeviceInfo::Current();
        other.operatingSystem = kApi25;
        Externals::DeviceInfo::Set(other);
        EXPECT_EQ(VibratorAndroid::AndroidSDKVersion(), c.level) << "read once per process";
        // Uses the level once more, so that a warning repeated on each use would show up in the
        // count below.
        Vibration::Haptic(HapticTypes::Success);
        const std::vector<std::string> warnings = Warnings();
        if (c.warned) {
            // Stops here on a wrong count, since warnings[0] needs an element. The text must quote
            // the case's own description, not the one swapped in later.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], std::string("[Vibration] No API level in the system description \"") +
                                       c.description + "\"; taken as 26");
        } else {
            EXPECT_TRUE(warnings.empty());
        }
    }
}

// The enabled flag gates Haptic and Vibrate but not Cancel. A handler is needed for all three:
// without one, even Cancel leaves no call.
TEST_F(VibrationTest, TheComponentActsOnlyWithALiveHandlerWhileEnabledButAlwaysCancels) {
    OnDevice(kApi33);
    auto vibration = Engine::ScriptableObject::CreateInstance<VibrationEvent>();
    vibration->Haptic(HapticTypes::Notice);
    vibration->Cancel();
    EXPECT_TRUE(Calls().empty()) << "no handler yet";

    auto* handler = Engine::GameObject::Create("VibrationHandler")->AddComponent<VibrationHandler>();
    vibration->handler = handler;
    vibration->Haptic(HapticTypes::LightImpact);
    vibration->Vibrate(30);
    EXPECT_EQ(Calls(), (std::vector<Call>{{"effect", {20}, {40}}, {"vibrate", {30}, {}}}));

    // Empties the recorder so that the next checks see just what happens while the component is
    // switched off.
    Externals::DeviceVibrator::Reset();
    vibration->enabled = false;
    vibration->Haptic(HapticTypes::Success);
    vibration->Vibrate(30);
    EXPECT_TRUE(Calls().empty()) << "switched off";
    vibration->Cancel();
    EXPECT_EQ(Calls(), (std::vector<Call>{{"cancel", {}, {}}})) << "switched off, cancel still works";

    Externals::DeviceVibrator::Reset();
    // The component is still disabled here, so this call shows that the flag is tested in the
    // component and not further down.
    handler->Haptic(HapticTypes::HeavyImpact);
    EXPECT_EQ(Calls(), (std::vector<Call>{{"effect", {80}, {255}}})) << "the handler itself does not test";
}

TEST_F(VibrationTest, TheRemoteSwitchLeavesTheComponentWithoutAHandler) {
    OnDevice(kApi33);
    // With the template registered, the handler could be created, so its absence later comes from
    // the remote switch.
    Engine::Templates::Register("VibrationHandler",
                                [](Engine::GameObject* o) { o->AddComponent<VibrationHandler>(); });
    auto vibration = Engine::ScriptableObject::CreateInstance<VibrationEvent>();
    vibration->handlerPrefab = Engine::TemplateRef<TNMetaComponent>("VibrationHandler");
    // The remote values are keyed by the component's name and must be set before MakeRoot, so that
    // initialisation finds them.
    remote->values["VibrationEvent"] = R"({"enabled":false})";
    auto* root = MakeRoot({}, {vibration});
    ASSERT_GE(FramesUntil([] { return TessorinMeta::IsInitialized(); }), 0);
    // Switched off, the component stays registered with the root; just its handler is missing.
    EXPECT_EQ(root->GetMetaComponent<VibrationEvent>(), vibration.get());
    EXPECT_EQ(vibration->GetHandler(), nullptr);
    vibration->Haptic(HapticTypes::Notice);
    EXPECT_TRUE(Calls().empty());
    Vibration::Haptic(HapticTypes::Notice);
    EXPECT_EQ(Calls().size(), 1u) << "the statics always act";
}

// All log entries are compared, so an extra line would fail, and the device recorder must stay
// empty.
TEST_F(VibrationTest, TheLoggingVibratorSaysWhatItWouldPlay) {
    Vibrations::VibratorDummy dummy;
    dummy.Haptic(HapticTypes::Warning);
    dummy.Vibrate(250);
    dummy.Cancel();
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries())
        lines.push_back(entry.message);
    EXPECT_EQ(lines, (std::vector<std::string>{"Bzzzzt! Bzzzzt! Bzzzzt! (as Warning type)",
                                               "Bzzzzt! (for 250 ms)", "Vibration canceled"}));
    EXPECT_TRUE(Calls().empty());
}

class SoundEffectsTest : public SdkTesting::SdkTest {
protected:
    // Links both ways: the handler gets the table and the config, and the config gets the handler
    // it forwards to. Notification is the one type in the table, which the test of a missing type
    // relies on.
    SoundEffectsTest() {
        config = Engine::ScriptableObject::CreateInstance<SFXEvent>();
        table = Engine::ScriptableObject::CreateInstance<SFXConfig>();
        SFXConfigItem item;
        item.sfxType = SFXType::Notification;
        item.audioClip = Engine::AudioClip::Create("ding", 0.5f);
        item.volume = 0.7f;
        item.pitch = 1.0f;
        table->sfxConfigItems.push_back(item);
        handler = Engine::GameObject::Create("SFXHandler")->AddComponent<SFXHandler>();
        handler->_sfxConfig = table;
        handler->UpdateFromRemoteConfig("", config.get());
        config->handler = handler;
    }
    // Index 0 is taken as the source of the first sound and index 1 as that of the second.
    std::vector<Engine::AudioSource*> Sources() const {
        return handler->GetGameObject()->GetComponents<Engine::AudioSource>();
    }
    std::vector<std::string> Lines() const { return SdkTesting::SdkLines(log); }

    // The fixture owns config and table; the handler is a plain pointer to a component of its game
    // object.
    std::shared_ptr<SFXEvent> config;
    std::shared_ptr<SFXConfig> table;
    SFXHandler* handler = nullptr;
    Engine::LogCapture log;
};

TEST_F(SoundEffectsTest, OverlappingSoundsTakeTheirOwnSourcesAndFinishedOnesAreReused) {
    config->PlaySFX(SFXType::Notification);
    Frames(5);
    // The clip lasts half a second, so the first sound is still running and this one needs a
    // second source. The extra arguments replace the table's volume and pitch.
    config->PlaySFX(SFXType::Notification, 0.25f, 1.5f);
    ASSERT_EQ(handler->PoolSize(), 2u);
    auto sources = Sources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_TRUE(sources[0]->IsPlaying());
    EXPECT_FLOAT_EQ(sources[0]->GetVolume(), 0.7f) << "the table's volume";
    EXPECT_FLOAT_EQ(sources[1]->GetVolume(), 0.25f) << "the caller's volume";
    EXPECT_FLOAT_EQ(sources[1]->GetPitch(), 1.5f);

    Frames(30); // both clips are over
    ASSERT_FALSE(sources[0]->IsPlaying());
    ASSERT_FALSE(sources[1]->IsPlaying());
    config->PlaySFX(SFXType::Notification);
    EXPECT_EQ(handler->PoolSize(), 2u) << "the pool does not grow";
    EXPECT_TRUE(sources[0]->IsPlaying()) << "the first free source plays";
    EXPECT_FALSE(sources[1]->IsPlaying());
    EXPECT_FLOAT_EQ(sources[0]->GetPitch(), 1.0f);
    // back() on an empty list would be undefined, hence the assertion first.
    ASSERT_FALSE(Engine::Audio::Played().empty());
    EXPECT_EQ(Engine::Audio::Played().back().clip, "ding");
}

TEST_F(SoundEffectsTest, AMissingTypeIsNamedAndNothingPlays) {
    config->PlaySFX(SFXType::ButtonClick);
    config->PlaySFX(SFXType::ButtonClick, 1.0f, 1.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"error: SFXConfigItem not found for sfxType: ButtonClick",
                                                 "error: SFXConfigItem not found for sfxType: ButtonClick"}));
    // The lookup fails before a source is added, so the pool stays empty after both overloads.
    EXPECT_EQ(handler->PoolSize(), 0u);
    EXPECT_EQ(table->GetSFXConfigItem(SFXType::Notification)->volume, 0.7f);
    EXPECT_EQ(table->GetSFXConfigItem(SFXType::None), nullptr);
}

TEST_F(SoundEffectsTest, SwitchingOffSilencesWhatPlaysAndBlocksNewSounds) {
    config->PlaySFX(SFXType::Notification);
    ASSERT_TRUE(Sources()[0]->IsPlaying());
    config->SetSFXEnabled(false);
    EXPECT_FALSE(Sources()[0]->IsPlaying());
    // The first sound is already in the played list and would spoil the check for emptiness.
    Engine::Audio::ClearPlayed();
    config->PlaySFX(SFXType::Notification);
    EXPECT_TRUE(Engine::Audio::Played().empty());
    config->SetSFXEnabled(true);
    config->PlaySFX(SFXType::Notification);
    EXPECT_EQ(Engine::Audio::Played().size(), 1u);

    // The remote switch blocks too.
    Engine::Audio::ClearPlayed();
    Frames(30);
    // This flag is separate from SetSFXEnabled, which is on at this point, so the block comes from
    // the flag alone.
    config->enabled = false;
    config->PlaySFX(SFXType::Notification);
    EXPECT_TRUE(Engine::Audio::Played().empty());

    // Without a live handler the component does nothing.
    config->enabled = true;
    // enabled is true again, so the missing handler is the one thing left that can stop the sound.
    config->handler = nullptr;
    config->PlaySFX(SFXType::Notification);
    EXPECT_TRUE(Engine::Audio::Played().empty());
}

TEST_F(SoundEffectsTest, TheSkeletonComponentReportsSuccessAndKeepsItsFields) {
    // The JSON is compared as text, so the order of the fields counts as well as their defaults.
    auto skeleton = Engine::ScriptableObject::CreateInstance<Template>();
    EXPECT_EQ(
        skeleton->GetDefaultConfigJson(),
        R"({"componentName":"Template","componentVersion":"1.0.0","_requiredServices":[],"enabled":true,)"
        R"("autoRefreshToken":true,"tokenRefreshIntervalMinutes":160,"generateIdOnInit":true})");
    auto* live = Engine::GameObject::Create("TemplateHandler")->AddComponent<TemplateHandler>();
    live->Initialize();
    EXPECT_TRUE(live->IsInitialized());
    live->Cleanup();
    EXPECT_FALSE(live->IsInitialized());
}

} // namespace
