// Start-up from the boot scene: the wait for the SDK, the binding of remote values, the first-launch
// flag, the app-open-ad wait and the choice of the first scene, on fixed frames of game time.

#include "kit/app/FelsorApp.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Externals/HostedDependencies.h"
#include "Externals/Ping.h"
#include "api/APIService.h"
#include "core/analytics/Analytics.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/CoreService.h"
#include "core/startup/CoreServiceBase.h"
#include "core/startup/InternetDetector.h"
#include "core/ui/UIGameEvent.h"
#include "kit/app/FelsorAppBeta.h"
#include "kit/variables/Variables.h"

namespace {

using Engine::PlayerPrefs;
using FelsorSDK::App::FelsorApp;
using FelsorSDK::App::FelsorAppBeta;
using FelsorSDK::App::SkinDesc;

// Length of one step in seconds. The time tolerances in the tests are given as multiples of it.
constexpr float kFrame = 1.0f / 60.0f;

// The status reply's game variables, as the SDK's remote configuration holds them.
class GameValues : public TessorinSDK::RemoteConfigBase {
public:
    // Open to the tests, which fill it before or after the SDK is ready to stand for an early or
    // late reply.
    TessorinSDK::GameVariables values;
    void Initialize() override { _state->isInitialized = true; }
    const TessorinSDK::GameVariables& GetAllGameValues() const override { return values; }
};

// The SDK's first gate, opened when the test says.
class GatedCore : public TessorinSDK::CoreServiceBase {
public:
    bool open = true;
    // Copies open when the SDK calls it, so a test that wants the gate shut must set open to false
    // before the first frame.
    void Initialize() override { _isInitialized = open; }
    void Open() { _isInitialized = true; }
};

// App-open ads by the game clock: pending for the cold start, then on screen, until given times.
class ScriptedAppOpenAds : public TessorinSDK::IAppOpenAds {
public:
    // Seconds of game time. With the zeros left as they are, no ad is pending or showing at any
    // time.
    float waitingColdStartUntil = 0;
    float showingFrom = 0, showingUntil = 0;
    bool IsWaitingColdStart() const override { return Engine::Time::GameTime() < waitingColdStartUntil; }
    bool IsShowing() const override {
        const float now = Engine::Time::GameTime();
        // The start counts and the end does not. With a wait until 1 and a showing from 1 to 3, an
        // ad is present without a gap up to 3 s.
        return now >= showingFrom && now < showingUntil;
    }
};

// The platform's API service, whose status reply carries the game variables, answered when the test says.
class StatusService : public TessorinSDK::APIService {
public:
    bool statusComplete = false;
    void Initialize() override { OnInitializationSuccess(); }
    bool IsStatusComplete() const override { return statusComplete; }
};

class RecordingRewards : public FelsorSDK::App::IRewardsConfig {
public:
    // Must be set before Init runs, because calling an empty std::function throws.
    std::function<void()> onInit;
    void Init() override { onInit(); }
};

// Hears the SDK's panel commands and native popups.
class UiRecorder : public TessorinSDK::GameEventListener {
public:
    std::vector<std::string> shown;
    void OnEventRaised(std::shared_ptr<TessorinSDK::GameEventData> data, std::function<void()>) override {
        // The casts pick out panel and popup events, and anything else raised on the channel is
        // ignored. The prefix keeps the two kinds apart in one ordered list.
        if (auto ui = std::dynamic_pointer_cast<TessorinSDK::UIEventData>(data);
            ui && ui->EventType == TessorinSDK::UIEventType::ShowPanel)
            shown.push_back("panel " + ui->TargetName);
        if (auto popup = std::dynamic_pointer_cast<TessorinSDK::MobileNativePopupEventData>(data))
            shown.push_back("popup " + popup->message);
    }
};

struct Loaded {
    std::string scene;
    // Game time at which the scene was built, used to measure the waits.
    float at;
};

class FelsorAppTest : public ::testing::Test {
protected:
    FelsorAppTest() {
        // The process id and the test's name keep parallel runs and other tests out of this
        // directory.
        dataDir = std::filesystem::path(testing::TempDir()) /
                  ("felsor_app_" + std::to_string(::getpid()) + "_" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
        // An application is already running when a test body starts, so MakeSdk can be called
        // straight away.
        Restart();
    }
    ~FelsorAppTest() override {
        // Members are destroyed in reverse order, which would drop ads, rewards and log before
        // app. Ending the application here lets it shut down while they still exist.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
        // Hosted analytics may still be writing its file there from its own thread.
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    // A new process on the same stored state, or (fresh) on none.
    void Restart(bool fresh = false) {
        // The old application is shut down and destroyed first. Assigning from make_unique alone
        // would build the new one while the old one still lived.
        if (app) app->Quit();
        app.reset();
        // A new number means a new, empty directory. Without it the next application opens the
        // same directory and finds the stored first-launch flag.
        if (fresh) ++install;
        std::filesystem::create_directories(dataDir / std::to_string(install));
        Engine::Debug::SetStderrEnabled(false);
        // Clears the log and the list of loads, so a table case sees nothing from the case before
        // it. Fields such as skins and ads are kept.
        log.Clear();
        loaded.clear();
        Engine::ApplicationOptions options;
        options.dataDir = dataDir / std::to_string(install);
        app = std::make_unique<Engine::Application>(options);
        app->Start();
        auto scene = [this](const std::string& name) {
            // The name is captured by value because the callback runs long after this lambda has
            // returned.
            return Engine::SceneDefinition{name, [this, name](Engine::Scene) {
                                               loaded.push_back({name, Engine::Time::GameTime()});
                                           }};
        };
        // Boot must stay at index 0, which the tests load by number. It is not recorded in loaded,
        // so an entry there means that start-up moved on.
        Engine::SceneManager::SetBuildList({{"Boot", [this](Engine::Scene) { BuildBoot(); }},
                                            scene("Intro"),
                                            scene("Main"),
                                            scene("Other")});
        // Replaced on every restart, so a test fills in the bound variables after Restart and
        // before the boot scene is built.
        remote = Engine::ScriptableObject::CreateInstance<FelsorSDK::RemoteConfig::RemoteGameConfig>();
    }

    // The SDK root: its own first gate unless the test gives one.
    void MakeSdk(std::shared_ptr<TessorinSDK::CoreServiceBase> gate = nullptr,
                 std::vector<std::shared_ptr<TessorinSDK::TNService>> services = {}) {
        auto* object = Engine::GameObject::Create("TessorinSDK");
        // Kept inactive while its fields are filled, so the root does not wake half set up.
        object->SetActive(false);
        auto* root = object->AddComponent<TessorinSDK::TessorinMeta>();
        root->_tessorinMetaSetting =
            Engine::ScriptableObject::CreateInstance<TessorinSDK::TessorinMetaSetting>();
        // core is renewed just when no gate is passed in. A test that brings its own gate must not
        // steer it through core.
        if (!gate) gate = core = Engine::ScriptableObject::CreateInstance<GatedCore>();
        root->_coreService = gate;
        // Created anew here, so game variables can be set after MakeSdk and not before.
        gameValues = Engine::ScriptableObject::CreateInstance<GameValues>();
        root->_remoteConfigService = gameValues;
        root->_analytics = Engine::ScriptableObject::CreateInstance<TessorinSDK::Analytics>();
        root->_services = std::move(services);
        // The root is made before the boot scene is loaded and has to survive that load.
        Engine::Object::DontDestroyOnLoad(object);
        object->SetActive(true);
    }

    // Runs when scene 0 loads and copies the fixture's fields into the components. Changes to
    // skins, forcedSkin or the default scenes after that have no effect on the run.
    void BuildBoot() {
        auto* appObject = Engine::GameObject::Create("FelsorApp");
        appObject->SetActive(false);
        felsorApp = appObject->AddComponent<FelsorApp>();
        felsorApp->remoteGameConfig = remote;
        felsorApp->skins = skins;
        felsorApp->defaultSceneName = defaultSceneName;
        felsorApp->defaultSceneNameForFirstLaunch = defaultSceneNameForFirstLaunch;
        felsorApp->forcedSkin = forcedSkin;
        // The same object as the SDK root's remote configuration, so both read the same values.
        // MakeSdk must have run by now.
        felsorApp->tnRemoteConfig = gameValues;
        // The component gets a raw pointer, and the fixture's shared_ptr keeps the ads alive.
        if (ads) felsorApp->appOpenAds = ads.get();
        auto* betaObject = Engine::GameObject::Create("FelsorAppBeta");
        betaObject->SetActive(false);
        beta = betaObject->AddComponent<FelsorAppBeta>();
        beta->felsorApp = felsorApp;
        beta->rewardsConfig = rewards;
        // Both objects are activated after the two components are linked, so neither wakes with
        // missing fields.
        appObject->SetActive(true);
        betaObject->SetActive(true);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            app->Step(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame, so 3 s gives 180 steps even if the division falls
    // slightly below 180.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    bool StepUntil(const std::function<bool()>& done, int max = 600) {
        // Tests the condition before each step, so nothing runs if it already holds. The default
        // limit of 600 steps is 10 s.
        for (int i = 0; i < max && !done(); ++i)
            Step();
        return done();
    }
    // The boot scene, then frames until start-up has loaded a scene (or `seconds` have passed).
    std::optional<Loaded> Launch(float seconds = 10) {
        Engine::SceneManager::LoadScene(0);
        StepUntil([this] { return !loaded.empty(); }, static_cast<int>(seconds / kFrame));
        // An empty result means that start-up loaded nothing within the time given, which several
        // tests expect.
        if (loaded.empty()) return std::nullopt;
        return loaded.front();
    }
    void SetSkinName(const std::string& id) { gameValues->values.Set(FelsorApp::SKIN_NAME_VARIABLE, id); }
    // Separates a key that was never written (no value) from a stored 0, since a first launch
    // without a first-launch scene leaves the key absent.
    static std::optional<int> StoredFlag() {
        if (!PlayerPrefs::HasKey(FelsorApp::IS_FIRST_LAUNCH_KEY)) return std::nullopt;
        return PlayerPrefs::GetInt(FelsorApp::IS_FIRST_LAUNCH_KEY, -1);
    }

    std::filesystem::path dataDir;
    int install = 0;
    std::unique_ptr<Engine::Application> app;
    Engine::LogCapture log;
    std::vector<Loaded> loaded;
    std::shared_ptr<FelsorSDK::RemoteConfig::RemoteGameConfig> remote;
    std::shared_ptr<GameValues> gameValues;
    std::shared_ptr<GatedCore> core;
    std::vector<SkinDesc> skins;
    std::string defaultSceneName, defaultSceneNameForFirstLaunch;
    std::string forcedSkin = FelsorApp::DEFAULT_SKIN_NAME;
    std::shared_ptr<ScriptedAppOpenAds> ads;
    std::shared_ptr<RecordingRewards> rewards;
    FelsorApp* felsorApp = nullptr;
    FelsorAppBeta* beta = nullptr;
};

TEST_F(FelsorAppTest, AFirstLaunchSceneIsLoadedOnceAndTheClearedFlagIsStored) {
    // The fields are the id, the normal scene and the first-launch scene. The skin "intro"
    // therefore gives "Intro" on the first run and "Main" afterwards.
    skins = {{"plain", "Other", ""}, {"intro", "Main", "Intro"}};
    MakeSdk();
    SetSkinName("intro");
    auto first = Launch();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->scene, "Intro");
    EXPECT_EQ(StoredFlag(), 0);

    // The next run of the program, on the same stored state.
    Restart();
    // The earlier SDK objects went away with their application, so the root and the skin variable
    // are set up again. The skins field is kept by Restart.
    MakeSdk();
    SetSkinName("intro");
    auto next = Launch();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->scene, "Main");
    // Restart emptied the list, so this counts the second run alone.
    EXPECT_EQ(loaded.size(), 1u) << "one scene load per run";
}

TEST_F(FelsorAppTest, TheSceneFollowsTheRemoteSkinAndTheFirstLaunchFlag) {
    const SkinDesc plain{"plain", "Other", ""}, intro{"intro", "Main", "Intro"},
        fallback{"default", "Main", ""};
    const struct Case {
        const char* what;
        std::vector<SkinDesc> skins;
        std::optional<std::string> skinName; // the status reply's game variable
        std::optional<int> storedFlag;
        std::string forcedSkin;
        std::string defaultScene, defaultFirstScene;
        // No value means that no scene may load at all.
        std::optional<std::string> expected;
        // No value means that the key must still be absent. The flag is cleared when a
        // first-launch scene is used: "plain" has none and leaves it unset, while "intro" stores
        // 0.
        std::optional<int> flagAfter;
    } cases[] = {
        {"first launch, skin with a first-launch scene",
         {plain, intro},
         "intro",
         {},
         "default",
         "",
         "",
         "Intro",
         0},
        {"later launch of that skin", {plain, intro}, "intro", 0, "default", "", "", "Main", 0},
        {"first launch, skin without one: the flag stays",
         {plain, intro},
         "plain",
         {},
         "default",
         "",
         "",
         "Other",
         {}},
        {"a flag stored as 2 still reads as a first launch",
         {plain, intro},
         "intro",
         2,
         "default",
         "",
         "",
         "Intro",
         0},
        {"unknown remote skin: the first skin", {plain, intro}, "nope", 0, "default", "", "", "Other", 0},
        {"the skin id matches case for case", {plain, intro}, "Intro", 0, "default", "", "", "Other", 0},
        {"no remote skin anywhere: the default id", {plain, fallback}, {}, 0, "default", "", "", "Main", 0},
        {"no remote skin, no default skin: the first", {intro, plain}, {}, 0, "default", "", "", "Main", 0},
        {"a forced skin is ignored outside the editor",
         {plain, intro},
         "plain",
         0,
         "intro",
         "",
         "",
         "Other",
         0},
        {"no skins: the default scene", {}, {}, {}, "default", "Main", "", "Main", {}},
        {"no skins, first launch: its default scene", {}, {}, {}, "default", "Main", "Intro", "Intro", 0},
        {"no skins, later launch", {}, {}, 0, "default", "Main", "Intro", "Main", 0},
        {"no skins and no default scene", {}, {}, {}, "default", "", "Intro", {}, {}},
        {"a scene that is not in the build", {{"x", "Nowhere", ""}}, "x", 0, "default", "", "", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives the case an empty store, so it has to come before the stored flag is written
        // below.
        Restart(true);
        skins = c.skins;
        forcedSkin = c.forcedSkin;
        defaultSceneName = c.defaultScene;
        defaultSceneNameForFirstLaunch = c.defaultFirstScene;
        if (c.storedFlag) PlayerPrefs::SetInt(FelsorApp::IS_FIRST_LAUNCH_KEY, *c.storedFlag);
        // Comes before SetSkinName, which writes into the gameValues object created here.
        MakeSdk();
        if (c.skinName) SetSkinName(*c.skinName);
        // Start-up normally loads about half a second after the SDK is ready, so 5 s without a
        // scene counts as no load.
        auto first = Launch(5);
        if (c.expected) {
            ASSERT_TRUE(first);
            EXPECT_EQ(first->scene, *c.expected);
        } else {
            EXPECT_FALSE(first);
        }
        EXPECT_EQ(StoredFlag(), c.flagAfter);
    }
    // The last case says why nothing was loaded.
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "[FelsorSDK][App] Failed to start loading scene: Nowhere"));
}

TEST_F(FelsorAppTest, NoSceneLoadsWithoutSkinsOrADefaultSceneAndTheWarningSaysSo) {
    // A first-launch scene alone is not enough: with no default scene, start-up stops before it
    // looks at this one.
    defaultSceneNameForFirstLaunch = "Intro";
    MakeSdk();
    EXPECT_FALSE(Launch(3));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning,
                     "[FelsorSDK][App] No scenes to load: 'skins' is empty and 'defaultSceneNameToLoad' "
                     "is null or empty."));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().GetName(), "Boot");
}

TEST_F(FelsorAppTest, OutsideTheBootSceneStartUpLoadsNothing) {
    skins = {{"plain", "Main", ""}};
    MakeSdk();
    Engine::SceneManager::LoadScene(0);
    // Builds and wakes the boot objects, while start-up's own load is still to come.
    Step();
    // The boot scene's objects are kept; another scene becomes the active one before start-up's load.
    Engine::SceneManager::LoadScene("Other");
    Step(2);
    // Drops the record of the "Other" load made by the test, so anything left later comes from
    // start-up.
    loaded.clear();
    // Well past the half second after which a load would normally follow.
    StepSeconds(3);
    EXPECT_TRUE(loaded.empty());
}

// The scene load waits until no app-open ad is pending or showing, then 0.5 s of game time more.
TEST_F(FelsorAppTest, APendingOrShowingAppOpenAdMovesTheLoadToHalfASecondAfterIt) {
    const struct {
        const char* what;
        float waitingUntil, showingFrom, showingUntil;
        // The moment from which no ad is pending or showing. In the last row the wait ends at 1 s
        // but the showing ends at 3 s, so 3 s counts.
        float adGoneAt;
    } cases[] = {
        {"no app-open ad", 0, 0, 0, 0},
        {"the cold-start ad awaited until 3 s", 3.0f, 0, 0, 3.0f},
        {"an ad on screen until 3 s", 0, 0, 3.0f, 3.0f},
        {"awaited until 1 s, then on screen until 3 s", 1.0f, 1.0f, 3.0f, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart(true);
        skins = {{"plain", "Main", ""}};
        ads = std::make_shared<ScriptedAppOpenAds>();
        ads->waitingColdStartUntil = c.waitingUntil;
        ads->showingFrom = c.showingFrom;
        ads->showingUntil = c.showingUntil;
        MakeSdk();
        float readyAt = -1;
        // Added after MakeSdk and before Launch, so the moment of readiness is not missed.
        TessorinSDK::TessorinMeta::OnInitialized += [&](bool) { readyAt = Engine::Time::GameTime(); };
        auto first = Launch();
        ASSERT_TRUE(first);
        ASSERT_GE(readyAt, 0);
        // Checks the premise of the table: if the SDK became ready after the ads, the delay could
        // not be put down to them.
        ASSERT_LT(readyAt, 1.0f) << "the SDK is ready before any of the ads is gone";
        // With an ad until 3 s and an SDK ready before 1 s this gives 3.5 s; without an ad it is
        // half a second after readiness.
        const float expectedAt = std::max(readyAt, c.adGoneAt) + 0.5f;
        // The wait sees the ad gone in the first frame after it, and the asynchronous load lands a frame
        // later.
        EXPECT_GE(first->at, expectedAt);
        // Together with the check above this allows a load up to four frames late, about 0.07 s,
        // but none that is early.
        EXPECT_NEAR(first->at, expectedAt, 4 * kFrame);
    }
}

// Woken, OnStarted (the override store and the SDK facade hooked in before the SDK is ready), the
// SDK ready, the values bound, OnRemoteConfigInitialized (the reward table), the flag, the coin
// booster, then the load.
TEST_F(FelsorAppTest, StartUpRunsInOrderAndWaitsForTheSdkWithoutATimeOut) {
    skins = {{"plain", "Main", ""}};
    auto bound = std::make_shared<FelsorSDK::Variables::IntVariable>();
    // The variable is made with make_shared, so the test calls OnEnable itself.
    bound->OnEnable();
    remote->intVariables = {{}};
    remote->intVariables[0].name = "lives";
    remote->intVariables[0].variable = bound;
    std::vector<std::string> record;
    rewards = std::make_shared<RecordingRewards>();
    // Records the bound value at this moment: "lives 9" proves that the remote values are in place
    // before the reward table is built.
    rewards->onInit = [&] { record.push_back("rewards, lives " + std::to_string(bound->Value())); };
    // Reads felsorApp when called, so it may be set before the boot scene has created that
    // component.
    FelsorApp::SetCoinBoosterServiceStart([&] {
        record.push_back(
            std::string("coin booster, flag ") +
            (felsorApp->IsFirstLaunch() && felsorApp->IsFirstLaunch()->Value() ? "set" : "missing"));
    });
    MakeSdk();
    // Set before the first frame, while the SDK has yet to call Initialize on the gate.
    core->open = false;
    gameValues->values.Set("lives", int32_t{9});
    Engine::SceneManager::LoadScene(0);
    // Creates felsorApp but ends before OnStarted is raised, so the handlers below can still be
    // added in time.
    Step();
    ASSERT_NE(felsorApp, nullptr);
    felsorApp->OnStarted += [&] {
        record.push_back(std::string("started, sdk ") +
                         (TessorinSDK::TessorinMeta::IsInitialized() ? "ready" : "not ready"));
    };
    // Added after the companion's handler and so called after it, which is why the rewards entry
    // comes first in the record.
    felsorApp->OnRemoteConfigInitialized += [&] { record.push_back("remote values bound"); };

    StepSeconds(60);
    EXPECT_TRUE(loaded.empty()) << "no time-out: start-up holds while the SDK is not ready";
    EXPECT_EQ(record, (std::vector<std::string>{"started, sdk not ready"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[SDKBridge] Failed to initialize TN SDK Services"))
        << "the companion hooked the facade in before the SDK was ready";
    // The variable keeps its initial 0, although the value 9 has been waiting since before the
    // boot scene.
    EXPECT_EQ(bound->Value(), 0);

    core->Open();
    const float openedAt = Engine::Time::GameTime();
    ASSERT_TRUE(StepUntil([&] { return !loaded.empty(); }));
    EXPECT_EQ(record, (std::vector<std::string>{"started, sdk not ready", "rewards, lives 9",
                                                "remote values bound", "coin booster, flag set"}));
    // Half a second from the opening of the gate, with six frames, 0.1 s, left for the steps in
    // between.
    EXPECT_NEAR(loaded.front().at - openedAt, 0.5f, 6 * kFrame);
    // The one handler counted is the test's own, added above.
    EXPECT_EQ(felsorApp->OnStarted.Count(), 1u) << "the companion's handlers ran once and left";
    EXPECT_EQ(felsorApp->OnRemoteConfigInitialized.Count(), 1u);
    // Binding also stores the value in PlayerPrefs under a prefixed key.
    EXPECT_EQ(PlayerPrefs::GetInt("Gamec_lives", 0), 9);
}

// The SDK is ready before the platform's status reply; its per-user game variables must still
// reach the bound variables, so the binding waits for the reply, at most 10 s of real time.
TEST_F(FelsorAppTest, TheBindingWaitsForThePlatformsStatusWithinItsBound) {
    const struct {
        const char* what;
        std::optional<float> statusAt; // after the SDK is ready; none: never
        int expectedLives;
        float boundAfter;
    } cases[] = {
        {"the status answers 2 s after the SDK", 2.0f, 9, 2.0f},
        {"no status: bound after 10 s without it", std::nullopt, 4, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart(true);
        skins = {{"plain", "Main", ""}};
        auto lives = std::make_shared<FelsorSDK::Variables::IntVariable>();
        lives->OnEnable();
        // The value held before binding. It survives when no status arrives, so 4 means that the
        // remote 9 was never taken.
        lives->Value(4);
        remote->intVariables = {{}};
        remote->intVariables[0].name = "lives";
        remote->intVariables[0].variable = lives;
        auto api = Engine::ScriptableObject::CreateInstance<StatusService>();
        // Adds an API service whose status is still open. The other tests pass no services and
        // therefore do not wait for a status.
        MakeSdk(nullptr, {api});
        float readyAt = -1, boundAt = -1;
        // Unscaled time, because the bound on the wait is one of real time and not of game time.
        TessorinSDK::TessorinMeta::OnInitialized += [&](bool) { readyAt = Engine::Time::UnscaledTime(); };
        Engine::SceneManager::LoadScene(0);
        Step();
        felsorApp->OnRemoteConfigInitialized += [&] { boundAt = Engine::Time::UnscaledTime(); };
        // The SDK becomes ready although the status is still open, so the wait that follows
        // belongs to start-up and not to the SDK.
        ASSERT_TRUE(StepUntil([&] { return readyAt >= 0; }));
        if (c.statusAt) {
            StepSeconds(*c.statusAt);
            EXPECT_LT(boundAt, 0) << "not bound before the status";
            // Set before the status is marked complete, and no frame runs in between, so the
            // binding is sure to read 9.
            gameValues->values.Set("lives", int32_t{9});
            api->statusComplete = true;
        }
        // Up to 1200 frames, or 20 s, so the 10 s bound can run out within the loop.
        ASSERT_TRUE(StepUntil([&] { return boundAt >= 0; }, 1200));
        EXPECT_NEAR(boundAt - readyAt, c.boundAfter, 2 * kFrame);
        EXPECT_EQ(lives->Value(), c.expectedLives);
        // The warning is expected exactly when the status never came.
        EXPECT_EQ(log.Contains(Engine::LogLevel::Warning, "No status reply from the platform"), !c.statusAt);
        // Start-up goes on to its scene in both cases, so a missing status delays it but does not
        // stop it.
        ASSERT_TRUE(StepUntil([&] { return !loaded.empty(); }));
    }
}

// The SDK's own start-up may already have waited for the status: the binding's bound counts from
// the start-up, not from the SDK's readiness, so the two waits overlap instead of adding up.
TEST_F(FelsorAppTest, TheStatusBoundCountsFromTheStartUpNotFromTheSdksReadiness) {
    skins = {{"plain", "Main", ""}};
    auto api = Engine::ScriptableObject::CreateInstance<StatusService>();
    MakeSdk(nullptr, {api});
    // Holds the SDK back, so part of the 10 s bound passes before it is ready.
    core->open = false;
    float boundAt = -1;
    Engine::SceneManager::LoadScene(0);
    Step();
    const float startedAt = Engine::Time::RealtimeSinceStartup();
    felsorApp->OnRemoteConfigInitialized += [&] { boundAt = Engine::Time::RealtimeSinceStartup(); };
    StepSeconds(8);
    core->Open();
    ASSERT_TRUE(StepUntil([&] { return boundAt >= 0; }, 1200));
    // The gate opens at 8 s, leaving about 2 s to wait. A bound counted from readiness would end
    // near 18 s.
    EXPECT_NEAR(boundAt - startedAt, 10.0f, 3 * kFrame);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No status reply from the platform within 10 s"));
}

TEST_F(FelsorAppTest, AFailingRewardTableIsLoggedAndStartUpGoesOn) {
    skins = {{"plain", "Main", ""}};
    rewards = std::make_shared<RecordingRewards>();
    // Thrown from the reward table's Init, in the middle of start-up. The scene below shows that
    // the error is caught there.
    rewards->onInit = [] { throw std::runtime_error("duplicate reward key"); };
    MakeSdk();
    auto first = Launch();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->scene, "Main");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "duplicate reward key"));
}

// The SDK's first gate held for good: no scene, and the player is told why. Offline the SDK's own
// retry panel says it; a negative dependency answer is silent in the SDK, so start-up shows the SDK's
// error message and logs the reason.
TEST_F(FelsorAppTest, AnSdkThatNeverInitializesLoadsNoSceneAndShowsWhy) {
    const struct {
        const char* what;
        bool online;
        const char* dependencies;
        std::vector<std::string> shown;
        // Whether start-up itself logs the reason, which it does for the refused dependencies and
        // not when offline.
        bool logged;
    } cases[] = {
        {"offline", false, Externals::HostedDependencies::kAvailable, {"panel PanelNoInternet"}, false},
        {"hosted services unavailable",
         true,
         "UnavailableUpdating",
         {"popup " + std::string(TessorinSDK::CoreService::_MSG_ERROR)},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart(true);
        skins = {{"plain", "Main", ""}};
        // This and the two settings below go through static setters outside the fixture, so each
        // case sets all three again before the SDK root wakes.
        TessorinSDK::InternetDetector::SetHttpProbeUrls({});
        Externals::Ping::SetScript({c.online, 0.0f, 9});
        Externals::HostedDependencies::SetStatus(c.dependencies);
        auto gate = Engine::ScriptableObject::CreateInstance<TessorinSDK::CoreService>();
        gate->_uiEvents = Engine::ScriptableObject::CreateInstance<TessorinSDK::UIGameEvent>();
        auto* recorder = Engine::GameObject::Create("recorder")->AddComponent<UiRecorder>();
        Engine::Object::DontDestroyOnLoad(recorder->GetGameObject());
        // Registered before the root exists, so the recorder misses no message from the gate.
        gate->_uiEvents->RegisterListener(recorder);
        MakeSdk(gate);

        EXPECT_FALSE(Launch(30));
        EXPECT_FALSE(TessorinSDK::TessorinMeta::IsInitialized());
        // Compares the whole list, so a message shown again during the 30 s would fail as well.
        EXPECT_EQ(recorder->shown, c.shown);
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error,
                               "[FelsorSDK][App] The game cannot start: the SDK's hosted "
                               "services are unavailable (UnavailableUpdating)"),
                  c.logged);
    }
}

TEST_F(FelsorAppTest, AnSdkRootWithoutItsStartUpDataHoldsStartUpAndTheLogSaysWhy) {
    skins = {{"plain", "Main", ""}};
    MakeSdk();
    // Removed after the root is active but before the first frame. Start-up must then report the
    // missing service instead of waiting in silence.
    TessorinSDK::TessorinMeta::Instance()->_coreService = nullptr;
    EXPECT_FALSE(Launch(5));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error,
                     "[FelsorSDK][App] The game cannot start: the SDK has no core service to start with"));
}

} // namespace
