// What a block switches off, what still goes out, and the check panel itself.

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Screen.h"
#include "Engine/UI/RectTransform.h"
#include "FraudTesting.h"
#include "meta/FraudDetectorAnalytics.h"
#include "meta/GyroHeartbeat.h"

namespace {

using namespace TessorinSDK;
using FraudTesting::FraudTest;

// Runs the automation detector frame by frame through the shared fixture and checks what a block
// does to analytics events, to ad permission and to the check panel. StartHeld brings a test into
// the block by answering the check wrongly, while Start leaves the detector running without that
// answer. Ad permission is then read through Allowed, and events through the platform queue. Two
// tests leave the detector out and drive an ad manager or an analytics object of their own.
constexpr AdType kAllAdTypes[] = {AdType::Interstitial, AdType::Rewarded, AdType::Banner, AdType::Audio};

class FraudGatesTest : public FraudTest {
protected:
    // Asks the ad service afresh on each call and returns the answers in the order of kAllAdTypes.
    // The expected vectors have length 4, so a change to that array must be followed there.
    std::vector<bool> Allowed() {
        std::vector<bool> out;
        for (AdType type : kAllAdTypes)
            out.push_back(ads->IsAdsAllowed(type));
        return out;
    }
};

TEST_F(FraudGatesTest, WhileBlockedOnlyForcedEventsAndTheHeartbeatGoOut) {
    auto beat = Engine::ScriptableObject::CreateInstance<GyroHeartbeat>();
    beat->startHeartbeatSeconds = 1;
    beat->frequencyHeartbeatSeconds = 0; // at most once a second
    auto* heartbeat =
        Engine::GameObject::Create("GyroHeartbeatHandler")->AddComponent<GyroHeartbeatHandler>();
    beat->handler = heartbeat;
    heartbeat->UpdateFromRemoteConfig("", beat.get());
    heartbeat->Initialize();

    StartHeld();
    ASSERT_TRUE(handler->IsBlocked());
    Analytics* analytics = root->analytics();
    // Taken after the block is in place, so events queued by the start or by the wrong answer do
    // not count.
    const size_t queued = analytics->EventQueue().size();
    analytics->LogEvent("level_start", PlatformEventData{{"level", int32_t(3)}}, false);
    analytics->LogEvent("level_start_forced", PlatformEventData{{"level", int32_t(3)}}, true);
    // Queued matches the name together with its closing quote, so "level_start_forced" is not
    // found under "level_start".
    EXPECT_TRUE(Queued("level_start").empty()) << "an unforced event is dropped";
    EXPECT_EQ(Queued("level_start_forced").size(), 1u);
    EXPECT_EQ(analytics->EventQueue().size(), queued + 1);

    // The heartbeat was initialized before StartHeld stepped its frames, so beats may already be
    // queued; only the difference over the next 48 frames of 0.0625 s counts.
    const size_t beats = Queued("gyro_heartbeat").size();
    Seconds(3.0f);
    EXPECT_EQ(Queued("gyro_heartbeat").size(), beats + 3) << "one a second, blocked or not";

    heartbeat->Cleanup();
    Seconds(3.0f);
    EXPECT_EQ(Queued("gyro_heartbeat").size(), beats + 3) << "stopped with its cleanup";
}

TEST_F(FraudGatesTest, TheBlockVetoesEveryAdTypeUntilMotionLiftsIt) {
    Start();
    EXPECT_EQ(Allowed(), std::vector<bool>(4, true));
    Engine::Object::DestroyImmediate(handler->GetGameObject());
    // Start destroys whatever `handler` points to, so the pointer must be cleared once its object
    // is gone.
    handler = nullptr;
    StartHeld();
    EXPECT_EQ(Allowed(), std::vector<bool>(4, false));
    Move();
    EXPECT_EQ(Allowed(), std::vector<bool>(4, true));

    // The veto follows the stored block itself, not the detector's state.
    Engine::PlayerPrefs::SetInt("isClBlock", 1);
    // No frame runs between the write and this question, so the checker has to read the stored
    // value when it is asked.
    EXPECT_EQ(Allowed(), std::vector<bool>(4, false));
    handler->Cleanup();
    EXPECT_EQ(Allowed(), std::vector<bool>(4, true)) << "the cleanup takes its veto away";
    EXPECT_FALSE(handler->AdsManager()->IsSubscribed());
}

// A detector destroyed without its cleanup leaves its veto behind: it must not call into the
// freed gate, and with no gate left it vetoes nothing.
TEST_F(FraudGatesTest, AVetoLeftByADestroyedDetectorAllowsAds) {
    StartHeld();
    EXPECT_EQ(Allowed(), std::vector<bool>(4, false));
    Engine::Object::DestroyImmediate(handler->GetGameObject());
    handler = nullptr;
    Frame();
    EXPECT_EQ(Allowed(), std::vector<bool>(4, true));
}

TEST_F(FraudGatesTest, AnAdServiceThatWasNotReadyIsNeverVetoed) {
    // The fixture has already initialized the ad service, so the flag must be taken back before
    // StartHeld creates the detector.
    ads->IsInitialized = false; // not yet ready when the detector starts
    StartHeld();
    EXPECT_EQ(handler->AdsManager()->GetAdService(), nullptr);
    EXPECT_EQ(Allowed(), std::vector<bool>(4, true));
    // The whole list is compared, so a "show banner" or "hide banner" call would fail here too.
    EXPECT_EQ(calls, std::vector<std::string>{"pause audio"}) << "audio ads are paused all the same";
}

TEST_F(FraudGatesTest, AllowCheckersAreRemovedByTheCopyThatWasAdded) {
    AdNetworksManager manager;
    bool first = false, second = true;
    AdNetworksManager::AllowChecker a([&] { return first; });
    manager.AddAdsAllowChecker(a);
    manager.AddAdsAllowChecker([&] { return second; });
    manager.AddAdsAllowChecker(AdNetworksManager::AllowChecker{}); // an empty one is skipped
    EXPECT_FALSE(manager.IsAdsAllowed(AdType::Banner));
    // A checker built separately counts as a different one, so a caller has to keep the object it
    // added in order to remove it later.
    manager.RemoveAdsAllowChecker(AdNetworksManager::AllowChecker([] { return true; }));
    EXPECT_FALSE(manager.IsAdsAllowed(AdType::Banner)) << "another checker removes nothing";
    manager.RemoveAdsAllowChecker(a);
    EXPECT_TRUE(manager.IsAdsAllowed(AdType::Banner));
    // Turning the second checker's answer shows that it outlived the removal of `a` and is asked
    // each time.
    second = false;
    EXPECT_FALSE(manager.IsAdsAllowed(AdType::Audio));
}

// The countdown runs on real time: the buttons show after three one-second steps, also while
// the game's time stands still.
TEST_F(FraudGatesTest, TheButtonsShowAfterThreeSecondsOfRealTime) {
    Engine::Time::SetTimeScale(0.0f);
    StartWithCheckOpen();
    ASSERT_TRUE(PanelOpen());
    std::vector<std::string> texts;
    // The bound is 3.5 / 0.0625 = 56 frames, a little more than the countdown needs, so a panel
    // that never shows its buttons cannot hang the test.
    for (int i = 0; i < static_cast<int>(3.5f / kDt); ++i) {
        const std::string text = Panel()->_countdownText->GetText();
        // Stored only when it changes, and before the buttons are looked at, so the empty text
        // that comes with them still enters the list.
        if (texts.empty() || texts.back() != text) texts.push_back(text);
        if (ButtonsShown()) break;
        Frame();
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1", ""}));
    EXPECT_TRUE(ButtonsShown());
    // Accepts 3.125 s give or take 0.125 s, that is 3.0 to 3.25 s, which leaves room for whole
    // frames around the countdown.
    EXPECT_NEAR(Engine::Time::RealtimeSinceStartup(), 3.0f + 2 * kDt, 2 * kDt);
}

TEST_F(FraudGatesTest, TheCorrectButtonKeepsAwayFromTheLatestPresses) {
    Start();
    // A clicker on one spot: its three latest presses there.
    for (int i = 0; i < 3; ++i)
        Tap(540, 900);
    // The margins are a twentieth of the screen on each axis: 54 and 96 on a screen of 1080 by
    // 1920, where a button at y = 950 would be too near to the taps at 900.
    const float minX = 0.05f * static_cast<float>(Engine::Screen::Width());
    const float minY = 0.05f * static_cast<float>(Engine::Screen::Height());
    // The check has not been opened in this test, so the search includes inactive objects.
    auto* spawner = Panel()->GetGameObject()->GetComponentInChildren<FraudDetectorButtonSpawner>(true);
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(handler->Inputs().size(), 3u);
    for (int attempt = 0; attempt < 30; ++attempt) {
        // Reset so that the limit below applies to this one placement and not to the sum of all
        // attempts.
        spawner->_count = 0;
        spawner->Place();
        ASSERT_LE(spawner->_count, FraudDetectorButtonSpawner::MAX_TESTED_PLACEMENTS);
        const auto at = Engine::UI::RectTransformUtility::WorldToScreenPoint(
            nullptr, spawner->_transformButton->GetTransform()->GetPosition());
        EXPECT_GE(std::fabs(at.x - 540), minX) << attempt;
        EXPECT_GE(std::fabs(at.y - 900), minY) << attempt;
        const auto wrong = Engine::UI::RectTransformUtility::WorldToScreenPoint(
            nullptr, Panel()->_wrongButton->GetTransform()->GetPosition());
        EXPECT_GE(std::fabs(at.y - wrong.y), minY) << "away from the wrong button";
    }
}

TEST_F(FraudGatesTest, WrongAnswerEventsStopAtThePerCaseLimit) {
    // A limit of -1 reports every wrong answer. Otherwise only counts below the limit are sent:
    // with 3 the answers 1 and 2 go out and the third does not, and 0 sends nothing.
    struct Case {
        int limit;
        std::vector<int> reported; // misclick counts sent
    };
    const Case cases[] = {{-1, {1, 2, 3}}, {3, {1, 2}}, {0, {}}};
    for (const auto& c : cases) {
        int count = 0;
        std::string id;
        std::vector<std::string> lines;
        // The id and the count live in the test and are reached through callbacks, so raising
        // `count` is all it takes to simulate another wrong answer.
        FraudDetectorAnalytics analytics([&] { return id; }, [&](const std::string& v) { id = v; },
                                         [&] { return count; }, c.limit,
                                         [&](const std::string& l) { lines.push_back(l); });
        analytics.LogAutomationCheckTriggeredEvent();
        // 32 hex digits and four hyphens make 36 characters; the version digit follows 8 + 1 + 4 +
        // 1 characters, hence index 14.
        ASSERT_EQ(id.size(), 36u);
        EXPECT_EQ(id[14], '4') << "a version-4 id";
        std::vector<int> reported;
        for (int i = 0; i < 3; ++i) {
            ++count;
            // A sent event is recognised by the log growing during the call.
            const size_t before = lines.size();
            analytics.LogFalseInputEvent();
            if (lines.size() > before) reported.push_back(count);
        }
        EXPECT_EQ(reported, c.reported) << c.limit;
        EXPECT_EQ(lines.front(), "FraudDetectorAnalytics: Generated NEW fraud_case_id: " + id);
    }
}

} // namespace
