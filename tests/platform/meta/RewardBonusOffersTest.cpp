// The reward bonus's offers against the sandbox's offer book: the rules that turn an
// interstitial chance into an offer, the status queries and the popups they open on the panel
// channel, one callback on every path (a failing query included), the start with its inactivity
// routine on a simulated clock, the notifications that invite the player back and the stored
// "LastSessionTime".

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Engine/PlayerPrefs.h"
#include "Externals/DeviceNotifications.h"
#include "Sandbox/OfferBook.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "api/APIService.h"
#include "core/analytics/Analytics.h"
#include "core/push/PushController.h"
#include "core/ui/UIGameEvent.h"
#include "meta/RewardBonus.h"
#include "meta/RewardBonusPanelData.h"
#include "meta/numbers/NumberCulture.h"
#include "platform/PlatformTesting.h"
#include "tessorin/gameapi/game-offer.pb.h"

namespace {

namespace offers = tessorin::gameapi::offers;
using namespace TessorinSDK;
using namespace std::chrono_literals;
using Outcomes = std::vector<std::string>;

// The two requests that a query for an offer can lead to. Most failing rows below put their fault
// on both, so that a failed read cannot be made good by a successful create.
constexpr const char* kUserOffers = "//android/offers/v2/get-user-offers";
constexpr const char* kCreate = "//android/offers/v2/create-user-offer";

// Ads as the test says: whether the rules allow them, where an interstitial may show, whether a
// rewarded video can, and whether it is watched to the reward.
class ScriptedAds : public AdNetworksManager {
public:
    // Kept apart from `rewarded` and `interstitials` because different code asks for it: the
    // inactivity routine waits on it, while the rules for interstitial chances are driven by the
    // other two.
    bool allowed = true;
    bool rewarded = true;
    std::set<InterNames> interstitials{InterNames::MIDGAME, InterNames::STANDARD};
    bool watched = true;
    bool IsAdsAllowed(AdType) override { return allowed; }
    bool IsCanShowInterstitial(InterNames inter) override { return interstitials.count(inter) > 0; }
    bool IsCanShowRewarded() override { return rewarded; }
    void ShowRewardedVideo(std::function<void(bool)> callback, const std::string&, bool, bool) override {
        if (callback) callback(watched);
    }
};

// The panel channel's open requests, as the popups would hear them.
class PanelProbe : public GameEventListener {
public:
    // Holds the panel data in the order the requests were raised; tests address it by index and
    // clear it between rows.
    std::vector<std::shared_ptr<UIPanelData>> opened;
    void OnEventRaised(std::shared_ptr<GameEventData> data, std::function<void()> OnComplete) override {
        // Gives null for event data of another kind, which is then ignored. The completion
        // callback is still run for it, so whoever raised the event is not left waiting.
        auto ui = std::dynamic_pointer_cast<UIEventData>(data);
        if (ui && ui->EventType == UIEventType::ShowPanel) opened.push_back(ui->AdditionalData);
        if (OnComplete) OnComplete();
    }
};

// Both analytics paths, with the force flag.
class RecordingAnalytics : public AnalyticsBase {
public:
    // One text line per event, such as "offer_user_eligible_for_inactivity
    // minutes_inactive=240.5". A forced event gets " forced" at its end, so comparing with a line
    // that lacks it also proves that the event was not forced.
    std::vector<std::string> hosted;
    std::vector<std::pair<std::string, double>> platform;
    void LogEvent(const std::string& name, const HostedEventData& data, bool isForce) override {
        std::string line = name;
        // Data in another form than the string map leaves just the event's name on the line. The
        // map iterates in key order, which keeps the text the same from run to run.
        if (auto* pairs = std::get_if<std::map<std::string, std::string>>(&data))
            for (const auto& [key, value] : *pairs)
                line += " " + key + "=" + value;
        hosted.push_back(line + (isForce ? " forced" : ""));
    }
    void LogEvent(const std::string& name, const PlatformEventData& data, bool isForce) override {
        // One entry per numeric parameter, named "event key"; values that are not doubles are left
        // out.
        for (const auto& [key, value] : data)
            if (auto* number = std::get_if<double>(&value))
                platform.emplace_back(name + " " + key + (isForce ? " forced" : ""), *number);
    }
};

// Holds an inactivity offer as a completed query would leave it.
class ProbeHandler : public RewardBonusHandler {
public:
    // Lets the notification test set the state directly, with no platform start and no query.
    void HoldInactivityOffer(bool held) { _hasInactivityOffer = held; }
};

// No test here adds an offer to a player by hand, so the 40 coins and "rv_bonus" that the popups
// are checked for come from these definitions.
Sandbox::OfferDefinition Definition(int id, offers::OfferType type) {
    Sandbox::OfferDefinition definition;
    definition.id = id;
    definition.type = type;
    definition.coinsToEarn = 40;
    definition.placementId = "rv_bonus";
    return definition;
}

class RewardBonusOffersTest : public PlatformTesting::ClientTest<> {
protected:
    RewardBonusOffersTest() {
        server.Offers().SetDefinitions(
            {Definition(11, offers::REWARDED_VIDEO), Definition(13, offers::INACTIVITY_REWARDED_VIDEO)});
        ads = Engine::ScriptableObject::CreateInstance<AdService>();
        manager = std::make_shared<ScriptedAds>();
        ads->_adNetworksManager = manager;
        panels = Engine::ScriptableObject::CreateInstance<UIGameEvent>();
        auto* object = Engine::GameObject::Create("Panels");
        // The probe is added while its object is inactive, so that `eventItems` is already filled
        // when activation brings the listener to life.
        object->SetActive(false);
        probe = object->AddComponent<PanelProbe>();
        probe->eventItems = {panels};
        object->SetActive(true);
        analytics = Engine::ScriptableObject::CreateInstance<RecordingAnalytics>();
        bonus = Engine::ScriptableObject::CreateInstance<RewardBonus>();
        // Comes last because MakeHandler hands out the panel channel, ads, analytics and facade
        // created above.
        handler = MakeHandler();
    }
    ~RewardBonusOffersTest() override {
        // The current culture is shared by the whole process. Restoring it in the destructor also
        // covers a test that left early through a failed ASSERT, so a German comma cannot leak
        // into the next test.
        VereRider::NumberCulture::SetCurrent(VereRider::NumberCulture::Invariant());
    }

    // The handler as the loader makes it from its template, not yet initialized.
    ProbeHandler* MakeHandler() {
        auto* made = Engine::GameObject::Create("RewardBonusHandler")->AddComponent<ProbeHandler>();
        // Repoints the facade at the new handler, so calls through `bonus` reach the latest one.
        // Earlier handlers are not destroyed, and the fixture's `handler` member still names the
        // first; tests that make another keep the returned pointer.
        bonus->handler = made;
        made->UpdateFromRemoteConfig("", bonus.get());
        made->_UIEvent = panels;
        made->_adService = ads;
        made->_analytics = analytics;
        made->_apiService = api;
        return made;
    }

    // Callbacks that note their name in `outcomes`.
    std::function<void()> Note(const char* name) {
        // Captures the pointer and not a copy of the text, so `name` must outlive the callback;
        // the callers pass string literals. `outcomes` is reached through the fixture, which lets
        // a popup's callback run long after the test line that made it.
        return [this, name] { outcomes.push_back(name); };
    }
    std::function<void(bool)> NoteResult(const char* name) {
        return [this, name](bool ok) { outcomes.push_back(std::string(name) + (ok ? " true" : " false")); };
    }

    // Null stands for both "no such request" and "a panel with other data", so one check against
    // nullptr covers both.
    template <class Data> std::shared_ptr<Data> Opened(size_t index) {
        return index < probe->opened.size() ? std::dynamic_pointer_cast<Data>(probe->opened[index]) : nullptr;
    }

    // Frames without waiting for transfers in flight: a stalled request would hold each frame.
    void FramesWithoutSettling(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Transfers are polled by hand and given a millisecond of real time, so answers that
            // do arrive are still handled while the stalled one stays open.
            TessorinApi::HttpTransport::Current().Poll();
            std::this_thread::sleep_for(1ms);
            app->Step(kFrame);
        }
    }

    size_t LogCount(const std::string& line) const {
        // Counts messages that contain the text, at Info level and since the last `logs.Clear()`.
        // Tests that count within a phase clear the logs first.
        size_t count = 0;
        for (const auto& message : logs.Messages(Engine::LogLevel::Info))
            if (message.find(line) != std::string::npos) ++count;
        return count;
    }

    static Engine::Clock::TimePoint Local() { return Engine::Clock::Current().Now(); }

    std::shared_ptr<AdService> ads;
    std::shared_ptr<ScriptedAds> manager;
    std::shared_ptr<UIGameEvent> panels;
    PanelProbe* probe = nullptr;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::shared_ptr<RewardBonus> bonus;
    ProbeHandler* handler = nullptr;
    Outcomes outcomes;
};

// ---- The rules ----

// A chance becomes the offer only when its rule holds; a false answer brings no callback, a true
// one exactly one (here the fail path: the API service has no offers yet) and a reset counter.
TEST_F(RewardBonusOffersTest, TheRulesDecideWhichInterstitialChancesBecomeTheOffer) {
    // The platform is not started here, so an accepted chance fails inside the call and its "fail"
    // can be checked without stepping a frame.
    struct Row {
        const char* name;
        bool endGame;
        bool enabled;
        bool interstitial; // the ad manager would show one now (mid: MIDGAME; end: STANDARD)
        bool rewarded;     // mid: a rewarded video can show; end: one is ready
        int counter;
        int nth;
        bool shown;
    };
    // The chance being asked about counts itself: the rule holds once counter + 1 reaches nth.
    // With nth 3, a counter of 2 makes this the third chance and passes, while 1 makes it the
    // second and does not. Rows with 9 are far past the threshold, so their refusal must come from
    // the switch, the interstitial or the rewarded video.
    const Row rows[] = {
        {"mid: the second chance", false, true, true, true, 1, 2, true},
        {"mid: the first chance", false, true, true, true, 0, 2, false},
        {"mid: every chance with 1", false, true, true, true, 0, 1, true},
        {"mid: the third with 3", false, true, true, true, 2, 3, true},
        {"mid: the second with 3", false, true, true, true, 1, 3, false},
        {"mid: no interstitial now, whatever the counter", false, true, false, true, 9, 2, false},
        {"mid: no rewarded video now", false, true, true, false, 9, 2, false},
        {"mid: switched off", false, false, true, true, 9, 2, false},
        {"end: the second chance", true, true, true, true, 1, 2, true},
        {"end: the first chance", true, true, true, true, 0, 2, false},
        {"end: every chance with 1", true, true, true, true, 0, 1, true},
        {"end: the interstitial is its caller's test", true, true, false, true, 1, 2, true},
        {"end: no rewarded video ready", true, true, true, false, 9, 2, false},
        {"end: switched off", true, false, true, true, 9, 2, false},
    };
    for (const Row& row : rows) {
        outcomes.clear();
        // A new handler for each row starts both counters at zero, so raising one by `row.counter`
        // gives exactly that value.
        ProbeHandler* live = MakeHandler();
        // Both modes get the same switch and the same nth; what separates a mid-game row from an
        // end-game row is the counter raised and the method called.
        bonus->midGameBonusEnabled = bonus->endGameBonusEnabled = row.enabled;
        bonus->midGameReplaceNthInter = bonus->endGameReplaceNthInter = row.nth;
        manager->rewarded = row.rewarded;
        manager->interstitials.clear();
        if (row.interstitial) manager->interstitials = {InterNames::MIDGAME, InterNames::STANDARD};
        if (row.endGame)
            bonus->IncreaseEndGameIntersCounter(row.counter);
        else
            bonus->IncreaseMidGameIntersCounter(row.counter);
        const bool shown = row.endGame ? bonus->TryShowEndGameRewardOffer(Note("success"), Note("fail"))
                                       : bonus->TryShowMidGameBonusOffer(Note("success"), Note("fail"));
        EXPECT_EQ(shown, row.shown) << row.name;
        EXPECT_EQ(outcomes, shown ? Outcomes{"fail"} : Outcomes{}) << row.name;
        // A refused chance leaves the counter as it was: asking does not count as an interstitial,
        // and the caller has to raise it separately.
        EXPECT_EQ(row.endGame ? live->EndGameIntersCounter() : live->MidGameIntersCounter(),
                  shown ? 0 : row.counter)
            << row.name;
    }
    EXPECT_TRUE(probe->opened.empty());

    // The mid-game rule asks about the placement it was told to.
    bonus->midGameBonusEnabled = true;
    // With nth 1 the counter can no longer refuse, so the two answers below differ through the
    // placement alone: MIDGAME is not available, EARLY is.
    bonus->midGameReplaceNthInter = 1;
    manager->rewarded = true;
    manager->interstitials = {InterNames::EARLY};
    EXPECT_FALSE(bonus->TryShowMidGameBonusOffer(Note("success"), Note("fail")));
    bonus->SetMidGameBonusRequiredInter(InterNames::EARLY);
    EXPECT_TRUE(bonus->TryShowMidGameBonusOffer(Note("success"), Note("fail")));
}

// ---- Queries and popups ----

TEST_F(RewardBonusOffersTest, AnOfferOpensItsPopupAndTheCallbacksWaitForThePopup) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    bonus->midGamePopupCloseDelay = 2.5f;
    // Switch and nth keep their defaults in this test, so those defaults must accept a chance once
    // one interstitial has been counted.
    bonus->IncreaseMidGameIntersCounter(1);
    ASSERT_TRUE(bonus->TryShowMidGameBonusOffer(Note("mid success"), Note("mid fail")));
    ASSERT_TRUE(StepUntil([&] { return probe->opened.size() == 1; }));
    auto mid = Opened<UIPopupMidEndSessionsBonusPanelData>(0);
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->panelName, "PanelPopupMidEndSessionsBonus");
    EXPECT_TRUE(mid->isMidSession);
    EXPECT_EQ(mid->title, "Nice Play!");
    EXPECT_EQ(mid->body, "You earned a bonus");
    EXPECT_EQ(mid->coinCounter, "+{0} <sprite=3>");
    // Set on the facade after the handler was made, so the popup has to take the delay from the
    // facade's current value.
    EXPECT_EQ(mid->closeDelay, 2.5f);
    EXPECT_EQ(mid->coinAmount->Value(), 40.0f);
    EXPECT_EQ(mid->PlacementId, "rv_bonus");
    EXPECT_TRUE(
        logs.Contains("[RewardBonus] CheckMidSessionsBonus - midSessionBonusResponse.ShouldShow: True"));

    // Goes straight to the query without the end-game rule, so no counter has to be raised first.
    bonus->CheckEndSessionsOffer(Note("end success"), Note("end fail"));
    ASSERT_TRUE(StepUntil([&] { return probe->opened.size() == 2; }));
    auto end = Opened<UIPopupMidEndSessionsBonusPanelData>(1);
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->isMidSession);
    EXPECT_EQ(end->title, "Nice Play!") << "the end-game popup uses the mid-game texts";
    EXPECT_EQ(end->coinAmount->Value(), 40.0f);

    bonus->CheckInactivityOffer(NoteResult("inactivity"));
    ASSERT_TRUE(StepUntil([&] { return probe->opened.size() == 3; }));
    auto inactivity = Opened<UIPopupInactivityBonusPanelData>(2);
    ASSERT_NE(inactivity, nullptr);
    EXPECT_EQ(inactivity->panelName, "PanelPopupInactivityBonus");
    EXPECT_EQ(inactivity->title, "Welcome Back!");
    EXPECT_EQ(inactivity->body, "You Unlocked a Bonus");
    EXPECT_EQ(inactivity->coinCounter, "+{0} <sprite=3>");
    EXPECT_EQ(inactivity->coinAmount->Value(), 40.0f);
    EXPECT_EQ(inactivity->PlacementId, "rv_bonus");
    // The inactivity callback reports that the query is finished and so runs as soon as its popup
    // is requested. The other two queries pass their callbacks on inside the panel data, and
    // nothing has called those yet.
    EXPECT_EQ(outcomes, Outcomes{"inactivity true"}) << "the popups' callbacks wait for them";

    // The popups hold the request's callbacks.
    mid->OnCancelCallback();
    end->OnSuccessCallback();
    EXPECT_EQ(outcomes, (Outcomes{"inactivity true", "mid fail", "end success"}));

    // With a bonus popup showing, an inactivity query neither opens one nor completes.
    handler->IsPopupOpened = true;
    bonus->CheckInactivityOffer(NoteResult("second inactivity"));
    // Nothing is expected to happen, so there is no condition to wait for; a second of frames
    // gives a wrong popup or callback time to show up.
    StepSeconds(1.0f);
    EXPECT_EQ(probe->opened.size(), 3u);
    EXPECT_EQ(outcomes.size(), 3u);
    // The mid-game and end-game queries open theirs whether or not one shows.
    bonus->CheckMidSessionsOffer(Note("mid success"), Note("mid fail"));
    ASSERT_TRUE(StepUntil([&] { return probe->opened.size() == 4; }));
}

// `arrange` runs after the fixture's constructor and before the client starts, so it can replace
// the definitions set there.
struct FailingRow {
    const char* name;
    std::function<void(Sandbox::SandboxServer&)> arrange;
    // The sandbox never answers: the bound decides, and frames must not wait for the transfer.
    bool stalls = false;
};

// googletest finds this by argument-dependent lookup and prints the row's name in its messages;
// without it the struct would appear as raw bytes.
void PrintTo(const FailingRow& row, std::ostream* os) {
    *os << row.name;
}

class RewardBonusFailingQueryTest : public RewardBonusOffersTest,
                                    public ::testing::WithParamInterface<FailingRow> {};

// Every query ends in exactly one callback, its fail path, and opens nothing, whatever the
// platform did; a late answer brings no second callback.
TEST_P(RewardBonusFailingQueryTest, EndsInOneFailCallbackAndOpensNoPopup) {
    const FailingRow& row = GetParam();
    row.arrange(server);
    // The two values separate the ways a query can end. With 0.5 s the wait itself must end the
    // stalled queries; 30 s is long enough that in the other rows the platform's answer has to do
    // it.
    bonus->statusWaitSeconds = row.stalls ? 0.5f : 30.0f;
    ASSERT_TRUE(StartUpAndWaitForStatus());
    // All three queries are started before a frame runs, so they are open together and none may
    // take another's answer or callback.
    bonus->CheckMidSessionsOffer(Note("mid success"), Note("mid fail"));
    bonus->CheckEndSessionsOffer(Note("end success"), Note("end fail"));
    bonus->CheckInactivityOffer(NoteResult("inactivity"));
    if (row.stalls) {
        // The 0.5 s bound has to fall after frame 20 and by frame 80, so kFrame must be below
        // 0.025 s and no less than 0.00625 s. The 80 sleeps add up to about 0.08 s of real time,
        // so it is the stepped time that reaches the bound. Changing kFrame or the bound means
        // choosing these counts again.
        FramesWithoutSettling(20);
        EXPECT_TRUE(outcomes.empty()) << "the bound is not reached yet";
        FramesWithoutSettling(60);
        EXPECT_TRUE(logs.Contains("[RewardBonus] No platform answer within the wait; going on without it"));
    } else {
        ASSERT_TRUE(StepUntil([&] { return outcomes.size() >= 3; }));
        // Goes on after the third callback, so that a fourth would be recorded and break the
        // comparison.
        StepSeconds(1.0f);
    }
    // The queries may finish in different orders, so the names are sorted and the expected list is
    // alphabetical.
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, (Outcomes{"end fail", "inactivity false", "mid fail"}));
    EXPECT_TRUE(probe->opened.empty());
}

// The row names become part of the test names, where googletest accepts letters, digits and
// underscores but no spaces; that is why they are written as one word. The last row needs no
// fault: it replaces the constructor's two definitions with an empty set, so there is nothing to
// make an offer from.
INSTANTIATE_TEST_SUITE_P(
    Paths, RewardBonusFailingQueryTest,
    ::testing::Values(
        FailingRow{"ErrorStatus",
                   [](Sandbox::SandboxServer& s) {
                       s.AddFault(kUserOffers, Sandbox::Fault::Status(500, 20));
                       s.AddFault(kCreate, Sandbox::Fault::Status(500, 20));
                   }},
        FailingRow{"BrokenBody",
                   [](Sandbox::SandboxServer& s) {
                       s.AddFault(kUserOffers, Sandbox::Fault::BrokenBody(20));
                       s.AddFault(kCreate, Sandbox::Fault::BrokenBody(20));
                   }},
        FailingRow{"NoAnswer",
                   [](Sandbox::SandboxServer& s) { s.AddFault(kUserOffers, Sandbox::Fault::Stall(20)); },
                   true},
        FailingRow{"ConfigurationOfAnotherType",
                   [](Sandbox::SandboxServer& s) {
                       // This and the next two rows put the fault in the offer book instead of on
                       // the server's answer. The query therefore has to look at the offer it
                       // receives and refuse one of another type, without coins or already
                       // expired.
                       s.Offers().AddFault(kUserOffers, Sandbox::OfferFault::AnotherType, 20);
                       s.Offers().AddFault(kCreate, Sandbox::OfferFault::AnotherType, 20);
                   }},
        FailingRow{"ZeroCoins",
                   [](Sandbox::SandboxServer& s) {
                       s.Offers().AddFault(kUserOffers, Sandbox::OfferFault::ZeroCoins, 20);
                       s.Offers().AddFault(kCreate, Sandbox::OfferFault::ZeroCoins, 20);
                   }},
        FailingRow{"Expired",
                   [](Sandbox::SandboxServer& s) {
                       s.Offers().AddFault(kUserOffers, Sandbox::OfferFault::Expired, 20);
                       s.Offers().AddFault(kCreate, Sandbox::OfferFault::Expired, 20);
                   }},
        FailingRow{"NoOfferOfTheType", [](Sandbox::SandboxServer& s) { s.Offers().SetDefinitions({}); }}),
    [](const ::testing::TestParamInfo<FailingRow>& info) { return std::string(info.param.name); });

// The bound that keeps a silent platform from holding the game: its default and its stored name.
TEST_F(RewardBonusOffersTest, TheStatusWaitHasABoundByDefault) {
    EXPECT_EQ(bonus->statusWaitSeconds, 10.0f);
    // The key is matched as text, so renaming it in the configuration fails here even if the field
    // keeps its default.
    EXPECT_NE(bonus->GetDefaultConfigJson().find("\"statusWaitSeconds\":10"), std::string::npos)
        << bonus->GetDefaultConfigJson();
}

// ---- Start and the inactivity routine ----

// The first launch stores now, so no offer is asked for; the routine tests 8 times, 0.7 s of
// game time apart, and ends.
TEST_F(RewardBonusOffersTest, AFirstLaunchStoresNowAndTheRoutineTestsEightTimes) {
    handler->Initialize();
    EXPECT_TRUE(handler->IsInitialized());
    // The simulated clock starts at midnight on the first of January 2026; times expected
    // elsewhere in this file are counted from that moment.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("LastSessionTime"), "01/01/2026 00:00:00");
    EXPECT_TRUE(analytics->hosted.empty());
    // 60 frames of 0.1 s make 6 s. Tests 0 to 7 fall between 0 and 4.9 s and a ninth would come at
    // 5.6 s, so the run is long enough to catch a routine that fails to stop.
    for (int i = 0; i < 60; ++i)
        app->Step(0.1f);
    EXPECT_EQ(LogCount("[RewardBonus] Inactivity check "), 8u);
    EXPECT_TRUE(
        logs.Contains("[RewardBonus] Inactivity check 0 elapsed: False last session: 01/01/2026 00:00:00"));
    EXPECT_TRUE(probe->opened.empty());
    EXPECT_TRUE(logs.Contains("[PushController] Registered schedule callback"));
}

TEST_F(RewardBonusOffersTest, AfterMoreThanTheDelayTheStartReportsAndAsksForTheOffer) {
    struct Row {
        const char* name;
        std::chrono::seconds absent;
        VereRider::NumberCulture culture;
        const char* hosted; // the hosted event's line; empty: no event, no query
        double minutes;
    };
    // The limit is strict: an absence of exactly 240 minutes does not count. In the last row 1440
    // min 6 s is 1440.1 minutes; the hosted event writes it as text in the current culture, hence
    // "1440,1", while the platform event carries the plain number and is the same in every
    // culture.
    const Row rows[] = {
        {"exactly 240 minutes", 240min, VereRider::NumberCulture::English(), "", 0.0},
        {"240.5 minutes", 240min + 30s, VereRider::NumberCulture::English(),
         "offer_user_eligible_for_inactivity minutes_inactive=240.5", 240.5},
        {"a comma culture", 1440min + 6s, VereRider::NumberCulture::German(),
         "offer_user_eligible_for_inactivity minutes_inactive=1440,1", 1440.1},
    };
    ASSERT_TRUE(StartUpAndWaitForStatus());
    for (const Row& row : rows) {
        analytics->hosted.clear();
        analytics->platform.clear();
        probe->opened.clear();
        VereRider::NumberCulture::SetCurrent(row.culture);
        // The time must be stored before Initialize, which reads it. No frame runs in between, so
        // the absence at the start is exactly `row.absent`, which the 240-minute row depends on.
        RewardBonusHandler::SetLastSessionTime(Local() - row.absent);
        ProbeHandler* live = MakeHandler();
        live->Initialize();
        // Compares two answers: whether a popup opened within the limit, and whether the row
        // expects one. The row without an event uses up the whole wait and must end it with no
        // popup.
        ASSERT_TRUE(StepUntil([&] { return !probe->opened.empty(); }, 100) == (*row.hosted != 0)) << row.name;
        if (*row.hosted == 0) {
            EXPECT_TRUE(analytics->hosted.empty()) << row.name;
            EXPECT_FALSE(live->HasInactivityOffer()) << row.name;
            continue;
        }
        EXPECT_EQ(analytics->hosted, Outcomes{row.hosted}) << row.name;
        ASSERT_EQ(analytics->platform.size(), 1u) << row.name;
        EXPECT_EQ(analytics->platform[0].first, "offer_user_eligible_for_inactivity minutes_inactive")
            << row.name;
        // The minutes come from a floating-point calculation, so they are compared within a
        // tolerance and not for equality.
        EXPECT_NEAR(analytics->platform[0].second, row.minutes, 1e-6) << row.name;
        EXPECT_NE(Opened<UIPopupInactivityBonusPanelData>(0), nullptr) << row.name;
        EXPECT_TRUE(live->HasInactivityOffer()) << row.name;
        EXPECT_TRUE(logs.Contains("[RewardBonus] Reward bonus check finished True")) << row.name;
        EXPECT_TRUE(logs.Contains("[PushController] Rescheduling notifications")) << row.name;
    }
}

// The routine waits for the ads to be allowed, at most its 8 tests; a regained focus after the
// delay starts it again.
TEST_F(RewardBonusOffersTest, TheRoutineWaitsForAdsAndStartsAgainOnFocus) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    // 300 minutes is past the 240-minute delay, so the ads rule is the one thing left to hold the
    // query back.
    RewardBonusHandler::SetLastSessionTime(Local() - 300min);
    manager->allowed = false;
    handler->Initialize();
    StepSeconds(2.0f);
    EXPECT_TRUE(probe->opened.empty());
    EXPECT_EQ(LogCount("[RewardBonus] Inactivity check "), 3u) << "at 0, 0.7 and 1.4 s";
    manager->allowed = true;
    // The next test after 1.4 s is due at 2.1 s, just past the 2 s already stepped. That makes it
    // the fourth, and the query goes out there and not at the moment the ads become allowed.
    ASSERT_TRUE(StepUntil([&] { return !probe->opened.empty(); }, 60));
    EXPECT_EQ(LogCount("[RewardBonus] Inactivity check "), 4u) << "the query came at the next test";

    // With ads forbidden again, a routine still running would log its tests without ever querying.
    // A count of zero over 8 s therefore means that it has ended.
    manager->allowed = false;
    logs.Clear();
    StepSeconds(8.0f);
    EXPECT_EQ(LogCount("[RewardBonus] Inactivity check "), 0u) << "the routine ended with its query";
    app->SetFocus(false);
    app->SetFocus(true);
    // The stored time is still further back than the delay, so the regained focus starts the
    // routine. Its last test falls at 4.9 s, well inside these 8 s, and a second routine started
    // alongside it would raise the count to 16.
    StepSeconds(8.0f);
    EXPECT_EQ(LogCount("[RewardBonus] Inactivity check "), 8u) << "one routine, its 8 tests";

    logs.Clear();
    // Moves the stored time to now, so the same change of focus must start nothing.
    RewardBonusHandler::SetLastSessionTime(Local());
    app->SetFocus(false);
    app->SetFocus(true);
    StepSeconds(2.0f);
    EXPECT_EQ(LogCount("[RewardBonus] Inactivity check "), 0u) << "no absence, no routine";
}

// ---- Notifications ----

TEST_F(RewardBonusOffersTest, TheSchedulerInvitesThePlayerBackAtEachDelay) {
    struct Row {
        const char* name;
        int delay2;
        int delay3;
        std::vector<int> minutes;
    };
    // The delays are minutes. The first one is never set here, so the 240 in every row is its
    // default. Zero and negative values both switch a delay off, and skipping the second does not
    // stop the third.
    const Row rows[] = {
        {"three", 1440, 4320, {240, 1440, 4320}},
        {"0 skips the second", 0, 4320, {240, 4320}},
        {"less than 0 skips the third", 1440, -5, {240, 1440}},
        {"only the first", 0, 0, {240}},
    };
    PushController::Initialize(runner, nullptr);
    handler->Initialize();
    handler->HoldInactivityOffer(true);
    // The rows share one handler and one list of notifications. Each expects just its own times,
    // so scheduling has to replace what the row before left behind.
    for (const Row& row : rows) {
        bonus->inactivityDelay2 = row.delay2;
        bonus->inactivityDelay3 = row.delay3;
        bonus->ScheduleInactivityNotifications();
        std::vector<int> minutes;
        for (const auto& notification : Externals::DeviceNotifications::Scheduled()) {
            // duration_cast cuts towards zero: a notification even one second early would read 239
            // and fail.
            minutes.push_back(static_cast<int>(
                std::chrono::duration_cast<std::chrono::minutes>(notification.fireTime - clock->UtcNow())
                    .count()));
            EXPECT_EQ(notification.title, "Bonus Reward") << row.name;
            EXPECT_EQ(notification.text, "You have a special reward ready to claim!") << row.name;
        }
        EXPECT_EQ(minutes, row.minutes) << row.name;
        // A player who returns just as the first notification fires has then been away for 240 min
        // 10 s. That is over the strict 240-minute limit, while a stored time of exactly now would
        // land on the limit and bring no offer.
        EXPECT_EQ(Engine::PlayerPrefs::GetString("LastSessionTime"), "12/31/2025 23:59:50")
            << row.name << ": 10 s before now";
    }
    EXPECT_TRUE(logs.Contains("[RewardBonus] Rescheduling notifications"));
    EXPECT_TRUE(logs.Contains("[RewardBonus] ScheduleNotifications - hasInactivityOffer - delay3"));

    // Without an offer the scheduler schedules nothing and leaves the time.
    Engine::PlayerPrefs::SetString("LastSessionTime", "12/30/2025 10:00:00");
    handler->HoldInactivityOffer(false);
    PushController::RescheduleNotifications();
    // The last row had left one notification, so an empty list also shows that rescheduling
    // removes old ones when there is no offer.
    EXPECT_TRUE(Externals::DeviceNotifications::Scheduled().empty());
    EXPECT_EQ(Engine::PlayerPrefs::GetString("LastSessionTime"), "12/30/2025 10:00:00");
    EXPECT_TRUE(logs.Contains("[RewardBonus] SetLastSessionTime - hasInactivityOffer: False"));

    // A destroyed handler is no longer called.
    handler->HoldInactivityOffer(true);
    Engine::Object::DestroyImmediate(handler->GetGameObject());
    PushController::RescheduleNotifications();
    EXPECT_TRUE(Externals::DeviceNotifications::Scheduled().empty());
    EXPECT_TRUE(logs.Contains("[PushController] Unregistered schedule callback"));
}

// ---- The stored time ----

TEST_F(RewardBonusOffersTest, TheLastSessionTimeReadsTheInvariantFormAndDropsWhatDoesNotParse) {
    using namespace std::chrono;
    struct Row {
        const char* name;
        const char* stored; // null: no key
        seconds before;     // what the read gives, before now
        bool error;
    };
    // 22:30:15 is 1 h 29 min 45 s before the clock's midnight: 3600 + 1740 + 45 = 5385 s. A
    // missing, empty or unreadable value reads as now, which means no absence. "13/01/2025" is
    // refused because the month comes first.
    const Row rows[] = {
        {"missing", nullptr, 0s, false},
        {"empty", "", 0s, false},
        {"written form", "12/31/2025 22:30:15", 5385s, false},
        {"not a date", "yesterday", 0s, true},
        {"no such month", "13/01/2025 10:00:00", 0s, true},
    };
    for (const Row& row : rows) {
        logs.Clear();
        if (row.stored)
            Engine::PlayerPrefs::SetString("LastSessionTime", row.stored);
        else
            Engine::PlayerPrefs::DeleteKey("LastSessionTime");
        // Needs exact equality, which holds because no frame is stepped and the simulated clock
        // stands still between the two reads.
        EXPECT_EQ(Local() - RewardBonusHandler::GetLastSessionTime(), row.before) << row.name;
        const auto errors = logs.Messages(Engine::LogLevel::Error);
        if (row.error) {
            ASSERT_EQ(errors.size(), 1u) << row.name;
            EXPECT_NE(errors[0].find(std::string("[RewardBonus] Error parsing last session time: String '") +
                                     row.stored + "'"),
                      std::string::npos)
                << errors[0];
            // Without the deletion, the same unreadable text would log an error again on the next
            // read.
            EXPECT_FALSE(Engine::PlayerPrefs::HasKey("LastSessionTime"))
                << row.name << ": the key is deleted";
        } else {
            EXPECT_TRUE(errors.empty()) << row.name;
        }
    }

    // Written in the invariant form, and saved at once.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("reward_bonus_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                         "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(folder);
    // Opens a real file in a folder of its own, since saving can only be checked against a store
    // that commits. The folder's name combines the run's seed with the fixture's address to keep
    // parallel runs apart.
    ASSERT_TRUE(Engine::PlayerPrefs::Open(folder / "prefs.sqlite"));
    // Taken after the store is opened, so commits made while opening it do not count towards the
    // check below.
    const size_t commits = Engine::PlayerPrefs::Commits();
    // 1767323045 s after the epoch is the second of January 2026, 03:04:05 UTC. Day and month
    // differ and every part has a single digit, so the text shows both the month-first order and
    // the padding with zeros.
    RewardBonusHandler::SetLastSessionTime(Engine::Clock::TimePoint{seconds{1767323045}});
    ASSERT_TRUE(Engine::PlayerPrefs::Flush());
    EXPECT_GT(Engine::PlayerPrefs::Commits(), commits);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("LastSessionTime"), "01/02/2026 03:04:05");
    // The file is closed before its folder is deleted, because Windows refuses to remove a file
    // that is still open.
    Engine::PlayerPrefs::Close();
    std::filesystem::remove_all(folder);
}

// The inactivity claim and dismissal move the absence's start to now; the others leave it.
TEST_F(RewardBonusOffersTest, InactivityClaimsAndDismissalsStoreNow) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    struct Row {
        const char* name;
        std::function<void(std::function<void(bool)>)> run;
        bool stores;
    };
    const Row rows[] = {
        {"inactivity claim", [&](auto done) { bonus->ClaimInactivityOffer(done, "rv_bonus", 40); }, true},
        {"inactivity dismissal", [&](auto done) { bonus->DismissInactivityOffer(done); }, true},
        {"end-game claim", [&](auto done) { bonus->ClaimEndSessionsOffer(done, "rv_bonus", 40); }, false},
        {"mid-game dismissal", [&](auto done) { bonus->DismissMidSessionOffer(done); }, false},
    };
    for (const Row& row : rows) {
        // A fixed old date, reset for each row, so that a row which stores nothing is not judged
        // by what an earlier row wrote.
        Engine::PlayerPrefs::SetString("LastSessionTime", "12/30/2025 10:00:00");
        clock->Advance(1h);
        int calls = 0;
        // The result is ignored on purpose of this check: a row is about the stored time and the
        // number of callbacks, not about whether the platform accepted the request.
        row.run([&](bool) { ++calls; });
        ASSERT_TRUE(StepUntil([&] { return calls > 0; })) << row.name;
        StepSeconds(0.2f);
        EXPECT_EQ(calls, 1) << row.name;
        EXPECT_EQ(Engine::PlayerPrefs::GetString("LastSessionTime") != "12/30/2025 10:00:00", row.stores)
            << row.name;
        if (row.stores) {
            // Being different from the old date is not enough for the inactivity rows; the new
            // value must be the current time, written in the same form the handler uses.
            EXPECT_EQ(Engine::PlayerPrefs::GetString("LastSessionTime"),
                      RewardBonusHandler::FormatSessionTime(Local()))
                << row.name;
        }
    }
}

} // namespace
