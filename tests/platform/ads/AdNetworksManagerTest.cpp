// The ad manager on a scene object with scripted providers and prerequisites: its start-up chain,
// the allow-checkers, the interstitial and rewarded rules, the early timer and resume.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CountingAllocator.h"

#include "Engine/GameObject.h"
#include "Engine/Input.h"
#include "Engine/Time.h"
#include "Externals/AdNetworkSettings.h"
#include "Externals/AndroidRuntime.h"
#include "Externals/MediationSdk.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdsCounters.h"
#include "ads/IAdProvider.h"
#include "ads/RewardedVideo.h"
#include "platform/ads/AdsTesting.h"

namespace {

using Externals::MediationSdk;
using TessorinSDK::AdNetworksManager;
using TessorinSDK::AdSettings;
using TessorinSDK::AdStatus;
using TessorinSDK::AdType;
using TessorinSDK::AdUnitType;
using TessorinSDK::IAdProvider;
using TessorinSDK::InterNames;
using TessorinSDK::RewardedVideoResponce;
using TessorinSDK::Ads::AdsCounters;

// A provider whose readiness the test sets; it records the interstitials it is asked to show and
// answers them when the test says so.
class ScriptedProvider : public IAdProvider {
public:
    bool initialized = false;
    bool interstitialReady = true;
    std::vector<std::string> shows;
    // Callbacks of the shows, held until the test answers them. The provider counts as showing
    // while this list has entries, so a test clears it after answering to end the show.
    std::vector<std::function<void(bool)>> pending;
    std::vector<bool> pauses;
    std::vector<bool> doNotSell;

    bool IsInitialized() const override { return initialized; }
    const std::string& BannerIdentifier() const override { return none; }
    const std::string& InterstitialIdentifier() const override { return none; }
    const std::string& RewardedIdentifier() const override { return none; }
    bool IsInterstitialShowing() const override { return !pending.empty(); }
    std::string GetProviderName() override { return "Scripted"; }
    void Initialize(std::shared_ptr<const AdSettings>, AllowPredicate, Engine::Behaviour*,
                    std::shared_ptr<TessorinSDK::UIGameEvent>) override {
        ++initializeCalls;
    }
    void ShowInterstitial(std::function<void(bool)> onResult, const std::string& placement, float adBreakTime,
                          int adbreakCounter) override {
        // Puts the three arguments into one string that is easy to compare. to_string(1.5f) gives
        // "1.500000", and its first three characters are "1.5"; that suits times below 10, while
        // 10 would read "10.".
        shows.push_back(placement + " " + std::to_string(adBreakTime).substr(0, 3) + " " +
                        std::to_string(adbreakCounter));
        pending.push_back(std::move(onResult));
    }
    // The rewarded and banner calls do nothing and drop their callbacks, so a test that waits for
    // an answer has to go through the interstitial or the mediation SDK.
    void ShowRewarded(const std::string&, std::function<void(bool)>) override {}
    void ShowBanner(const std::string&, std::function<void(bool)>) override {}
    void HideBanner(const std::string&) override {}
    void LoadRewarded(const std::string&, std::function<void(bool)>) override {}
    void LoadBanner(const std::string&, std::function<void(bool)>) override {}
    bool IsAdReady(AdType type) override { return type == AdType::Interstitial && interstitialReady; }
    void ShowAd(AdType, const std::string&, const std::string&, float, int,
                std::function<void(bool)>) override {}
    void OnPause(bool pause) override { pauses.push_back(pause); }
    void SetUser(const std::string&) override {}
    void SetDoNotSell(bool value) override { doNotSell.push_back(value); }
    void SetConsent(bool) override {}
    std::string BuildImpressionId(const AdInfo&) override { return "imp"; }
    void OnAdPostImpression(const std::string&, const AdInfo&) override {}
    TessorinSDK::AdImpressionStats GetImpressionStats(const AdInfo&) override { return {}; }

    int initializeCalls = 0;

private:
    // A member, because the identifier getters return references and need a string that lives as
    // long as the provider.
    std::string none;
};

// Replaces the manager's prerequisites with flags that start as false, so the start-up stalls
// until a test sets them. The CCPA answer is fixed to opted out, which gives the providers a
// do-not-sell value to receive.
class ScriptedManager : public AdNetworksManager {
public:
    bool apiReady = false, identifiersDone = false, unitIdsReady = false, consentSet = false;
    int unitIdStarts = 0;

protected:
    bool IsApiServiceReady() override { return apiReady; }
    bool IsIdentifiersDone() override { return identifiersDone; }
    bool IsConsentSet() override { return consentSet; }
    bool IsCcpaOptedOut() override { return true; }
    void StartUnitIds() override { ++unitIdStarts; }
    bool IsUnitIdsReady() override { return unitIdsReady; }
    void ApplyUnitIds(AdSettings& settings) override { settings.rewardedIdentifier = "R"; }
};

class AdNetworksManagerTest : public AdsTesting::AdsTest {
protected:
    AdNetworksManagerTest() {
        MediationSdk::CurrentScript().show.countdownSeconds = 0.2f;
        // The scene object owns the manager; the fixture keeps a plain pointer to it.
        auto* object = Engine::GameObject::Create("AdServiceObject");
        manager = object->AddComponent<ScriptedManager>();
        manager->_uiEvent = uiEvent;
        // Notes the raw pointer, then hands ownership to the manager. `max` and `admob` therefore
        // stay null until the start-up calls these factories, and they point to a live provider
        // only while the manager keeps it.
        manager->makeMaxProvider = [this] {
            auto provider = std::make_unique<ScriptedProvider>();
            max = provider.get();
            return provider;
        };
        manager->makeAdmobProvider = [this] {
            auto provider = std::make_unique<ScriptedProvider>();
            admob = provider.get();
            return provider;
        };
        // The delays differ from one another, so the rule table can tell from the result which of
        // them was used.
        settings.interStandardDelayFirst = 5;
        settings.interStandardDelay = 10;
        settings.interMidgameDelayFirst = 3;
        settings.interMidgameDelay = 20;
        settings.interEarlyDelay = 4;
        settings.earlyInterEnabled = true;
        settings.interStandardAdbreakTime = 1.5f;
        settings.interStandardAdbreakStartCount = 3;
    }

    // A test that needs other settings changes them before this call, since they are handed over
    // in Initialize.
    void Start() {
        manager->Initialize(settings, nullptr, nullptr, nullptr, nullptr);
        Step();
    }
    void StartAll() {
        Start();
        // The four flags come first because the providers do not exist yet. Five frames let the
        // start-up create them; after that their own flags can be set, and three more frames
        // finish the chain.
        manager->apiReady = manager->identifiersDone = manager->unitIdsReady = manager->consentSet = true;
        Step(5);
        max->initialized = admob->initialized = true;
        Step(3);
        ASSERT_TRUE(manager->IsInitialised());
    }
    // The last ad was `seconds` ago.
    void LastAdAgo(double seconds) {
        // Counts back from the test clock, so frames run after this call add to the age. The time
        // is static and shared by the managers, which is why a test calls this last, just before
        // it asks.
        AdsCounters::SetTimeAdsDisplayed(Engine::Clock::Current().UtcNow() -
                                         std::chrono::duration_cast<Engine::Clock::TimePoint::duration>(
                                             std::chrono::duration<double>(seconds)));
    }

    AdSettings settings;
    ScriptedManager* manager = nullptr;
    ScriptedProvider* max = nullptr;
    ScriptedProvider* admob = nullptr;
};

TEST_F(AdNetworksManagerTest, TheStartUpStallsAtEachMissingPrerequisiteAndFinishesOnceGiven) {
    Start();
    EXPECT_EQ(manager->initialisationStatus, TessorinSDK::Ads::InitialisationStatus::IN_PROGRESS);
    struct Gate {
        const char* name;
        std::function<void()> give;
    };
    // Listed in the order in which the start-up needs them. The last two lambdas read `max` and
    // `admob` when they run, by which time the factories have made the providers.
    const std::vector<Gate> gates = {
        {"API service", [&] { manager->apiReady = true; }},
        {"identifiers", [&] { manager->identifiersDone = true; }},
        {"unit ids", [&] { manager->unitIdsReady = true; }},
        {"consent", [&] { manager->consentSet = true; }},
        {"mediation provider", [&] { max->initialized = true; }},
        {"second provider", [&] { admob->initialized = true; }},
    };
    for (const auto& gate : gates) {
        // Twenty frames make a full second, so a gate that let the chain through after a short
        // wait would be noticed. The checks come before the gate is given.
        Step(20);
        EXPECT_FALSE(manager->IsInitialised()) << "stalls without the " << gate.name;
        EXPECT_EQ(manager->GetBanner(), nullptr) << gate.name;
        EXPECT_EQ(manager->GetRewardedVideo(), nullptr) << gate.name;
        gate.give();
    }
    Step();
    EXPECT_TRUE(manager->IsInitialised());
    // The unit ids were started once although the chain spent many frames waiting for them.
    EXPECT_EQ(manager->unitIdStarts, 1);
    EXPECT_EQ(max->initializeCalls, 1);
    EXPECT_EQ(admob->initializeCalls, 1);
    EXPECT_EQ(max->doNotSell, std::vector<bool>{true}) << "the opt-out reaches both providers";
    EXPECT_EQ(admob->doNotSell, std::vector<bool>{true});
    ASSERT_NE(manager->GetRewardedVideo(), nullptr);
    EXPECT_EQ(manager->GetRewardedVideo()->Identifier(), "R") << "the unit ids were applied";
    EXPECT_EQ(manager->Settings().multiInterIdentifiers, std::vector<std::string>{""})
        << "no tier list: the regular unit alone";
}

TEST_F(AdNetworksManagerTest, NothingShowsBeforeTheStartUpHasFinished) {
    Start();
    manager->apiReady = manager->identifiersDone = manager->unitIdsReady = manager->consentSet = true;
    Step(3);
    max->interstitialReady = true; // the provider even has an ad
    // With the last ad 1000 s ago and an ad ready, no delay can be the reason for a refusal; the
    // unfinished start-up is the one left.
    LastAdAgo(1000);
    int completions = 0;
    manager->ShowInterstitialStandard([&] { ++completions; });
    manager->ShowInterstitialEarly([&] { ++completions; });
    manager->ShowInterstitial(InterNames::MIDGAME, [&] { ++completions; });
    std::vector<RewardedVideoResponce> rewarded;
    // The callback type is named to choose the form that gets a response and a string. Another
    // form, used further down, answers with a bool.
    manager->ShowRewardedVideo(
        AdNetworksManager::RewardedCallback(
            [&](RewardedVideoResponce response, const std::string&) { rewarded.push_back(response); }),
        "p", false, false);
    manager->ShowBanner("b");
    EXPECT_EQ(completions, 3) << "refused shows call back at once";
    EXPECT_EQ(rewarded, std::vector<RewardedVideoResponce>{RewardedVideoResponce::NOT_READY});
    EXPECT_TRUE(max->shows.empty());
    EXPECT_FALSE(manager->IsCanShowInterstitial(InterNames::STANDARD));
    EXPECT_FALSE(manager->IsCanShowRewarded());
    EXPECT_FALSE(manager->IsBannerShowing());
    EXPECT_EQ(manager->GetAdStatus(AdUnitType::banner), AdStatus::NOT_INITIALIZED);
}

// The start-up's data-processing options go through the audience network's Java class, and
// both forms of the call reach it; without that class the failure is logged.
TEST_F(AdNetworksManagerTest, DataProcessingOptionsGoThroughTheAudienceNetworksSettingsClass) {
    auto* device = Externals::AndroidRuntime::Local();
    ASSERT_NE(device, nullptr);
    StartAll();
    ASSERT_TRUE(Externals::AudienceNetworkSettings::Current().has_value());
    EXPECT_EQ(Externals::AudienceNetworkSettings::Current()->options, std::vector<std::string>{"LDU"});
    EXPECT_EQ(Externals::AudienceNetworkSettings::Current()->country, 0);
    // One entry after the whole start-up, so the options were set once.
    EXPECT_EQ(device->StaticCalls(),
              std::vector<std::string>{"com.facebook.ads.AdSettings.setDataProcessingOptions"});
    ASSERT_TRUE(AdNetworksManager::GetAdSettingsObject().has_value());
    EXPECT_EQ(AdNetworksManager::GetAdSettingsObject()->name, "com.facebook.ads.AdSettings");

    AdNetworksManager::SetDataProcessingOptions({"A", "B"});
    EXPECT_EQ(Externals::AudienceNetworkSettings::Current()->options, (std::vector<std::string>{"A", "B"}));
    // The form without a country clears the 0 left by the start-up instead of keeping it.
    EXPECT_FALSE(Externals::AudienceNetworkSettings::Current()->country.has_value());
    AdNetworksManager::SetDataProcessingOptions({"LDU"}, 1, 1000);
    EXPECT_EQ(Externals::AudienceNetworkSettings::Current()->state, 1000);
    // One call from the start-up and one from each of the two forms.
    EXPECT_EQ(device->StaticCalls().size(), 3u);

    // A device whose app has no such class: logged, nothing set.
    struct NoClasses : Externals::IAndroidRuntime {
        std::optional<Externals::AndroidIntent> GetLaunchIntentForPackage(const std::string&) override {
            return std::nullopt;
        }
        bool StartActivity(const Externals::AndroidIntent&, std::string&) override { return false; }
        bool GetStaticIntField(const std::string&, const std::string&, int&, std::string&) override {
            return false;
        }
        std::optional<Externals::AndroidClass> FindClass(const std::string&) override { return std::nullopt; }
        // Answers true, so the failure expected below can come from the missing class alone and
        // not from the call.
        bool CallStatic(const Externals::AndroidClass&, const std::string&,
                        const std::vector<Externals::AndroidArgument>&, std::string&) override {
            return true;
        }
    };
    Externals::AndroidRuntime::SetCurrent(std::make_shared<NoClasses>());
    Engine::LogCapture log;
    AdNetworksManager::SetDataProcessingOptions({"X"});
    // The 1000 is left from the call before. Had {"X"} gone through, the form without a state
    // would have replaced it.
    EXPECT_EQ(Externals::AudienceNetworkSettings::Current()->state, 1000);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "###AdNetworks: setDataProcessingOptions failed: class "
                                                      "com.facebook.ads.AdSettings not found"));
    // Takes the runtime without classes away again, so that it does not stay current after this
    // test.
    Externals::AndroidRuntime::SetCurrent(nullptr);
}

// The debugger opens only with more than four touches on the screen; the log line has its prefix.
TEST_F(AdNetworksManagerTest, TheMediationDebuggerOpensWithMoreThanFourTouches) {
    for (long long finger = 1; finger <= 3; ++finger)
        Engine::Input::InjectTouchDown(finger);
    // The pointer counts as a touch: three fingers and the pointer make the four asserted below.
    // Four is the last number that must not open the debugger, and finger 4 brings the count to
    // five.
    Engine::Input::InjectPointerDown(1, 1);
    Step();
    ASSERT_EQ(Engine::Input::TouchCount(), 4);
    manager->_CheckMediationDebuggerShow();
    EXPECT_EQ(MediationSdk::CallCount("ShowMediationDebugger"), 0);
    Engine::Input::InjectTouchDown(4);
    Step();
    manager->_CheckMediationDebuggerShow();
    EXPECT_EQ(MediationSdk::CallCount("ShowMediationDebugger"), 1);

    Engine::LogCapture log;
    AdNetworksManager::Log("hello");
    // Adds no log line, which the one-entry list below confirms.
    manager->OnPostInit();
    EXPECT_EQ(log.Messages(Engine::LogLevel::Info), std::vector<std::string>{"###AdNetworks: hello"});
}

TEST_F(AdNetworksManagerTest, AllowCheckersAreAskedInOrderAndRemovedOneCopyAtATime) {
    std::vector<std::string> asked;
    bool genericAnswer = true;
    // The typed checker refuses Audio and nothing else, while the generic one gets no type and can
    // only answer for all of them.
    AdNetworksManager::TypedAllowChecker typed = [&](AdType type) {
        asked.push_back("typed");
        return type != AdType::Audio;
    };
    AdNetworksManager::AllowChecker generic = [&] {
        asked.push_back("generic");
        return genericAnswer;
    };
    AdNetworksManager::AllowChecker banner = [&] {
        asked.push_back("banner");
        return false;
    };
    for (AdType type : {AdType::Interstitial, AdType::Rewarded, AdType::Banner, AdType::Audio})
        EXPECT_TRUE(manager->IsAdsAllowed(type)) << "no checker allows every type";

    manager->AddAdsAllowChecker(typed);
    // An empty callable must be left out when it is added or skipped when asked, since calling it
    // would fail.
    manager->AddAdsAllowChecker(AdNetworksManager::AllowChecker()); // a null entry is skipped
    manager->AddAdsAllowChecker(generic);
    manager->AddAdsAllowChecker(generic); // twice
    manager->AddAdsAllowChecker(AdType::Banner, banner);
    EXPECT_TRUE(manager->IsAdsAllowed(AdType::Interstitial));
    // The checker added twice is asked twice, and the one added for Banner is not asked about an
    // interstitial.
    EXPECT_EQ(asked, (std::vector<std::string>{"typed", "generic", "generic"}));
    asked.clear();
    EXPECT_FALSE(manager->IsAdsAllowed(AdType::Banner));
    EXPECT_EQ(asked, (std::vector<std::string>{"typed", "generic", "generic", "banner"}));
    asked.clear();
    EXPECT_FALSE(manager->IsAdsAllowed(AdType::Audio));
    EXPECT_EQ(asked, std::vector<std::string>{"typed"}) << "the first refusal ends the questions";

    genericAnswer = false;
    for (AdType type : {AdType::Interstitial, AdType::Rewarded, AdType::Banner})
        EXPECT_FALSE(manager->IsAdsAllowed(type)) << "a generic veto holds for every type";
    genericAnswer = true;

    asked.clear();
    // Removal goes by the checker that is passed in and takes one entry out, so something added
    // twice has to be removed twice.
    manager->RemoveAdsAllowChecker(generic);
    EXPECT_TRUE(manager->IsAdsAllowed(AdType::Rewarded));
    EXPECT_EQ(asked, (std::vector<std::string>{"typed", "generic"})) << "one copy removed, one kept";
    manager->RemoveAdsAllowChecker(generic);
    manager->RemoveAdsAllowChecker(generic);                                               // absent: nothing
    manager->RemoveAdsAllowChecker(AdNetworksManager::AllowChecker([] { return false; })); // another one
    manager->RemoveAdsAllowChecker(AdType::Banner, banner);
    manager->RemoveAdsAllowChecker(typed);
    asked.clear();
    for (AdType type : {AdType::Interstitial, AdType::Rewarded, AdType::Banner, AdType::Audio})
        EXPECT_TRUE(manager->IsAdsAllowed(type));
    EXPECT_TRUE(asked.empty());
}

// The question runs on the checkers as they were when it was asked, however many there are,
// and with a game's few checkers it asks nothing of the heap: it is asked every frame.
TEST_F(AdNetworksManagerTest, ACheckerThatChangesTheListIsAskedOnTheListAsItWas) {
    // Runs once with a short list and once with 20 checkers in front, so the copy of the list must
    // hold for both sizes.
    for (const int padding : {0, 20}) {
        SCOPED_TRACE(padding);
        auto* checkers = Engine::GameObject::Create("Checkers")->AddComponent<AdNetworksManager>();
        std::vector<std::string> asked;
        // Room for the entries is made in advance. Otherwise the checker's own push_back could
        // allocate and spoil the count of 0 further down; the short words need no heap memory in
        // common string implementations.
        asked.reserve(8);
        for (int i = 0; i < padding; ++i)
            checkers->AddAdsAllowChecker(AdNetworksManager::TypedAllowChecker([](AdType) { return true; }));
        AdNetworksManager::TypedAllowChecker second = [&](AdType) {
            asked.push_back("second");
            return true;
        };
        AdNetworksManager::TypedAllowChecker added = [&](AdType) {
            asked.push_back("added");
            return true;
        };
        // Changes the list while the question runs: it takes out the checker that is next and adds
        // a new one. The question under way still asks "second" and not "added"; the following
        // question sees the new list.
        AdNetworksManager::TypedAllowChecker first = [&](AdType) {
            asked.push_back("first");
            checkers->RemoveAdsAllowChecker(second);
            checkers->AddAdsAllowChecker(added);
            return true;
        };
        checkers->AddAdsAllowChecker(first);
        checkers->AddAdsAllowChecker(second);
        EXPECT_TRUE(checkers->IsAdsAllowed(AdType::Interstitial));
        EXPECT_EQ(asked, (std::vector<std::string>{"first", "second"}));
        // Taken out before the second question, or it would add another copy of "added" while
        // being asked.
        checkers->RemoveAdsAllowChecker(first);
        asked.clear();
        EXPECT_TRUE(checkers->IsAdsAllowed(AdType::Interstitial));
        EXPECT_EQ(asked, std::vector<std::string>{"added"});
        if (padding == 0) {
            // Measured with the short list alone; nothing is demanded of the long one. By now
            // `asked` has its memory, so a count of 0 speaks for the manager.
            EXPECT_EQ(CountingAllocator::Count([&] { checkers->IsAdsAllowed(AdType::Rewarded); }), 0);
        }
        Engine::Object::DestroyImmediate(checkers->GetGameObject());
    }
}

TEST_F(AdNetworksManagerTest, TheInterstitialRuleTable) {
    // Each row sets the placement, the age of the last ad and what was shown this session, then
    // gives the expected answer. An ad younger than 2 s refuses even with delays of 0. Beyond that
    // the placement's own show count picks the delay: standard at 5.0 s passes with 0 shows, but
    // 9.9 s fails with 1 show because the delay is then 10 s. The limits are inclusive. Early is
    // refused for good after any ad of the session.
    struct Case {
        const char* name;
        InterNames inter;
        double sinceLastAd;
        int showsThisSession;
        bool adShownThisSession;
        bool expected;
        // Asks with both delays 0 instead of the placement's.
        bool zeroDelays = false;
    };
    // Standard first 5 s then 10 s; mid-game 3 s then 20 s; early 4 s.
    const Case cases[] = {
        {"1.9 s refuses standard", InterNames::STANDARD, 1.9, 0, false, false},
        {"1.9 s refuses mid-game", InterNames::MIDGAME, 1.9, 0, false, false},
        {"1.9 s refuses early", InterNames::EARLY, 1.9, 0, false, false},
        {"1.9 s refuses other", InterNames::OTHER, 1.9, 0, false, false},
        {"1.9 s refuses with delays of 0", InterNames::STANDARD, 1.9, 0, false, false, true},
        {"1.9 s refuses a repeat with delays of 0", InterNames::MIDGAME, 1.9, 1, false, false, true},
        {"2.0 s allows with delays of 0", InterNames::STANDARD, 2.0, 0, false, true, true},
        {"standard first delay not passed", InterNames::STANDARD, 4.9, 0, false, false},
        {"standard first delay passed", InterNames::STANDARD, 5.0, 0, false, true},
        {"standard repeat delay not passed", InterNames::STANDARD, 9.9, 1, false, false},
        {"standard repeat delay passed", InterNames::STANDARD, 10.0, 1, false, true},
        {"mid-game first delay", InterNames::MIDGAME, 3.0, 0, false, true},
        {"mid-game repeat delay not passed", InterNames::MIDGAME, 19.0, 2, false, false},
        {"other takes the standard delays", InterNames::OTHER, 4.9, 0, false, false},
        {"early after its delay", InterNames::EARLY, 4.0, 0, false, true},
        {"early after any ad this session", InterNames::EARLY, 100.0, 0, true, false},
        {"early after its own show", InterNames::EARLY, 100.0, 1, false, false},
        {"standard after an ad this session", InterNames::STANDARD, 100.0, 0, true, true},
    };
    StartAll();
    for (const auto& c : cases) {
        auto* object = Engine::GameObject::Create("fresh");
        // A new manager for each row, so the session counters start from zero and rows cannot
        // affect one another.
        auto* fresh = object->AddComponent<ScriptedManager>();
        fresh->apiReady = fresh->identifiersDone = fresh->unitIdsReady = fresh->consentSet = true;
        ScriptedProvider* provider = nullptr;
        fresh->makeMaxProvider = [&provider] {
            auto made = std::make_unique<ScriptedProvider>();
            // Initialised from birth, so the chain runs through without the two-stage wait of
            // StartAll() and eight frames are enough.
            made->initialized = true;
            provider = made.get();
            return made;
        };
        fresh->makeAdmobProvider = [] {
            auto made = std::make_unique<ScriptedProvider>();
            made->initialized = true;
            return made;
        };
        fresh->Initialize(settings, nullptr, nullptr, nullptr, nullptr);
        Step(8);
        ASSERT_TRUE(fresh->IsInitialised()) << c.name;
        // Marks an ad of another kind as shown this session. A display also moves the time of the
        // last ad, so the age is set after this and after the counters.
        if (c.adShownThisSession) fresh->Counters()->OnRewardedDisplayed("R");
        for (int i = 0; i < c.showsThisSession; ++i)
            fresh->IncrementShowCounter(c.inter);
        LastAdAgo(c.sinceLastAd);
        auto ask = [&] {
            return c.zeroDelays ? fresh->IsCanShowInterstitial(c.inter, 0, 0)
                                : fresh->IsCanShowInterstitial(c.inter);
        };
        EXPECT_EQ(ask(), c.expected) << c.name;
        // Asks the same question again without a ready ad. Rows that were allowed must turn to
        // false, which shows that readiness is checked besides the delays.
        provider->interstitialReady = false;
        EXPECT_FALSE(ask()) << c.name << ": no ready ad";
        // Destruction is finished by the following frame, while `provider`, which the factory
        // holds by reference, still exists.
        Engine::Object::Destroy(object);
        Step();
    }
}

TEST_F(AdNetworksManagerTest, EarlyRefusesWhilePausedOrAConditionRefuses) {
    StartAll();
    // 100 s clears the 4 s early delay, so each refusal below comes from the pause or the
    // condition.
    LastAdAgo(100);
    EXPECT_TRUE(manager->IsCanShowInterstitial(InterNames::EARLY));
    manager->SetEarlyInterPaused(true);
    EXPECT_FALSE(manager->IsCanShowInterstitial(InterNames::EARLY));
    EXPECT_TRUE(manager->IsCanShowInterstitial(InterNames::STANDARD)) << "the pause holds for early only";
    manager->SetEarlyInterPaused(false);
    bool condition = false;
    AdNetworksManager::AllowChecker early = [&] { return condition; };
    manager->EarlyAddAllowedCondition(early);
    EXPECT_FALSE(manager->IsCanShowInterstitial(InterNames::EARLY));
    EXPECT_TRUE(manager->IsAdsAllowed(AdType::Interstitial)) << "early conditions are not allow-checkers";
    condition = true;
    EXPECT_TRUE(manager->IsCanShowInterstitial(InterNames::EARLY));
    // Set to refuse before the removal, so the true that follows proves the condition is no longer
    // asked.
    condition = false;
    manager->EarlyRemoveAllowedCondition(early);
    EXPECT_TRUE(manager->IsCanShowInterstitial(InterNames::EARLY));
}

TEST_F(AdNetworksManagerTest, ShowsGoToTheProviderWithTheirPlacementAndCallBackOnItsResult) {
    StartAll();
    LastAdAgo(100);
    int completions = 0;
    manager->ShowInterstitialStandard([&] { ++completions; });
    // The 1.5 and the 3 are the standard ad break time and start count from the settings.
    ASSERT_EQ(max->shows, std::vector<std::string>{"standardInter 1.5 3"});
    EXPECT_EQ(manager->Counters()->LastShowInterName(), InterNames::STANDARD);
    EXPECT_EQ(completions, 0) << "not before the provider's result";
    // The provider answers that nothing was shown, and the completion still runs, because callers
    // wait for it before they go on.
    max->pending.back()(false);
    EXPECT_EQ(completions, 1) << "also when nothing was shown";
    max->pending.clear();

    // OTHER logs and goes on as a standard show.
    manager->ShowInterstitial(InterNames::OTHER, [&] { ++completions; });
    EXPECT_EQ(max->shows.back(), "standardInter 1.5 3");
    max->pending.clear();

    // Custom: -1 takes the standard values; forced shows even when the rule refuses.
    LastAdAgo(1.0);
    // The last ad is 1.0 s old, under the 2 s minimum, so the rule refuses. The expected total of
    // two is the standard show and the OTHER show made before.
    manager->ShowInterstitialCustom([&] { ++completions; }, "custom", -1, -1, -1.0f, -1, false);
    EXPECT_EQ(max->shows.size(), 2u) << "refused, and its callback is not called";
    // Forcing skips the rule but still turns -1 into the standard values, which gives "custom 1.5
    // 3".
    manager->ShowInterstitialCustom([&] { ++completions; }, "custom", -1, -1, -1.0f, -1, true);
    EXPECT_EQ(max->shows.back(), "custom 1.5 3");
    EXPECT_EQ(manager->Counters()->LastShowInterName(), InterNames::STANDARD) << "custom leaves it";
}

TEST_F(AdNetworksManagerTest, RewardedRefusesWithinHalfASecondOfACallAndThreeSecondsOfAnAd) {
    MediationSdk::CurrentScript().show.displayFails = true; // so no display moves the last-ad time
    StartAll();
    // The rewarded unit may need one more frame to load. The right side of the condition runs that
    // frame and asks again, and is evaluated only if the first answer was false.
    ASSERT_TRUE(manager->RewardedVideoLoaded() || (Step(), manager->RewardedVideoLoaded()));
    LastAdAgo(2.9);
    EXPECT_FALSE(manager->IsCanShowRewarded()) << "2.9 s after an ad";
    // Exactly 3.0 s is enough, so the limit is inclusive.
    LastAdAgo(3.0);
    EXPECT_TRUE(manager->IsCanShowRewarded()) << "3.0 s after an ad";

    // Puts the last ad far back, so the three-second rule is out of play and the refusals below
    // come from the time since the call.
    LastAdAgo(100);
    std::vector<bool> answers;
    manager->ShowRewardedVideo([&](bool rewarded) { answers.push_back(rewarded); }, "p", false, false);
    // Frames of 0.1 s instead of the usual 0.05 s, so two of them make 0.2 s. The assertion that
    // the unit has loaded again matters: without it, a missing ad could explain the refusal. Three
    // such pairs reach 0.6 s, past the half second.
    Step(2, 0.1f); // the display fails, the unit loads again
    ASSERT_TRUE(manager->RewardedVideoLoaded());
    EXPECT_FALSE(manager->IsCanShowRewarded()) << "0.2 s after the accepted call";
    Step(2, 0.1f);
    EXPECT_FALSE(manager->IsCanShowRewarded()) << "0.4 s";
    Step(2, 0.1f);
    EXPECT_TRUE(manager->IsCanShowRewarded()) << "0.6 s";
    EXPECT_EQ(answers, std::vector<bool>{false}) << "the failed display reports no reward";
}

TEST_F(AdNetworksManagerTest, TheEarlyTimerTriesThreeSecondsAfterItsDelayOrTwoFramesAfterItsConditions) {
    settings.interEarlyIsShowByTimer = true;
    struct Case {
        const char* name;
        bool conditionAtDelay;
    };
    // In the first case the condition holds while the delay runs out; in the second it turns true
    // later. The timer takes a different wait for each: three seconds or two frames.
    for (const Case c : {Case{"conditions held", true}, Case{"conditions came later", false}}) {
        auto* object = Engine::GameObject::Create("early");
        auto* early = object->AddComponent<ScriptedManager>();
        early->apiReady = early->identifiersDone = early->unitIdsReady = early->consentSet = true;
        ScriptedProvider* provider = nullptr;
        early->makeMaxProvider = [&provider] {
            auto made = std::make_unique<ScriptedProvider>();
            made->initialized = true;
            provider = made.get();
            return made;
        };
        early->makeAdmobProvider = [] {
            auto made = std::make_unique<ScriptedProvider>();
            made->initialized = true;
            return made;
        };
        bool condition = c.conditionAtDelay;
        // Added before Initialize so that the timer finds the condition from its start. It reads
        // the local variable by reference, which is why the manager is destroyed before the loop
        // body ends.
        early->EarlyAddAllowedCondition([&condition] { return condition; });
        early->Initialize(settings, nullptr, nullptr, nullptr, nullptr);
        Step(8);
        ASSERT_TRUE(early->IsInitialised()) << c.name;
        // Starts the 4 s delay at this point. At 0.05 s a frame, 80 frames reach it exactly and
        // the next one is past it.
        LastAdAgo(0);
        // 4 s delay, frames of 0.05 s: the delay has passed after 81 frames.
        Step(81);
        if (!c.conditionAtDelay) {
            // 100 frames are 5 s, longer than the three-second wait, so a timer that ignored the
            // condition would have shown by now. Once the condition holds, two frames pass and the
            // third brings the show.
            Step(100);
            EXPECT_TRUE(provider->shows.empty()) << c.name << ": waits for the conditions";
            condition = true;
            Step(2);
            EXPECT_TRUE(provider->shows.empty()) << c.name << ": two frames after they hold";
            Step(1);
            // The time and count of 0 mean that the early interstitial asks for no countdown.
            EXPECT_EQ(provider->shows, std::vector<std::string>{"earlyInter 0.0 0"}) << c.name;
        } else {
            // 59 frames are 2.95 s, just short of the wait; four more bring it to 3.15 s.
            Step(59);
            EXPECT_TRUE(provider->shows.empty()) << c.name << ": not before 3 s";
            Step(4);
            EXPECT_EQ(provider->shows, std::vector<std::string>{"earlyInter 0.0 0"}) << c.name;
        }
        // Ends the show, so a provider that is still busy cannot be the reason why no second one
        // comes.
        provider->pending.back()(true);
        provider->pending.clear();
        // 400 frames are 20 s, several times the delay and the wait together.
        Step(400);
        EXPECT_EQ(provider->shows.size(), 1u) << c.name << ": the timer never repeats";
        Engine::Object::Destroy(object);
        Step();
    }
}

TEST_F(AdNetworksManagerTest, ResumesWithin0_3sReachTheUnitsOnceAndAResumeTriesAStandardInterstitial) {
    settings.isShowInterOnResume = true;
    StartAll();
    LastAdAgo(100);
    app->SetPaused(true);
    // A pause reaches the provider at once, without the wait that a resume gets.
    EXPECT_EQ(max->pauses, std::vector<bool>{true});
    app->SetPaused(false);
    Step(3); // 0.15 s
    // Comes 0.15 s after the first resume and replaces it. The checks count from the second
    // resume: 0.25 s later nothing has arrived, although 0.4 s have passed since the first, and at
    // 0.35 s a single false arrives.
    app->SetPaused(true);
    app->SetPaused(false);
    Step(5); // 0.25 s: not yet
    EXPECT_EQ(max->pauses, (std::vector<bool>{true, true}));
    Step(2);
    EXPECT_EQ(max->pauses, (std::vector<bool>{true, true, false})) << "one resume reached the units";
    // One more second for the resume's interstitial. The last ad is over 100 s old, so the
    // standard rule allows it, and the exact list shows that two resumes lead to one show.
    Step(20);
    EXPECT_EQ(max->shows, std::vector<std::string>{"standardInter 1.5 3"}) << "the resume's interstitial";
}

// A template is not live: the manager on a template's object neither hears the mediation SDK nor
// writes the store; only its copy does, so each event is counted once.
class AdManagerTemplateTest : public AdsTesting::AdsTest {
protected:
    // Counts the handlers of nine SDK events in a fixed order, so that two snapshots can be
    // compared as a whole.
    static std::vector<size_t> SdkHandlers() {
        auto& banner = MediationSdk::Banner();
        auto& inter = MediationSdk::Interstitial();
        auto& rewarded = MediationSdk::Rewarded();
        return {banner.OnAdClickedEvent.Count(),         banner.OnAdRevenuePaidEvent.Count(),
                inter.OnAdDisplayedEvent.Count(),        inter.OnAdClickedEvent.Count(),
                inter.OnAdHiddenEvent.Count(),           rewarded.OnAdDisplayedEvent.Count(),
                rewarded.OnAdClickedEvent.Count(),       rewarded.OnAdHiddenEvent.Count(),
                rewarded.OnAdReceivedRewardEvent.Count()};
    }
};

TEST_F(AdManagerTemplateTest, TheTemplatesManagerCountsNothingAndItsCopyCountsEachEventOnce) {
    using Engine::PlayerPrefs;
    // Taken before the template exists. The test compares against this and not against zero, so
    // handlers that are already attached do no harm.
    const std::vector<size_t> before = SdkHandlers();
    Engine::Templates::Register("CountingAdsObject",
                                [](Engine::GameObject* root) { root->AddComponent<AdNetworksManager>(); });
    auto* prototype = Engine::Templates::Load<AdNetworksManager>("CountingAdsObject");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(SdkHandlers(), before) << "the template subscribes to nothing";
    EXPECT_EQ(prototype->Counters(), nullptr);
    // Without counters this must do nothing: no crash, a count that stays 0 and no key in the
    // store.
    prototype->IncrementShowCounter(InterNames::STANDARD);
    EXPECT_EQ(prototype->ShowCounter(InterNames::STANDARD), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("c__ad_STANDARD_show")) << "the template writes nothing";

    auto* copy = Engine::Templates::Instantiate("CountingAdsObject")->GetComponent<AdNetworksManager>();
    ASSERT_NE(copy->Counters(), nullptr) << "the copy makes its counters when it wakes";
    // Expects one handler more on each of the nine events than before, so a second subscriber or a
    // forgotten event would both show.
    std::vector<size_t> once = before;
    for (size_t& handlers : once)
        ++handlers;
    EXPECT_EQ(SdkHandlers(), once) << "one handler per event, the copy's";
    EXPECT_EQ(prototype->Counters(), nullptr);

    // Names the interstitial about to be shown, so that the display event is also counted under
    // STANDARD.
    copy->Counters()->SetLastInterData(InterNames::STANDARD);
    // Keeps the ad open far longer than the test runs, so the counts come from the display alone
    // and no close follows.
    MediationSdk::CurrentScript().show.countdownSeconds = 1000.0f;
    MediationSdk::InitializeSdk();
    MediationSdk::LoadInterstitial("I");
    Step(2);
    // The SDK is driven directly, without a provider, so the copy's subscription is the way the
    // display reaches the counters. That one event writes a count for the unit, the ad kind, the
    // name and the placement; a template that listened too would make each of them 2.
    MediationSdk::ShowInterstitial("I", "standardInter");
    Step(2);
    for (const char* key : {"c__I_show", "c__inter_show", "c__ad_STANDARD_show", "c__standardInter_show"})
        EXPECT_EQ(PlayerPrefs::GetInt(key), 1) << key;
    EXPECT_FALSE(PlayerPrefs::HasKey("c__ad_OTHER_show")) << "no second counter without a placement";
}

} // namespace
