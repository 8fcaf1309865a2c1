// The kit booster's host: the switch, the booster flow and its vetoes, the end of a boost with
// its toast, the popup asked for before the configuration, and the container and loader it uses.

#include "kit/booster/TessoMeta.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Camera.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Scene.h"
#include "Engine/SortingLayer.h"
#include "Engine/Time.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Externals/MediationSdk.h"
#include "KitAppTesting.h"
#include "ads/AdNetworksManager.h"
#include "core/ui/UISafeArea.h"
#include "kit/app/FelsorApp.h"
#include "kit/booster/TessoMetaContainer.h"
#include "kit/booster/TessoMetaTemplates.h"
#include "kit/remoteconfig/RemoteGameConfig.h"

namespace {

using FelsorSDK::TessoMeta::CoinBoosterConfirmationPopup;
using FelsorSDK::TessoMeta::CoinBoosterHandler;
using FelsorSDK::TessoMeta::CoinBoosterPopup;
using FelsorSDK::TessoMeta::NotificationsPopup;
using FelsorSDK::TessoMeta::TessoMeta;
using FelsorSDK::TessoMeta::TessoMetaContainer;
using TessorinSDK::AdType;
using Reply = std::function<void(std::optional<std::string>)>;

// Game seconds per engine frame in this suite. A change here also alters how many frames
// StepSeconds runs and how far StepUntil reaches.
constexpr float kFrame = 0.02f;

// Two clocks run apart here: `now` feeds the booster handler and moves only when a test assigns
// it, while engine game time moves with Step. A boost's length is therefore tested by setting
// `now` and then stepping so that the host can notice; delays before popups and toasts are
// measured in game time.
class TessoMetaTest : public ::testing::Test {
protected:
    // Resets the fields by hand, because two tests call TearDown and SetUp in a loop on the same
    // fixture object. sdkReady, statusDone, managerUp and now are not reset here, so such a loop
    // must leave them at their defaults.
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        Engine::PlayerPrefs::DeleteAll();
        overrides = {};
        fetched.clear();
        pending = nullptr;
        events.clear();
        ids = 0;
        toasts.clear();
        offers.clear();
        confirmations.clear();
        // Static flags outlive the fixture, so a value left by an earlier test would make the
        // vetoes refuse ads from the start.
        CoinBoosterPopup::IsActive = false;
        CoinBoosterConfirmationPopup::IsActive = false;
        FelsorSDK::TessoMeta::RegisterTessoMetaTemplates();
        manager = std::make_shared<TessorinSDK::AdNetworksManager>();
        // The app's remote values, as start-up leaves them; the app itself stays asleep.
        remote = Engine::ScriptableObject::CreateInstance<FelsorSDK::RemoteConfig::RemoteGameConfig>();
        KitAppTesting::SleepingAppWith(remote);
    }
    void TearDown() override {
        // The host goes first: disposing of it takes its vetoes back from the manager, and its
        // links capture this fixture, so the manager still has to be alive.
        if (TessoMeta::instance()) TessoMeta::instance()->Dispose();
        CoinBoosterPopup::IsActive = false;
        CoinBoosterConfirmationPopup::IsActive = false;
        manager.reset();
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    // The remote switch: none leaves the key unset.
    void Switch(std::optional<bool> on) {
        // A key once set stays in `overrides` until the next SetUp; passing none does not remove
        // it.
        if (on) overrides.Set("coin_booster_enabled", *on);
        remote->Init(overrides);
    }
    // Replaces what the host would reach outside the test, then starts the service. The links go
    // in before InitializeService so that the host has them from its first step. The lambdas read
    // the fixture's members at each call, so a test may flip a gate such as sdkReady after the
    // host exists.
    TessoMeta* Create() {
        TessoMeta::Links links;
        links.handler.clock = [this] { return now; };
        links.handler.fetch = [this](const std::string& endPoint, Reply answer) {
            // The reply is parked rather than called, which lets a test decide when the
            // configuration arrives. There is one slot: a second fetch before Answer would replace
            // the first reply.
            fetched.push_back(endPoint);
            pending = std::move(answer);
        };
        links.handler.reportStart = [this](const std::string& id, float duration) {
            events.push_back("start " + id + " " + std::to_string(static_cast<int>(duration)));
        };
        links.handler.reportEnd = [this](const std::string& id) { events.push_back("end " + id); };
        links.handler.newSessionId = [this] { return "id-" + std::to_string(++ids); };
        links.sdkInitialized = [this] { return sdkReady; };
        links.statusComplete = [this] { return statusDone; };
        links.adNetworksManager = [this] { return managerUp ? manager.get() : nullptr; };
        links.onToastOpened = [this] { toasts.push_back(Engine::Time::GameTime()); };
        links.onOfferShown = [this] { offers.push_back(Engine::Time::GameTime()); };
        links.onConfirmationShown = [this] { confirmations.push_back(Engine::Time::GameTime()); };
        TessoMeta::SetLinks(std::move(links));
        FelsorSDK::TessoMeta::SingletonMonoless<TessoMeta>::InitializeService();
        return TessoMeta::instance();
    }
    // On, started, its configuration answered and its vetoes registered.
    TessoMeta* Running(const std::string& parameters) {
        // Brings the flow past its last gate: fetch made, answered, vetoes registered. It relies
        // on the three gates still being open. The second number of the parameters is the boost's
        // length in seconds, so "30,600" gives 600 s.
        Switch(true);
        TessoMeta* host = Create();
        StepUntil([&] { return pending != nullptr; });
        Answer(parameters);
        StepUntil([&] { return manager->TypedAllowCheckerCount() > 0; });
        return host;
    }
    void Answer(std::optional<std::string> parameters) {
        // A failed ASSERT returns from this helper alone; the calling test runs on with the
        // failure recorded.
        ASSERT_TRUE(pending) << "no fetch is waiting";
        // The slot is emptied before the reply runs, since the reply may lead to another fetch;
        // clearing it afterwards would drop that new reply.
        auto answer = std::exchange(pending, nullptr);
        answer(std::move(parameters));
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            app->Step(kFrame);
    }
    // The half added before the cut to int rounds to the nearest frame: 0.2 s gives 10 frames even
    // if the float quotient lands just under 10.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    bool StepUntil(const std::function<bool()>& done, int max = 500) {
        // The condition is checked before each frame, so one that already holds costs no time. The
        // default limit of 500 frames is 10 s of game time.
        for (int i = 0; i < max && !done(); ++i)
            Step();
        return done();
    }
    static void Raise(Externals::MediationAdEvent& event) {
        event.Raise("test", "unit", std::make_shared<const Externals::MediationAdInfo>());
    }
    // Each run of the flow adds one registration of either kind: a checker asked per ad type by
    // IsAdsAllowed, and an untyped condition asked by IsEarlyAllowedByConditions. Counting them
    // apart shows when one of the two is lost.
    size_t Vetoes() const { return manager->TypedAllowCheckerCount(); }
    size_t EarlyVetoes() const { return manager->EarlyConditionCount(); }

    std::unique_ptr<Engine::Application> app;
    std::shared_ptr<FelsorSDK::RemoteConfig::RemoteGameConfig> remote;
    TessorinSDK::GameVariables overrides;
    std::shared_ptr<TessorinSDK::AdNetworksManager> manager;
    // The flow's three gates, open by default so that Running passes straight through.
    bool sdkReady = true;
    bool statusDone = true;
    bool managerUp = true;
    float now = 100.0f;
    std::vector<std::string> fetched;
    Reply pending;
    std::vector<std::string> events;
    int ids = 0;
    std::vector<float> toasts, offers, confirmations;
};

TEST_F(TessoMetaTest, OffCreatesNothingAndVetoesNothing) {
    const std::vector<std::optional<bool>> switches = {std::nullopt, false};
    for (const auto& on : switches) {
        const std::string name = on ? "false" : "unset";
        // gtest has already run SetUp once, so the loop tears that state down before building a
        // fresh engine. The last round is left for gtest's own TearDown.
        TearDown();
        SetUp();
        Switch(on);
        TessoMeta* host = Create();
        StepSeconds(2);
        EXPECT_FALSE(TessoMeta::KitEnabled()) << name;
        EXPECT_FALSE(host->IsEnabled()) << name;
        EXPECT_EQ(host->GetCoinBoosterHandler(), nullptr) << name;
        EXPECT_EQ(host->GetCoinBoosterPopup(), nullptr) << name;
        EXPECT_EQ(host->GetCoinBoosterConfirmationPopup(), nullptr) << name;
        EXPECT_EQ(host->GetNotificationsPopup(), nullptr) << name;
        // A host object exists even while the switch is off, so callers can still reach these;
        // they must return without loading anything.
        host->ShowBoosterPopup();
        TessoMeta::ShowConfirmationPopup();
        StepSeconds(2);
        EXPECT_EQ(Engine::GameObject::FindObjectOfType<TessoMetaContainer>(true), nullptr) << name;
        EXPECT_EQ(Engine::GameObject::FindObjectOfType<CoinBoosterPopup>(true), nullptr) << name;
        EXPECT_EQ(Engine::GameObject::FindObjectOfType<NotificationsPopup>(true), nullptr) << name;
        EXPECT_TRUE(fetched.empty()) << name;
        EXPECT_TRUE(offers.empty() && confirmations.empty()) << name;
        EXPECT_EQ(Vetoes(), 0u) << name;
        EXPECT_EQ(EarlyVetoes(), 0u) << name;
        // Ads stay allowed with a popup flag raised, which shows by behaviour, and not just by the
        // counts, that no veto is listening.
        CoinBoosterPopup::IsActive = true;
        EXPECT_TRUE(manager->IsAdsAllowed(AdType::Interstitial)) << name;
        EXPECT_TRUE(manager->IsEarlyAllowedByConditions()) << name;
    }
}

TEST_F(TessoMetaTest, EitherPopupShownRefusesInterstitialsAndAudioButNotRewardedOrBanner) {
    Running("30,600");
    struct Case {
        bool offer;
        bool confirmation;
        bool interstitial, early, audio; // allowed
    };
    const std::vector<Case> cases = {
        {false, false, true, true, true},
        {true, false, false, false, false},
        {false, true, false, false, false},
        {true, true, false, false, false},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("offer ") + (c.offer ? "shown" : "hidden") + ", confirmation " +
                                 (c.confirmation ? "shown" : "hidden");
        // The flags are set without opening a popup or stepping a frame, so the checks also show
        // that the vetoes read them at the moment an ad is asked for.
        CoinBoosterPopup::IsActive = c.offer;
        CoinBoosterConfirmationPopup::IsActive = c.confirmation;
        EXPECT_EQ(manager->IsAdsAllowed(AdType::Interstitial), c.interstitial) << name;
        EXPECT_EQ(manager->IsEarlyAllowedByConditions(), c.early) << name;
        EXPECT_EQ(manager->IsAdsAllowed(AdType::Audio), c.audio) << name;
        EXPECT_TRUE(manager->IsAdsAllowed(AdType::Rewarded)) << name;
        EXPECT_TRUE(manager->IsAdsAllowed(AdType::Banner)) << name;
    }
}

TEST_F(TessoMetaTest, TheFlowWaitsStepByStepAndRegistersTheVetoesOncePerRun) {
    // All three gates start closed and are opened one at a time below, so each wait proves that
    // the steps before it do not let the flow through.
    sdkReady = false;
    statusDone = false;
    managerUp = false;
    Switch(true);
    TessoMeta* host = Create();
    ASSERT_TRUE(host->IsEnabled());
    ASSERT_NE(host->GetCoinBoosterHandler(), nullptr);
    EXPECT_NE(Engine::GameObject::FindObjectOfType<TessoMetaContainer>(true), nullptr);
    Step(2);
    EXPECT_NE(Engine::GameObject::FindObjectOfType<NotificationsPopup>(true), nullptr)
        << "the toast is loaded at the start step";

    StepSeconds(5);
    EXPECT_TRUE(fetched.empty()) << "waits for the SDK root";
    sdkReady = true;
    StepSeconds(1);
    EXPECT_TRUE(fetched.empty()) << "waits for the status reply";
    statusDone = true;
    StepSeconds(0.2f);
    // Comparing the whole list means that a repeated fetch would fail here too.
    ASSERT_EQ(fetched, std::vector<std::string>{"android/coins-booster-configuration"});
    StepSeconds(1);
    Answer("30,20");
    StepSeconds(1);
    EXPECT_EQ(Vetoes(), 0u) << "waits for the ad manager";
    managerUp = true;
    StepSeconds(0.2f);
    EXPECT_EQ(Vetoes(), 1u);
    EXPECT_EQ(EarlyVetoes(), 1u);
    StepSeconds(2);
    EXPECT_EQ(Vetoes(), 1u) << "one run, one registration";

    // A boost's end runs the flow again: a second fetch and a second registration.
    host->GetCoinBoosterHandler()->AddBoosterData();
    // The boost began with `now` at 100 and lasts the 20 s of "30,20", so 120 is exactly its end.
    // The frames stepped next let the handler act on it.
    now += 20.0f;
    ASSERT_TRUE(StepUntil([&] { return pending != nullptr; }));
    EXPECT_EQ(fetched.size(), 2u);
    Answer("30,20");
    StepSeconds(0.2f);
    // The first run's registrations stay in place, so the counts go from 1 to 2, and the host must
    // remember both runs in order to withdraw them.
    EXPECT_EQ(Vetoes(), 2u);
    EXPECT_EQ(EarlyVetoes(), 2u);

    // Destroyed: every registration and the handler's ad hooks are taken back.
    host->GetCoinBoosterHandler()->AddBoosterData();
    ASSERT_GT(Externals::MediationSdk::Interstitial().OnAdDisplayedEvent.Count(), 0u);
    // Others may listen to the same event, so the test expects one hook fewer, not zero. The
    // assertion above keeps `hooks - 1` from wrapping round at 0.
    const size_t hooks = Externals::MediationSdk::Interstitial().OnAdDisplayedEvent.Count();
    host->Dispose();
    EXPECT_EQ(Vetoes(), 0u);
    EXPECT_EQ(EarlyVetoes(), 0u);
    EXPECT_EQ(Externals::MediationSdk::Interstitial().OnAdDisplayedEvent.Count(), hooks - 1);
}

TEST_F(TessoMetaTest, ASixHundredSecondBoostWithAFortySecondInterstitialEndsAtSixHundredFortyThenTheToast) {
    TessoMeta* host = Running("30,600");
    CoinBoosterHandler* handler = host->GetCoinBoosterHandler();
    // The due time follows from the clock values below: 100 + 600 = 700, plus 340 - 300 = 40 s
    // while the interstitial was up, makes 740.
    now = 100.0f;
    handler->AddBoosterData();
    now = 300.0f;
    Raise(Externals::MediationSdk::Interstitial().OnAdDisplayedEvent);
    now = 340.0f;
    Raise(Externals::MediationSdk::Interstitial().OnAdHiddenEvent);

    now = 739.5f;
    Step(3);
    ASSERT_TRUE(handler->CoinBoosterDataValue()) << "600 s plus the 40 s in the ad";
    // Due at 740, but a rewarded video is on screen: nothing ends while it shows.
    now = 740.0f;
    // `now` stays at 740 from the video's start to its end, so this ad adds 0 s: the boost is due
    // as soon as it closes and ends on the next frame.
    Raise(Externals::MediationSdk::Rewarded().OnAdDisplayedEvent);
    Step(10);
    ASSERT_TRUE(handler->CoinBoosterDataValue()) << "held while paused for an ad";
    EXPECT_EQ(events, std::vector<std::string>{"start id-1 600"});
    Raise(Externals::MediationSdk::Rewarded().OnAdHiddenEvent);
    Step();
    const float endedAt = Engine::Time::GameTime();
    EXPECT_FALSE(handler->CoinBoosterDataValue());
    EXPECT_EQ(events, (std::vector<std::string>{"start id-1 600", "end id-1"})) << "ends with the start's id";
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("CoinBooster_SessionId"));

    ASSERT_TRUE(StepUntil([&] { return !toasts.empty(); }));
    // The toast is due half a second after the end; one frame of slack covers the step it falls
    // on, and 0.001 covers float rounding.
    EXPECT_NEAR(toasts.front() - endedAt, 0.5f, kFrame + 0.001f);
    EXPECT_EQ(toasts.size(), 1u);
    NotificationsPopup* toast = host->GetNotificationsPopup();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->GetTransform()->GetParent(), host->GetMetaContainer()->OriginToSpawn())
        << "placed under the container's spawn origin";
    EXPECT_EQ(fetched.size(), 2u) << "the flow runs again and fetches the configuration anew";
}

TEST_F(TessoMetaTest, APopupAskedBeforeTheConfigurationOpensASecondAfterItOnlyWithPositiveTimes) {
    struct Case {
        std::optional<std::string> answer; // none: the request failed
        bool opens;
    };
    // One zero time is enough to keep the offer closed, whichever side it is on. An empty answer
    // and a failed request open nothing either.
    const std::vector<Case> cases = {
        {"30,600", true}, {"0,600", false}, {"30,0", false}, {"", false}, {std::nullopt, false}};
    for (const Case& c : cases) {
        const std::string name = c.answer ? "\"" + *c.answer + "\"" : "an error";
        TearDown();
        SetUp();
        Switch(true);
        TessoMeta* host = Create();
        ASSERT_TRUE(StepUntil([&] { return pending != nullptr; })) << name;
        // Asked while the fetch is still out, so the host has to remember the request. Three
        // seconds then pass without an offer, longer than the one-second delay, which shows that
        // the delay starts at the answer and not at the request.
        host->ShowBoosterPopup();
        StepSeconds(3);
        EXPECT_TRUE(offers.empty()) << name << ": waits for the configuration";
        Answer(c.answer);
        const float arrivedAt = Engine::Time::GameTime();
        StepSeconds(0.9f);
        EXPECT_TRUE(offers.empty()) << name;
        // Five more seconds leave room for a late or second opening, so the count of one below
        // also rules out a repeat.
        StepSeconds(5);
        if (c.opens) {
            ASSERT_EQ(offers.size(), 1u) << name;
            EXPECT_NEAR(offers.front() - arrivedAt, 1.0f, 2 * kFrame) << name;
            EXPECT_EQ(host->GetCoinBoosterPopup()->GetTransform()->GetParent(),
                      host->GetMetaContainer()->OriginToSpawn())
                << name;
        } else {
            EXPECT_TRUE(offers.empty()) << name << ": never with zero times";
        }
        EXPECT_TRUE(confirmations.empty()) << name;
    }
}

TEST_F(TessoMetaTest, DuringABoostTheButtonsPopupIsTheConfirmation) {
    TessoMeta* host = Running("30,600");
    // The configuration is in, so the offer opens inside the call, with no frame stepped.
    host->ShowBoosterPopup();
    EXPECT_EQ(offers.size(), 1u);
    host->GetCoinBoosterHandler()->AddBoosterData();
    // The same call takes the other branch now that a boost is running: the offer count stays at 1
    // and the confirmation count rises to 1.
    host->ShowBoosterPopup();
    EXPECT_EQ(offers.size(), 1u);
    EXPECT_EQ(confirmations.size(), 1u);
    CoinBoosterConfirmationPopup* confirmation = host->GetCoinBoosterConfirmationPopup();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation, host->GetCoinBoosterConfirmationPopup()) << "loaded once";
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<CoinBoosterConfirmationPopup>(true).size(), 1u);
}

// A loadable type of this suite with a template under "LoadProbe/LoadProbe".
class LoadProbe : public FelsorSDK::TessoMeta::LoadableGameobject<LoadProbe> {
public:
    // The template sets 7, so a 0 here would mean that the object was made without it.
    int fromTemplate = 0;
};
// No template is registered for this one, which sends Load down its fallback of making a bare
// object.
class BareProbe : public FelsorSDK::TessoMeta::LoadableGameobject<BareProbe> {};

TEST_F(TessoMetaTest, LoadInstantiatesTheTemplateOnceAndThenReturnsTheExisting) {
    int builds = 0;
    Engine::Templates::Register("LoadProbe/LoadProbe", [&](Engine::GameObject* root) {
        // Counts template runs, so a second Load that built a copy and then discarded it would be
        // noticed.
        ++builds;
        root->AddComponent<LoadProbe>()->fromTemplate = 7;
    });
    LoadProbe* first = LoadProbe::Load(true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->fromTemplate, 7);
    EXPECT_EQ(first->GetGameObject()->GetName(), "LoadProbe");
    EXPECT_EQ(first->GetGameObject()->GetScene(), Engine::SceneManager::PersistentScene())
        << "kept across scenes";
    EXPECT_EQ(LoadProbe::Load(true), first);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<LoadProbe>(true).size(), 1u);

    // Without a template: a bare object of that name at the origin, in the active scene unless kept.
    BareProbe* bare = BareProbe::Load(false);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetGameObject()->GetName(), "BareProbe");
    EXPECT_NE(bare->GetGameObject()->GetScene(), Engine::SceneManager::PersistentScene());
    EXPECT_EQ(bare->GetTransform()->GetLocalScale(), Engine::Vector3(1, 1, 1));
    EXPECT_EQ(BareProbe::Load(false), bare);
}

TEST_F(TessoMetaTest, TheUiLayerIsTheFirstNamedUiInAnyCaseElseTheLast) {
    using Engine::SortingLayer;
    struct Case {
        std::vector<SortingLayer> layers;
        int id;
    };
    // The expected value is the layer's id, not its place in the list: "UI" sits second in the
    // first row and yields 3. In the second row two names match and the earlier wins. The third
    // shows that the whole name must match: neither "UIX" nor "gui" counts, so the last layer's 9
    // is returned.
    const std::vector<Case> cases = {
        {{{0, "Default"}, {3, "UI"}, {4, "Top"}}, 3},
        {{{0, "Default"}, {5, "Ui"}, {6, "ui"}}, 5},
        {{{0, "Default"}, {2, "UIX"}, {9, "gui"}}, 9},
        {{{0, "Default"}, {4, "Back"}}, 4},
        {{}, 0}, // the default list, "Default" alone
    };
    for (const Case& c : cases) {
        SortingLayer::SetLayers(c.layers);
        EXPECT_EQ(TessoMetaContainer::GetUiLayerOrLast(), c.id) << c.layers.size() << " layers";
    }
}

TEST_F(TessoMetaTest, TheContainerDrawsOverTheScreenOrThroughTheMainCameraOnTheUiLayer) {
    // UI is neither first nor last in this list, so an id of 7 on the canvas cannot come from a
    // fallback to either end.
    Engine::SortingLayer::SetLayers({{0, "Default"}, {7, "UI"}, {8, "Front"}});
    auto* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();

    TessoMetaContainer* container = TessoMetaContainer::Load(true);
    ASSERT_NE(container, nullptr);
    Engine::UI::Canvas* canvas = container->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(canvas->GetGameObject(), container->GetGameObject()) << "the template's own canvas";
    Engine::UI::RectTransform* origin = container->OriginToSpawn();
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->GetParent(), container->GetTransform());
    EXPECT_NE(origin->GetGameObject()->GetComponent<TessorinSDK::UISafeArea>(), nullptr);
    EXPECT_EQ(canvas->renderMode, Engine::UI::RenderMode::ScreenSpaceOverlay);

    // The switch sets more than the render mode: the camera, the sorting layer and the order go
    // with it, all within the call and without a frame.
    container->SetUseWorldCamera(true);
    EXPECT_TRUE(container->UseWorldCamera());
    EXPECT_EQ(canvas->renderMode, Engine::UI::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera.Get(), camera);
    EXPECT_EQ(canvas->sortingLayerID, 7);
    EXPECT_EQ(canvas->sortingOrder, 32767);

    container->SetUseWorldCamera(false);
    EXPECT_EQ(canvas->renderMode, Engine::UI::RenderMode::ScreenSpaceOverlay);
    // The spawn origin brings the canvas back to the flag's mode.
    canvas->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
    container->OriginToSpawn();
    EXPECT_EQ(canvas->renderMode, Engine::UI::RenderMode::ScreenSpaceOverlay);

    // The host's switch reaches its container.
    Switch(true);
    // Made after the container, so the host has to find the one already there; a second container
    // would leave `canvas` watching the wrong object.
    TessoMeta* host = Create();
    ASSERT_EQ(host->GetMetaContainer(), container) << "the existing container is found, not made again";
    host->SetWorldCameraMode(true);
    EXPECT_TRUE(container->UseWorldCamera());
    EXPECT_EQ(canvas->renderMode, Engine::UI::RenderMode::ScreenSpaceCamera);
}

} // namespace
