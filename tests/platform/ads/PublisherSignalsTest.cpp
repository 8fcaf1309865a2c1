// Publisher signals: the figures each ad type keeps in the store, what is pushed to the bidding
// SDK after a paid impression, the restore from the SDK at start and the bound on the SDK wait.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Externals/MediationSdk.h"
#include "Externals/PublisherSignalsSdk.h"
#include "ads/PublisherSignals.h"
#include "api/UserService.h"
#include "api/consent/ConsentStatics.h"
#include "api/consent/UserCentricsController.h"
#include "platform/ads/AdsTesting.h"

namespace {

using Externals::MediationSdk;
using Externals::PublisherSignalMap;
using Externals::PublisherSignalsSdk;
using TessorinSDK::Inmobi;
using TessorinSDK::InmobiHandler;

// Ad info for any raised event. Clicks and loads pass 0, so that only a paid impression carries
// revenue.
Externals::MediationAdInfoPtr Paid(double revenue) {
    auto info = std::make_shared<Externals::MediationAdInfo>();
    info->AdUnitIdentifier = "unit";
    info->Revenue = revenue;
    return info;
}

// The last push as "key=value" texts, doubles to 6 places.
std::vector<std::string> LastPush() {
    const auto puts = PublisherSignalsSdk::Puts();
    // An empty list means that nothing has been pushed yet.
    if (puts.empty()) return {};
    std::vector<std::string> out;
    // Keeps the order of the pushed map, on which the tests rely when they read front() and
    // back().
    for (const auto& [key, value] : puts.back()) {
        // Counts and rates have different types in the push, and the text keeps them apart: a
        // depth sent as a double would read 1.000000 instead of 1 and fail the comparison.
        if (const auto* number = std::get_if<int32_t>(&value)) {
            out.push_back(key + "=" + std::to_string(*number));
        } else {
            char text[64];
            std::snprintf(text, sizeof text, "%.6f", std::get<double>(value));
            out.push_back(key + "=" + text);
        }
    }
    return out;
}

// Raises the mediation SDK's events by hand and reads what reaches the bidding SDK and the player
// prefs. Both SDKs keep static state, so they are reset around each test.
class PublisherSignalsTest : public AdsTesting::AdsTest {
protected:
    PublisherSignalsTest() {
        MediationSdk::Reset();
        PublisherSignalsSdk::Reset();
        config = Engine::ScriptableObject::CreateInstance<Inmobi>();
    }
    ~PublisherSignalsTest() override {
        MediationSdk::Reset();
        PublisherSignalsSdk::Reset();
    }
    // One run of the app: a new handler, started until its signals exist.
    InmobiHandler* Run() {
        // Destroying the old handler while leaving the stored prefs alone is what makes a second
        // call act as a restart of the app.
        if (handler) Engine::Object::DestroyImmediate(handler->GetGameObject());
        handler = Engine::GameObject::Create("InmobiHandler")->AddComponent<InmobiHandler>();
        config->handler = handler;
        handler->UpdateFromRemoteConfig("", config.get());
        handler->Initialize();
        // The signals may appear some frames after Initialize. An event raised before they exist
        // would not be counted, so up to five frames are allowed for them.
        for (int i = 0; i < 5 && handler->signals.empty(); ++i)
            Step();
        return handler;
    }
    // Raises the SDK's paid event directly, with no ad loaded or shown first.
    static void PayInterstitial(double revenue) {
        MediationSdk::Interstitial().OnAdRevenuePaidEvent.Raise("OnAdRevenuePaidEvent", "unit",
                                                                Paid(revenue));
    }
    static void PayRewarded(double revenue) {
        MediationSdk::Rewarded().OnAdRevenuePaidEvent.Raise("OnAdRevenuePaidEvent", "unit", Paid(revenue));
    }

    std::shared_ptr<Inmobi> config;
    // Owned by its game object. Tests that destroy it themselves set this to null.
    InmobiHandler* handler = nullptr;
};

// Stored figures are found again by these exact keys, so a changed spelling would leave the saved
// counters behind.
TEST_F(PublisherSignalsTest, KeysSuffixesAndTheRingAreTheirContract) {
    using TessorinSDK::BasePublisherSignal;
    using TessorinSDK::PublisherSignalType;
    EXPECT_EQ(BasePublisherSignal::Key("ImpressionDepth", PublisherSignalType::Banner),
              "counter__ImpressionDepth_signalBanner");
    EXPECT_EQ(BasePublisherSignal::Key("AverageClearingPrice", PublisherSignalType::Rewarded),
              "counter__AverageClearingPrice_signalRewarded");
    EXPECT_EQ(TessorinSDK::PublisherSignalUtils::GetSuffix(PublisherSignalType::Interstitial), "int");
    EXPECT_EQ(TessorinSDK::PublisherSignalUtils::GetSuffix(PublisherSignalType::None), "");
    TessorinSDK::FixedSizeQueue ring(3);
    // An empty ring averages to 0 instead of dividing by its count.
    EXPECT_EQ(ring.Average(), 0.0);
    // The fourth value lands in the first slot, which leaves 4, 2 and 3 with an average of 9 / 3 =
    // 3. The text below lists the slots as they lie, not by age.
    for (double v : {1.0, 2.0, 3.0, 4.0})
        ring.Add(v);
    EXPECT_DOUBLE_EQ(ring.Average(), 3.0) << "the oldest is overwritten";
    EXPECT_EQ(ring.ToString(), "[4.00000000, 2.00000000, 3.00000000]");
}

TEST_F(PublisherSignalsTest, TheFirstPaidInterstitialPushesItsDepthsAndRevenue) {
    Run();
    PayInterstitial(0.01);
    EXPECT_EQ(LastPush(), (std::vector<std::string>{"i_dep_int=1", "s_dep_int=1", "abp_5_int=0.010000"}))
        << "no rate before a click";
    // The depth is already in the store right after the payment, with no shutdown needed.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("counter__ImpressionDepth_signalInterstitial"), 1);
    // The impression still counts, so both depths rise to 2, but the average stays 0.01; taking
    // the 0 in would give 0.005.
    PayInterstitial(0.0);
    EXPECT_EQ(LastPush(), (std::vector<std::string>{"i_dep_int=2", "s_dep_int=2", "abp_5_int=0.010000"}))
        << "a revenue of 0 is not averaged";
}

// Three clicks on two impressions would be 150 percent, so the pushed rate is capped at 100 while
// the stored click count keeps the true 3.
TEST_F(PublisherSignalsTest, ThreeClicksOnTwoImpressionsArePushedAsOneHundred) {
    Run();
    PayRewarded(0.02);
    for (int i = 0; i < 3; ++i)
        MediationSdk::Rewarded().OnAdClickedEvent.Raise("OnAdClickedEvent", "unit", Paid(0));
    EXPECT_EQ(PublisherSignalsSdk::Puts().size(), 1u) << "a click is stored, not pushed";
    // The clicks travel with the next paid impression, which is also the second impression in the
    // rate.
    PayRewarded(0.02);
    EXPECT_EQ(LastPush().back(), "ctr_rew=100.000000");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("counter__Clicks_signalRewarded"), 3);
}

// For banners the session depth counts loads, not payments: two loads and one payment give a
// session depth of 2 and an impression depth of 1.
TEST_F(PublisherSignalsTest, BannerLoadsRaiseTheSessionDepthWithoutAPush) {
    Run();
    MediationSdk::Banner().OnAdLoadedEvent.Raise("OnAdLoadedEvent", "b", Paid(0));
    MediationSdk::Banner().OnAdLoadedEvent.Raise("OnAdLoadedEvent", "b", Paid(0));
    EXPECT_TRUE(PublisherSignalsSdk::Puts().empty());
    MediationSdk::Banner().OnAdRevenuePaidEvent.Raise("OnAdRevenuePaidEvent", "b", Paid(0.001));
    EXPECT_EQ(LastPush(), (std::vector<std::string>{"i_dep_ban=1", "s_dep_ban=2", "abp_5_ban=0.001000"}));
}

TEST_F(PublisherSignalsTest, AStoredAverageStartsTheQueue) {
    // Written before Run, because the stored average is read when the signals are created. The
    // queue then holds 0.002 and 0.004, which average 0.003; without the stored value the push
    // would say 0.004.
    Engine::PlayerPrefs::SetFloat("counter__AverageClearingPrice_signalInterstitial", 0.002f);
    Run();
    PayInterstitial(0.004);
    EXPECT_EQ(LastPush().back(), "abp_5_int=0.003000");
}

TEST_F(PublisherSignalsTest, ARestoredRateIsPushedUntilAClickGivesOne) {
    // Must be in place before Run, since the restore happens at start.
    PublisherSignalsSdk::SetStoredSignals(PublisherSignalMap{{"ctr_rew", 2.5}});
    Run();
    PayRewarded(0.01);
    EXPECT_EQ(LastPush().back(), "ctr_rew=2.500000");
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("counter__CTR_signalRewarded"), 2.5f) << "stored";
    MediationSdk::Rewarded().OnAdClickedEvent.Raise("OnAdClickedEvent", "unit", Paid(0));
    // Once there is a click of its own, the counted rate replaces the restored one: 1 click on 2
    // impressions is 50 percent, with nothing left of the 2.5.
    PayRewarded(0.01);
    EXPECT_EQ(LastPush().back(), "ctr_rew=50.000000") << "1 click on 2 impressions";
}

// The store survives a restart; the SDK's figures only fill counters the store left empty.
TEST_F(PublisherSignalsTest, StoredSignalsSurviveARestartAndWinOverTheSdks) {
    Run();
    for (int i = 0; i < 7; ++i)
        PayInterstitial(0.01);
    // Set between the two runs, so only the second handler can read it. The interstitial figures
    // compete with stored ones, while the banner has none of its own.
    PublisherSignalsSdk::SetStoredSignals(PublisherSignalMap{
        {"i_dep_int", int32_t{3}}, {"abp_5_int", 0.5}, {"i_dep_ban", int32_t{4}}, {"abp_5_ban", -1.0}});
    Run();
    ASSERT_EQ(handler->signals.size(), 3u);
    EXPECT_EQ(handler->interSignal->ImpressionDepth(), 7) << "the store wins";
    EXPECT_EQ(handler->interSignal->SessionDepth(), 0) << "session depth starts again";
    EXPECT_EQ(handler->bannerSignal->ImpressionDepth(), 4) << "an empty counter takes the SDK's";
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("counter__ImpressionDepth_signalBanner"), 4);
    // The single entry shows that the negative price is still taken into the queue, as 0, and not
    // dropped.
    EXPECT_EQ(handler->bannerSignal->BidValues(), std::deque<double>{0.0}) << "a negative price counts as 0";
    // Counting goes on from the stored 7, so the next payment pushes 8.
    PayInterstitial(0.01);
    EXPECT_EQ(LastPush().front(), "i_dep_int=8");
}

// The component's report holds the SDK root's start-up: an SDK that never starts must not hold it.
TEST_F(PublisherSignalsTest, AnAbsentSdkReportsAtTheBoundAndTheSignalsStartWhenItComes) {
    PublisherSignalsSdk::SetInitialized(false);
    config->sdkWaitLimitInSec = 2.0f;
    // Set up without Run, because the report counter has to be attached before Initialize.
    handler = Engine::GameObject::Create("InmobiHandler")->AddComponent<InmobiHandler>();
    handler->UpdateFromRemoteConfig("", config.get());
    int reports = 0;
    handler->OnInitializationComplete += [&reports](TessorinSDK::TNMetaComponent*, bool) { ++reports; };
    handler->Initialize();
    Step(static_cast<int>(1.9f / 0.05f));
    EXPECT_EQ(reports, 0);
    // Brings the total to about 2.6 s, past the 2 s bound. The report comes although no signals
    // exist.
    Step(static_cast<int>(0.7f / 0.05f));
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(handler->signals.empty());
    // The waiting goes on after the report: 1.1 s holds two checks half a second apart.
    const int queries = PublisherSignalsSdk::InitializedQueries();
    Step(static_cast<int>(1.1f / 0.05f));
    EXPECT_EQ(PublisherSignalsSdk::InitializedQueries(), queries + 2) << "asked again every 0.5 s";

    PublisherSignalsSdk::SetInitialized(true);
    // Slightly longer than the gap between two checks, so the next one falls inside it and finds
    // the SDK there.
    Step(static_cast<int>(0.6f / 0.05f));
    EXPECT_EQ(handler->signals.size(), 3u);
    EXPECT_EQ(reports, 1) << "reported once";
    // Shows that a late start still connects the signals to the ad events.
    PayInterstitial(0.01);
    EXPECT_EQ(PublisherSignalsSdk::Puts().size(), 1u);
}

// The vendor's consent is read again on every change and reaches the handler and each signal; a
// destroyed handler no longer listens.
TEST_F(PublisherSignalsTest, AConsentChangeReachesTheHandlerAndEverySignal) {
    using TessorinSDK::UserCentricsController;
    // The user service is assembled by hand, since this test needs a consent controller whose
    // change event it can raise and whose listeners it can count.
    auto users = Engine::ScriptableObject::CreateInstance<TessorinSDK::UserService>();
    users->_userCentricsController = std::make_unique<UserCentricsController>();
    UserCentricsController& consent = *users->UserCentrics();
    // A reference to static data shared by everything that reads consent, so assigning to it
    // changes what the handler sees at its next reading.
    auto& tcf = TessorinSDK::detail::GetConsentStatics().tcfData;
    struct Case {
        const char* name;
        std::optional<Externals::TcfData> data;
        bool expected;
    };
    // Only vendor 333 decides. Vendor 97 holds the opposite answer in the first case and a consent
    // in the third, so neither the first entry nor just any consent may be taken. An unset answer
    // and missing data both count as no.
    const std::vector<Case> cases = {
        {"vendor 333 consents", Externals::TcfData{{{97, "Other", false}, {333, "Bidder", true}}, "CP"},
         true},
        {"vendor 333 refuses", Externals::TcfData{{{333, "Bidder", false}}, "CP"}, false},
        {"vendor 333 unset", Externals::TcfData{{{333, "Bidder", std::nullopt}, {97, "Other", true}}, "CP"},
         false},
        {"consents again", Externals::TcfData{{{333, "Bidder", true}}, "CP"}, true},
        {"no TCF data", std::nullopt, false},
    };
    tcf.reset();
    Engine::GameObject* object = Engine::GameObject::Create("InmobiHandler");
    handler = object->AddComponent<InmobiHandler>();
    config->handler = handler;
    handler->UpdateFromRemoteConfig("", config.get());
    handler->_userService = users;
    handler->Initialize();
    for (int i = 0; i < 5 && handler->signals.empty(); ++i)
        Step();
    ASSERT_EQ(handler->signals.size(), 3u);
    EXPECT_FALSE(handler->HasConsent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The data is replaced before the event is raised, because the handler reads it while
        // handling the change.
        tcf = c.data;
        consent.OnChanged.Invoke();
        EXPECT_EQ(handler->HasConsent, c.expected);
        for (auto* signal : handler->signals)
            EXPECT_EQ(signal->hasConsent, c.expected);
    }
    // After five changes there is still one listener, so handling a change does not subscribe
    // again.
    EXPECT_EQ(consent.OnChanged.Count(), 1u);
    Engine::Object::DestroyImmediate(object);
    handler = nullptr;
    EXPECT_EQ(consent.OnChanged.Count(), 0u);
    tcf = Externals::TcfData{{{333, "Bidder", true}}, "CP"};
    // Raised with the handler gone and its listener removed, so nothing may reach the destroyed
    // object.
    consent.OnChanged.Invoke();
    // The consent data was just set again and is static, so it is cleared for the tests that
    // follow.
    UserCentricsController::ResetStatics();
}

// The counts of 1 come first, since a later 0 would prove nothing had the handler not been
// listening at all. The closing payment confirms that no push follows.
TEST_F(PublisherSignalsTest, ADestroyedHandlerLeavesTheMediationEvents) {
    Run();
    EXPECT_EQ(MediationSdk::Banner().OnAdLoadedEvent.Count(), 1u);
    EXPECT_EQ(MediationSdk::Interstitial().OnAdClickedEvent.Count(), 1u);
    Engine::Object::DestroyImmediate(handler->GetGameObject());
    handler = nullptr;
    EXPECT_EQ(MediationSdk::Banner().OnAdLoadedEvent.Count(), 0u);
    EXPECT_EQ(MediationSdk::Banner().OnAdRevenuePaidEvent.Count(), 0u);
    EXPECT_EQ(MediationSdk::Interstitial().OnAdClickedEvent.Count(), 0u);
    EXPECT_EQ(MediationSdk::Rewarded().OnAdRevenuePaidEvent.Count(), 0u);
    PayInterstitial(0.01);
    EXPECT_TRUE(PublisherSignalsSdk::Puts().empty());
}

} // namespace
