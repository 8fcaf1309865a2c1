/*
 * Runs the game's scenes inside a test by stepping an Engine::Application by hand in fixed frames,
 * so the test decides how much game time passes. SceneTest::MakeSdk puts fake services under a
 * real TessorinMeta root and belongs before BootToMenu, which otherwise supplies a bare SDK. The
 * fakes and a resource listener append text lines to the fixture's Record, so the order of events
 * across services can be compared. The usual path then goes through PlayToLevel, TapToPlay,
 * WinLevel and Continue, each relying on what the one before brought up. Restart replaces the
 * application over the same data folder to test what was saved.
 */
#pragma once

// Shared by the scene suites: the game's build list on the game's data, an SDK root of fakes
// that writes every hand-off into one ordered record, and steps from the boot scene to a level.

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/UI/UI.h"
#include "ads/AdService.h"
#include "ads/AudioAds.h"
#include "api/APIService.h"
#include "api/ScoreStatSender.h"
#include "core/rateus/RateUs.h"
#include "core/remoteconfig/RemoteConfigBase.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/CoreServiceBase.h"
#include "flow/config/MyBuildSettings.h"
#include "flow/controllers/MainController.h"
#include "flow/economy/EconomyManager.h"
#include "flow/loading/LoadingScreenController.h"
#include "flow/menu/MainMenuLogic.h"
#include "flow/state/Statistics.h"
#include "play/SpriteShapes.h"
#include "puzzle/level/PlatformServices.h"
#include "puzzle/resources/ResourceHandler.h"
#include "scenes/GameScenes.h"
#include "support/BareSdk.h"
#include "ui/popups/CalendarPopup.h"
#include "ui/popups/CoinOfferPopup.h"
#include "ui/popups/HealthPopup.h"
#include "ui/popups/PrefabProvider.h"
#include "ui/popups/RestartPopup.h"
#include "ui/popups/RewardOfferPopup.h"
#include "ui/popups/ShopPopup.h"
#include "ui/popups/SimplePopups.h"

namespace SceneTesting {

using Record = std::vector<std::string>;
// Sixty steps make one second of game time, so a limit of 600 steps is ten seconds.
constexpr float kFrame = 1.0f / 60.0f;

// The tracker's reports, without the other lines around them.
inline Record Reports(const Record& record) {
    // rfind with position 0 tests for a prefix. "start 12" is kept, while "score 5 amount unset"
    // is dropped; the order of the kept lines does not change.
    Record out;
    for (const auto& line : record)
        if (line.rfind("start ", 0) == 0 || line.rfind("complete ", 0) == 0 || line.rfind("failed ", 0) == 0)
            out.push_back(line);
    return out;
}

// Keeps a missing number apart from a real 0 in the recorded line.
inline std::string Number(std::optional<int> value) {
    return value ? std::to_string(*value) : "unset";
}

// Writes the event and the level index and leaves the other arguments out, so tests on the record
// do not depend on them.
class RecordingTracker : public TessorinApi::EventTracker {
public:
    // Not owned, and used without a null check: it must be set before the first report, which
    // MakeSdk does before the root is activated.
    Record* record = nullptr;
    void LevelStart(int levelIdx, bool, TessorinApi::Difficulty) override {
        record->push_back("start " + std::to_string(levelIdx));
    }
    void LevelComplete(int levelIdx, bool, std::optional<int>, std::optional<int>,
                       TessorinApi::Difficulty) override {
        record->push_back("complete " + std::to_string(levelIdx));
    }
    void LevelFailed(int levelIdx, bool, std::optional<int>, std::optional<int>,
                     TessorinApi::Difficulty) override {
        record->push_back("failed " + std::to_string(levelIdx));
    }
};

class FakeApiService : public TessorinSDK::APIService {
public:
    RecordingTracker tracker;
    // Reports success within the call, so start-up does not wait on a network answer.
    void Initialize() override { OnInitializationSuccess(); }
    // The platform's status has answered: start-up binds its remote values at once.
    bool IsStatusComplete() const override { return true; }
    // The method is const but callers need a tracker they can report to, hence the cast. The
    // tracker is part of this service, so the pointer is good for as long as the service lives.
    TessorinApi::EventTracker* EventTracker() const override {
        return const_cast<RecordingTracker*>(&tracker);
    }
};

class RecordingAds : public TessorinSDK::AdNetworksManager {
public:
    Record* record = nullptr;
    // The callback runs before this returns, as if the ad had closed at once, so whatever waits
    // for the ad goes on in the same frame. The line holds the game time, which lets tests check
    // the spacing of ads.
    void ShowInterstitialStandard(std::function<void()> callback) override {
        record->push_back("interstitial standard at " + std::to_string(Engine::Time::GameTime()));
        if (callback) callback();
    }
};

class FakeAdService : public TessorinSDK::AdService {
public:
    // Made together with the service, not in Initialize, so MakeSdk can hand it the record
    // beforehand.
    std::shared_ptr<RecordingAds> ads = std::make_shared<RecordingAds>();
    void Initialize() override {
        // Set before success is reported, so code that reacts to the success already finds the
        // manager.
        _adNetworksManager = ads;
        OnInitializationSuccess();
    }
};

// The handlers' record, shared through a static: the loader makes them from templates.
inline Record* handlerRecord = nullptr;

class FakeScoreHandler : public TessorinSDK::ScoreStatSenderHandler {
public:
    // Every report reaches the handler here, kept or not.
    void SubmitTracked(const TessorinSDK::ScoreReport& report, std::function<void(bool)> onComplete,
                       std::shared_ptr<TessorinSDK::ScoreReportTicket>) override {
        // The completion callback is noted but not called, so nothing that waits for the score's
        // result goes on. A report with just a score of 5 reads "score 5 amount unset milestone
        // unset".
        handlerRecord->push_back("score " + Number(report.score) + " amount " + Number(report.amount) +
                                 " milestone " + Number(report.milestone) +
                                 (onComplete ? " with callback" : ""));
    }
};

class FakeAudioHandler : public TessorinSDK::AudioAdsHandler {
public:
    void OnLevelComplete(int levelIdx) override {
        handlerRecord->push_back("audio " + std::to_string(levelIdx));
    }
};

// Stands in for the review prompt: it is ready at once and records the request, but does not run
// the callback.
class FakeRateUsHandler : public TessorinSDK::RateUsHandler {
public:
    bool IsReady() override { return true; }
    void ShowReviewCheck(bool isAddEvent, float delay, std::function<void()> callback) override {
        // std::to_string writes a float with six decimals, so a delay of 1.5 is recorded as
        // "1.500000".
        handlerRecord->push_back(std::string("rate us ") + (isAddEvent ? "counted" : "not counted") +
                                 " after " + std::to_string(delay) + (callback ? " with callback" : ""));
    }
};

// Answers with the caller's default unless the test has put the key into `values`, so the game
// runs on its built-in settings.
class NoRemoteValues : public TessorinSDK::RemoteConfigBase {
public:
    std::map<std::string, std::string> values;
    void Initialize() override { _state->isInitialized = true; }
    std::string GetValueString(const std::string& key, const std::string& defaultValue) override {
        auto it = values.find(key);
        return it == values.end() ? defaultValue : it->second;
    }
    bool GetValueBool(const std::string& key, bool defaultValue) override {
        auto it = values.find(key);
        // A stored value counts as true just when it is exactly "true"; "True" or "1" reads as
        // false, and the default is not used once the key exists.
        return it == values.end() ? defaultValue : it->second == "true";
    }
    std::map<std::string, std::string> GetExperimentValues() override { return {}; }
};

class ReadyCore : public TessorinSDK::CoreServiceBase {
public:
    void Initialize() override { _isInitialized = true; }
};

// The automation check, scripted.
class FakeFraud : public Gameplay::IFraudCheck {
public:
    bool blocked = false;
    int checks = 0;
    bool IsFraudBlocked() override { return blocked; }
    // Answers within the call and with true whatever `blocked` holds; the two are set apart so a
    // test can script the blocked state and count the checks separately.
    void CheckFraud(std::function<void(bool)> callback) override {
        ++checks;
        if (callback) callback(true);
    }
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() { Restart(); }
    ~SceneTest() override {
        // The application goes first, while the record, the fraud check and the logs it may still
        // use exist. Left to the members' own order it would be destroyed last, since it is
        // declared before them.
        app.reset();
        handlerRecord = nullptr;
        Engine::Debug::SetStderrEnabled(true);
        // A worker of the last run may still be finishing a file there: the folder is only ours.
        std::error_code ignored;
        // The error_code form does not throw, which matters in a destructor, where an escaping
        // exception ends the program.
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ignored);
    }

    // A new Application on the same stored state (the old one quits and saves first), or on
    // none (a fresh install).
    void Restart(bool fresh = false) {
        // Quit saves the state, so it comes before the object is destroyed; both come before a
        // fresh start wipes the folder, or the save would bring the old state back.
        if (app) app->Quit();
        app.reset();
        if (fresh) {
            std::filesystem::remove_all(DataDir());
            std::filesystem::create_directories(DataDir());
        }
        Engine::Debug::SetStderrEnabled(false);
        // Log checks after a restart see the new run alone. The record is not cleared here, so its
        // lines from before the restart remain.
        logs.Clear();
        Engine::ApplicationOptions options;
        options.dataDir = DataDir();
        app = std::make_unique<Engine::Application>(options);
        app->Start();
        Engine::Screen::SetSize(540, 960);
        Gameplay::SpriteShapes::Install();
        Infrastructure::GameScenes::Install();
        // The screens' tests read the info lines that the program's --verbose keeps after the boot.
        Tindalwick::Scripts::Settings::MyBuildSettings::LogFilter = Engine::LogLevel::Info;
        // The game gets a pointer to the fixture's own member, so a test can change `blocked` at
        // any time; it is handed over again on each restart.
        Gameplay::PlatformServices::SetFraud(&fraud);
        handlerRecord = &record;
        // A line reads kind, type, value, source; the second number is left out. The listener
        // holds `this`, so it must not be called once the fixture is gone.
        Gameplay::ResourceHandler::OnResourceChanged +=
            [this](Gameplay::ResourceType type, int value, int, std::string kind, std::string source) {
                record.push_back(kind + " " + Gameplay::ToString(type) + " " + std::to_string(value) + " " +
                                 source);
            };
    }

    const std::filesystem::path& DataDir() {
        // Worked out on first use and then kept, so a restart finds the same folder and with it
        // the saved state.
        if (dataDir.empty()) {
            // Process id, suite and test name together keep test processes that run side by side
            // out of each other's folders.
            dataDir = std::filesystem::path(testing::TempDir()) /
                      ("scenes_" + std::to_string(::getpid()) + "_" +
                       testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
                       testing::UnitTest::GetInstance()->current_test_info()->name());
            // Clears what an earlier process with the same id may have left, so the first start is
            // a fresh install.
            std::filesystem::remove_all(dataDir);
            std::filesystem::create_directories(dataDir);
        }
        return dataDir;
    }

    // The root of fakes, initialized before the boot scene loads.
    void MakeSdk() {
        // The names are registered before the root starts, because the handler prefabs below refer
        // to them by name.
        Engine::Templates::Register("FakeScoreHandler",
                                    [](Engine::GameObject* o) { o->AddComponent<FakeScoreHandler>(); });
        Engine::Templates::Register("FakeAudioHandler",
                                    [](Engine::GameObject* o) { o->AddComponent<FakeAudioHandler>(); });
        Engine::Templates::Register("FakeRateUsHandler",
                                    [](Engine::GameObject* o) { o->AddComponent<FakeRateUsHandler>(); });
        auto* object = Engine::GameObject::Create("TessorinSDK");
        // Stays inactive while the services are attached; activating it at the end starts the root
        // with its fields filled in.
        object->SetActive(false);
        auto* root = object->AddComponent<TessorinSDK::TessorinMeta>();
        root->_tessorinMetaSetting =
            Engine::ScriptableObject::CreateInstance<TessorinSDK::TessorinMetaSetting>();
        root->_coreService = Engine::ScriptableObject::CreateInstance<ReadyCore>();
        // Kept in the fixture so a test can put remote values into it later.
        remote = Engine::ScriptableObject::CreateInstance<NoRemoteValues>();
        root->_remoteConfigService = remote;
        root->_analytics = Engine::ScriptableObject::CreateInstance<TessorinSDK::Analytics>();
        api = Engine::ScriptableObject::CreateInstance<FakeApiService>();
        api->tracker.record = &record;
        ads = Engine::ScriptableObject::CreateInstance<FakeAdService>();
        ads->ads->record = &record;
        root->_services = {api, ads};
        auto score = Engine::ScriptableObject::CreateInstance<TessorinSDK::ScoreStatSender>();
        score->handlerPrefab = Engine::TemplateRef<TessorinSDK::TNMetaComponent>("FakeScoreHandler");
        auto audio = Engine::ScriptableObject::CreateInstance<TessorinSDK::AudioAds>();
        audio->handlerPrefab = Engine::TemplateRef<TessorinSDK::TNMetaComponent>("FakeAudioHandler");
        Engine::Templates::Register(
            "RateUsHandler", [](Engine::GameObject* o) { o->AddComponent<TessorinSDK::RateUsHandler>(); });
        auto rateUs = Engine::ScriptableObject::CreateInstance<TessorinSDK::RateUs>();
        // Both templates are registered; the choice is made by name, so setting rateUsRemote
        // before this call swaps the recording fake for the real handler.
        rateUs->handlerPrefab = Engine::TemplateRef<TessorinSDK::TNMetaComponent>(
            rateUsRemote ? "RateUsHandler" : "FakeRateUsHandler");
        // Has to be in place before the root is activated, so that start-up can already read it.
        if (rateUsRemote) remote->values["RateUs"] = *rateUsRemote;
        root->_metaComponents = {score, audio, rateUs};
        // Appended after the three built-in components, so a test must fill extraMetaComponents
        // before calling MakeSdk.
        for (const auto& component : extraMetaComponents)
            root->_metaComponents.push_back(component);
        // BootToMenu loads a new scene, which would otherwise destroy the root with the old one.
        Engine::Object::DontDestroyOnLoad(object);
        object->SetActive(true);
        // A failing ASSERT leaves this helper alone; the calling test records the failure and goes
        // on to its next line.
        ASSERT_TRUE(StepUntil([] { return TessorinSDK::TessorinMeta::IsInitialized(); }, 600));
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            app->Step(kFrame);
    }
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more after the last step. With the default limit that is up to 600 steps and 601 tests.
    bool StepUntil(const std::function<bool()>& done, int max = 600) {
        for (int i = 0; i < max; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // The search includes inactive objects, so a result does not mean the menu is on screen;
    // BootToMenu checks that separately.
    static Infrastructure::MainMenuLogic* Menu() {
        return Engine::GameObject::FindObjectOfType<Infrastructure::MainMenuLogic>(true);
    }
    static Infrastructure::MainController* Controller() {
        return Engine::GameObject::FindObjectOfType<Infrastructure::MainController>();
    }
    static bool GameSceneLoaded() {
        return Engine::SceneManager::GetSceneByBuildIndex(Infrastructure::GameScenes::Game).IsLoaded();
    }
    static Gameplay::Level* LoadedLevel() {
        auto* controller = Controller();
        Gameplay::Level* level = controller ? controller->CurrentLevel() : nullptr;
        // A level that exists but is inactive counts as not loaded, so callers have a single null
        // to check.
        return level && level->GetGameObject()->ActiveInHierarchy() ? level : nullptr;
    }
    static UI::SceneUI* SceneUI() { return Engine::GameObject::FindObjectOfType<UI::SceneUI>(); }

    // From the boot scene to the menu; the boot waits for an SDK, a bare one unless the test made its own.
    bool BootToMenu() {
        // Does nothing to an SDK the test made itself, which is why MakeSdk has to come first.
        BareSdk::MakeIfMissing();
        Engine::SceneManager::LoadScene(Infrastructure::GameScenes::Loading);
        return StepUntil([] { return Menu() && Menu()->GetGameObject()->ActiveInHierarchy(); });
    }
    void PressPlay() { Menu()->_menuGUI->NextButton()->ClickButton(); }
    // Play from the menu until the level waits for its tap to play.
    bool PlayToLevel() {
        PressPlay();
        // Waits for both an active level and a level number above 0, since the level object alone
        // does not show that the controller has settled on one.
        return StepUntil([] { return LoadedLevel() && Controller()->CurrentLevelNumber() > 0; });
    }
    bool TapToPlay() {
        // Raises the tap event directly, without screen input or a frame in between, so the level
        // must have started by the time the next line asks.
        SceneUI()->OnTapToPlayClicked.Invoke();
        return LoadedLevel() && LoadedLevel()->LevelStarted();
    }
    // Wins the loaded level as its last fallen plank would, through to the victory window.
    bool WinLevel() {
        Gameplay::Level* level = LoadedLevel();
        if (!level) return false;
        level->CompleteLevel();
        // 200 frames are a little over three seconds, which has to cover the whole way from the
        // win to the open victory window.
        return StepUntil([] { return SceneUI()->VictoryWindow()->IsShown(); }, 200);
    }
    void Continue() { SceneUI()->VictoryWindow()->ContinueButton()->ClickButton(); }

    // The popup of class T once it was spawned.
    template <class T> static T* Popup() { return UI::Popups::PrefabProvider::SpawnedPopup<T>(); }
    // A spawned popup may be closed again, so having the object is not enough; it must also be
    // enabled and active.
    template <class T> static bool Shown() {
        T* popup = Popup<T>();
        return popup && popup->IsEnabledAndActive();
    }
    // The popups up now, by class.
    static std::vector<std::string> ShownPopups() {
        using namespace UI::Popups;
        // The names come in the order of these checks, not in the order the popups opened, and a
        // popup class without a line here does not appear.
        std::vector<std::string> out;
        if (Shown<HealthPopup>()) out.push_back("HealthPopup");
        if (Shown<RestartPopup>()) out.push_back("RestartPopup");
        if (Shown<BonusRestartPopup>()) out.push_back("BonusRestartPopup");
        if (Shown<BackToMenuPopup>()) out.push_back("BackToMenuPopup");
        if (Shown<ShopPopup>()) out.push_back("ShopPopup");
        if (Shown<CalendarPopup>()) out.push_back("CalendarPopup");
        if (Shown<RewardOfferPopup>()) out.push_back("RewardOfferPopup");
        if (Shown<CoinOfferPopup>()) out.push_back("CoinOfferPopup");
        return out;
    }

    // GetResourceCount returns a pair; this takes its first part, the number.
    static int Count(Gameplay::ResourceType type) {
        return Gameplay::ResourceHandler::GetResourceCount(type).first;
    }

    std::unique_ptr<Engine::Application> app;
    Engine::LogCapture logs;
    std::filesystem::path dataDir;
    Record record;
    FakeFraud fraud;
    std::shared_ptr<NoRemoteValues> remote;
    // When set, MakeSdk runs the real rate-us handler on this remote value.
    std::optional<std::string> rateUsRemote;
    // Meta components MakeSdk adds to its own.
    std::vector<std::shared_ptr<TessorinSDK::TNMetaComponentScriptableObject>> extraMetaComponents;
    // Null until MakeSdk runs, so a test that boots on the bare SDK must not use `api`, `ads` or
    // `remote`.
    std::shared_ptr<FakeApiService> api;
    std::shared_ptr<FakeAdService> ads;
};

} // namespace SceneTesting
