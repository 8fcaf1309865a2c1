// The consent SDK stand-in: answers on later frames, from the data file, the device profile or
// a test's script; one answer per initialization attempt; a stored answer skips the first layer.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Externals/ConsentManager.h"
#include "Externals/DeviceProfile.h"
#include "Externals/NativePopups.h"

namespace {

using Externals::ConsentManager;

class ConsentManagerTest : public ::testing::Test {
protected:
    ConsentManagerTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
    }
    ~ConsentManagerTest() override {
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    // Puts the JSON through the real loading path by way of a temporary file. The process id in
    // the name keeps test processes that run side by side from sharing a file.
    void LoadProfile(const std::string& json) {
        const auto file = std::filesystem::temp_directory_path() /
                          ("consent_profile_" + std::to_string(::getpid()) + ".json");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load reads the file.
        std::ofstream(file) << json;
        // ASSERT_TRUE needs a function that returns void, and it leaves this function only: the
        // calling test goes on after a failed load.
        ASSERT_TRUE(Externals::DeviceProfile::Load(file));
        std::filesystem::remove(file);
    }
    // The outcome of one attempt: the ready status or the error text.
    struct Outcome {
        std::optional<Externals::ConsentReadyStatus> ready;
        std::optional<std::string> error;
        // Counts both callbacks together, so a value of 1 rules out a second answer of either
        // kind.
        int answers = 0;
    };
    // Starts one attempt and runs two frames for its answer. An attempt that is not answered comes
    // back with answers at 0 and both optionals empty.
    std::shared_ptr<Outcome> Initialize() {
        // The callbacks share ownership of the outcome, so an answer that comes after this
        // function, or after the test has dropped its pointer, still writes to live memory.
        auto outcome = std::make_shared<Outcome>();
        ConsentManager::Initialize(
            [outcome](const Externals::ConsentReadyStatus& s) {
                outcome->ready = s;
                ++outcome->answers;
            },
            [outcome](const std::string& e) {
                outcome->error = e;
                ++outcome->answers;
            });
        EXPECT_EQ(outcome->answers, 0) << "never inside the call";
        app->Step(0.02f);
        app->Step(0.02f);
        return outcome;
    }
    std::unique_ptr<Engine::Application> app;
};

TEST_F(ConsentManagerTest, ProfileScriptsErrorsRegionAndPrivacyData) {
    LoadProfile(R"({"consent": {
        "initErrors": ["offline"], "country": "DE", "region": "BE", "shouldCollectConsent": true,
        "services": [{"templateId": "t1", "dataProcessor": "Ads One", "status": false}],
        "usPrivacy": {"optedOut": true, "string": "1YYN"},
        "tcf": {"tcString": "CPx", "vendors": [{"id": 97, "name": "LiveRamp", "consent": true}, {"id": 5, "name": "Other"}]},
        "firstLayer": "denyAll"}})");
    // Each attempt uses up one entry of "initErrors": the first gets "offline", the second finds
    // the list empty and succeeds with the rest of the profile.
    auto first = Initialize();
    EXPECT_EQ(first->error, std::optional<std::string>("offline"));
    EXPECT_FALSE(ConsentManager::IsInitialized());
    auto second = Initialize();
    ASSERT_TRUE(second->ready);
    EXPECT_EQ(second->answers, 1);
    EXPECT_TRUE(ConsentManager::IsInitialized());
    EXPECT_TRUE(second->ready->shouldCollectConsent);
    ASSERT_TRUE(second->ready->location);
    EXPECT_EQ(second->ready->location->countryCode, "DE");
    EXPECT_EQ(second->ready->location->regionCode, "BE");
    ASSERT_EQ(second->ready->consents.size(), 1u);
    EXPECT_EQ(second->ready->consents[0].dataProcessor, "Ads One");
    // The US data is returned by the call itself; the TCF data below comes through a callback and
    // needs a frame.
    auto usp = ConsentManager::GetUSPData();
    ASSERT_TRUE(usp);
    EXPECT_TRUE(usp->optedOut);
    EXPECT_EQ(usp->uspString, "1YYN");

    std::optional<Externals::TcfData> tcf;
    ConsentManager::GetTCFData([&](const std::optional<Externals::TcfData>& d) { tcf = d; });
    app->Step(0.02f);
    ASSERT_TRUE(tcf);
    EXPECT_EQ(tcf->tcString, "CPx");
    ASSERT_EQ(tcf->vendors.size(), 2u);
    EXPECT_EQ(tcf->vendors[0].consent, std::optional<bool>(true));
    // Vendor 5 has no "consent" in the profile. It must stay unset and not turn into false, which
    // would read as a refusal.
    EXPECT_FALSE(tcf->vendors[1].consent.has_value());
}

// Both services start as on in the profile, so the changes seen here come from "denyAll". The
// first one is turned off, and the essential one keeps its status.
TEST_F(ConsentManagerTest, TheFirstLayerAnswerIsStoredAndSkipsTheNextCollection) {
    LoadProfile(R"({"consent": {"shouldCollectConsent": true, "firstLayer": "denyAll",
        "services": [{"templateId": "t1", "dataProcessor": "Ads One", "status": true},
                     {"templateId": "t2", "dataProcessor": "Core", "status": true, "essential": true}]}})");
    std::optional<Externals::ConsentResponse> answer;
    ConsentManager::ShowFirstLayer({}, [&](const Externals::ConsentResponse& r) { answer = r; });
    EXPECT_FALSE(answer);
    app->Step(0.02f);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->consents[0].status) << "denied";
    EXPECT_TRUE(answer->consents[1].status) << "an essential service stays on";

    auto next = Initialize();
    ASSERT_TRUE(next->ready);
    // The profile still asks for collection; the stored answer overrides it and also replaces the
    // profile's list of services.
    EXPECT_FALSE(next->ready->shouldCollectConsent);
    EXPECT_EQ(next->ready->consents, answer->consents);
}

// Without a profile the services still come from somewhere, so the list is not empty, but neither
// a location nor US privacy data is made up.
TEST_F(ConsentManagerTest, WithoutProfileEveryoneIsAskedNothingAndNoRegionIsKnown) {
    auto outcome = Initialize();
    ASSERT_TRUE(outcome->ready);
    EXPECT_FALSE(outcome->ready->shouldCollectConsent);
    EXPECT_FALSE(outcome->ready->location.has_value());
    EXPECT_FALSE(outcome->ready->consents.empty());
    EXPECT_FALSE(ConsentManager::GetUSPData().has_value());
}

TEST_F(ConsentManagerTest, NeverAnsweringAndTrackingStatusNeverCallBack) {
    ConsentManager::Script script;
    script.initNeverAnswers = true;
    // Has to be set before Initialize, since the attempt is started inside it.
    ConsentManager::SetScript(script);
    auto outcome = Initialize();
    bool tracking = false;
    ConsentManager::GetTrackingAuthorizationStatus(
        [&](Externals::TrackingAuthorizationStatus) { tracking = true; });
    // Together with the two frames inside Initialize this gives the start 22 frames in which to
    // answer.
    for (int i = 0; i < 20; ++i)
        app->Step(0.02f);
    EXPECT_EQ(outcome->answers, 0);
    EXPECT_FALSE(tracking);
}

} // namespace

namespace {

TEST_F(ConsentManagerTest, AnAskingFirstLayerIsADialogThePlayerAnswers) {
    LoadProfile(R"({"consent": {"shouldCollectConsent": true, "firstLayer": "ask",
        "services": [{"templateId": "t1", "dataProcessor": "Ads One", "status": true},
                     {"templateId": "t2", "dataProcessor": "Core", "status": true, "essential": true}]}})");
    struct Case {
        size_t button; // 0 "Accept all", 1 "Deny", 2 closed without a choice
        bool adsOn;
    };
    // All three cases run in one application. An answer stored by an earlier case does not keep
    // ShowFirstLayer from opening its dialog again, as the stored answer only affects what
    // Initialize asks for.
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
        std::optional<Externals::ConsentResponse> answer;
        ConsentManager::ShowFirstLayer({}, [&](const Externals::ConsentResponse& r) { answer = r; });
        // The dialog is open as soon as the call returns, with no frame between. A count of one
        // also shows that the dialog of the case before is gone.
        const auto open = Externals::NativePopups::Open();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0].buttons, (std::vector<std::string>{"Accept all", "Deny"}));
        app->Step(0.02f);
        EXPECT_FALSE(answer) << "waits for the player";
        // The dialog has two buttons, 0 and 1; the value 2 stands for closing it. Closing gives
        // the same result as "Deny": ads off, the essential service on.
        if (c.button < 2)
            EXPECT_TRUE(Externals::NativePopups::Press(open[0].id, c.button));
        else
            EXPECT_TRUE(Externals::NativePopups::Dismiss(open[0].id));
        // The press closes the dialog, and this frame gives the answer time to reach its callback.
        app->Step(0.02f);
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->consents.size(), 2u);
        EXPECT_EQ(answer->consents[0].status, c.adsOn);
        EXPECT_TRUE(answer->consents[1].status) << "an essential service stays on";
    }
}

} // namespace
