/*
 * Drives a main level through load, play, win or loss, and passes each outcome to resources,
 * statistics, SDK reports and adverts. Start subscribes before it loads, so that the manager's
 * events reach the handlers here; those and the UI buttons then decide the next step. Two fields
 * carry state between handlers: _currentLevel, set at each load and used in the reports, and
 * _isTimeOut, which holds back a time-out failure until a retry loads, or is cleared by a win, an
 * in-game restart or an exit to the menu. OnDestroy takes the subscriptions off again.
 */
#include "flow/controllers/MainController.h"

#include "flow/controllers/KitGameEvents.h"
#include "puzzle/board/SocketHolder.h"

#include <string>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Scene.h"
#include "ads/AdService.h"
#include "ads/AudioAds.h"
#include "api/APIService.h"
#include "api/ScoreStatSender.h"
#include "core/facade/SDKBridge.h"
#include "core/rateus/RateUs.h"
#include "core/root/TessorinMeta.h"
#include "flow/economy/EconomyManager.h"
#include "flow/levels/LevelGroupLogic.h"
#include "flow/loading/LoadingScreenController.h"
#include "flow/menu/MainMenuSceneHelper.h"
#include "flow/state/MyVibration.h"
#include "flow/state/Statistics.h"
#include "kit/core/Coroutines.h"
#include "meta/RewardBonus.h"
#include "puzzle/boosters/Boosters.h"
#include "puzzle/level/LevelTimer.h"
#include "puzzle/resources/ResourceHandler.h"

namespace Infrastructure {

namespace {

using Handler = Engine::Delegate<void()>;
using Gameplay::ResourceHandler;
using Gameplay::ResourceType;

// The SDK root when the program has one; asking TessorinMeta for its instance would make one.
TessorinSDK::TessorinMeta* Root() {
    return Engine::GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>(true)
               ? TessorinSDK::TessorinMeta::Instance()
               : nullptr;
}

TessorinApi::EventTracker* Tracker() {
    TessorinSDK::TessorinMeta* root = Root();
    auto* api = root ? root->GetService<TessorinSDK::APIService>(true) : nullptr;
    return api ? api->EventTracker() : nullptr;
}

// Level start, completion and failure: while the bonus holds an inactivity offer it replaces its
// notifications, so the absence counts from the player's latest level.
void RescheduleBonusNotifications() {
    TessorinSDK::TessorinMeta* root = Root();
    if (auto* bonus = root ? root->GetMetaComponent<TessorinSDK::RewardBonus>() : nullptr)
        bonus->ScheduleInactivityNotifications();
}

void Haptic() {
    MyVibration::Haptic(MyHapticTypes::Selection);
}

} // namespace

Gameplay::Level* MainController::CurrentLevel() const {
    LevelManagerBase* manager = _manager ? _manager.Get() : nullptr;
    return manager ? manager->CurrentLevel() : nullptr;
}

void MainController::Start() {
    _isLose = false;
    _isTimeOut = false;
    if (LevelManagerController* controller = _levelManagerController.Get()) {
        controller->Initialize();
        _manager = controller->Current();
    }
    if (!_manager) {
        Engine::Debug::LogError("[MainController] no level manager; the game scene plays nothing");
        return;
    }
    Subscribe(true);
    if (_sceneUI) _sceneUI->Init(_levelManagerController.Get(), false);
    LoadLevel();
}

void MainController::OnDestroy() {
    if (_subscribed) Subscribe(false);
}

// One list of handlers serves both directions, so what is added at the start is what is removed at
// the end. _subscribed records the last direction and keeps OnDestroy from removing handlers that
// were never added.
void MainController::Subscribe(bool subscribe) {
    _subscribed = subscribe;
    auto apply = [subscribe](Engine::Event<>& event, const Handler& handler) {
        if (subscribe)
            event += handler;
        else
            event -= handler;
    };
    if (LevelManagerBase* manager = _manager.Get()) {
        apply(manager->OnLevelLoaded, Handler(this, &MainController::LevelManager_OnLevelLoaded));
        apply(manager->OnLevelStageCompleted,
              Handler(this, &MainController::LevelManager_OnLevelStageCompleted));
        apply(manager->OnLevelCompleted, Handler(this, &MainController::LevelManager_OnLevelCompleted));
        apply(manager->OnLevelNotPassed, Handler(this, &MainController::LevelManager_OnLevelNotPassed));
        const Engine::Delegate<void(const std::string&)> failed(
            this, &MainController::LevelManager_OnLevelLoadFailed);
        if (subscribe)
            manager->OnLevelLoadFailed += failed;
        else
            manager->OnLevelLoadFailed -= failed;
    }
    // Static events outlive this scene, so their handlers must come off before the controller is
    // gone.
    apply(Gameplay::Restarter::OnRestartLevelByBooster, Handler(this, &MainController::RestartGameInGame));
    apply(Gameplay::SocketHolder::BoltScrewedIn, Handler(this, &MainController::OnBoltScrewedIn));
    if (UI::SceneUI* ui = _sceneUI.Get()) {
        apply(ui->OnTapToPlayClicked, Handler(this, &MainController::StartLevel));
        apply(ui->OnContinueClicked, Handler(this, &MainController::NextLevel));
        // The two restarts differ: the one in play reports a failure itself, the one on the lose
        // screen leaves that to the loss handler or to the next load.
        apply(ui->OnRestartInGameClicked, Handler(this, &MainController::RestartGameInGame));
        apply(ui->OnRestartOnLoseClicked, Handler(this, &MainController::RestartGameFailedScreen));
        apply(ui->OnMoveToMenuClicked, Handler(this, &MainController::MoveToMainMenu));
    }
}

void MainController::LoadLevel() {
    if (LevelManagerBase* manager = _manager.Get()) manager->LoadLevel();
}

// The level begins before the kit hears of it, and without a level neither event is raised. The
// number sent is the one set at the last load.
void MainController::StartLevel() {
    Gameplay::Level* level = CurrentLevel();
    if (!level) return;
    level->StartGameProcess();
    // Each play of a level is a game for the studio kit.
    KitGameEvents::RaiseGameStarted();
    KitGameEvents::RaiseLevelStarted(_currentLevel);
}

void MainController::OnBoltScrewedIn() {
    KitGameEvents::RaiseMovePerformed();
}

void MainController::LevelManager_OnLevelLoaded() {
    // A win leaves the fireworks object active; switch it off so the effect does not run over the
    // new level.
    if (Engine::ParticleSystem* fireworks = _fireworksParticleSystem.Get()) {
        fireworks->Stop();
        fireworks->GetGameObject()->SetActive(false);
    }
    // The stored index counts from 0 and the reported number from 1: index 4 is level 5. Set
    // before the reports below, which use it.
    _currentLevel = Statistics::CurrentLevelIndex() + 1;
    // The progress that led here is on disk before the level shows: a kill from now on keeps it.
    // A load is a pause the player expects; the wait is bounded by the store's flush time-out.
    Engine::PlayerPrefs::Flush();
    Engine::Debug::Log("[MainController] level " + std::to_string(_currentLevel) + " loaded");
    if (Gameplay::Level* level = CurrentLevel(); level && !level->GetFirstStartState())
        level->SetFirstStartState(true);
    TessorinApi::EventTracker* tracker = Tracker();
    // The time-out loss of the level now retried, reported once.
    if (_isTimeOut) {
        // Cleared even without a tracker, so a later load does not report this loss again.
        _isTimeOut = false;
        if (tracker) tracker->LevelFailed(_currentLevel, false, 0, 0, TessorinApi::Difficulty::None);
    }
    // Sent after the held-back failure, so the tracker gets the end of the last try before the
    // start of this one.
    if (tracker) tracker->LevelStart(_currentLevel, false, TessorinApi::Difficulty::None);
    RescheduleBonusNotifications();
}

void MainController::LevelManager_OnLevelStageCompleted() {
    Haptic();
    LoadLevel();
}

// Credits the win first, then tells the optional SDK parts, each skipped when absent, and opens
// the UI's completion step last.
void MainController::LevelManager_OnLevelCompleted() {
    // Time was bought and the level won: its time-out is not its outcome.
    _isTimeOut = false;
    if (Engine::ParticleSystem* fireworks = _fireworksParticleSystem.Get()) {
        // The load handler switched the object off, so it is activated before Play; the check
        // avoids starting an effect that activation already set going.
        fireworks->GetGameObject()->SetActive(true);
        if (!fireworks->IsPlaying()) fireworks->Play();
    }
    ResourceHandler::AddResource(ResourceType::Star, 1, true, {}, true, "OnLevelCompleted");
    ResourceHandler::AddResource(ResourceType::WeeklyStar, 1, true, {}, true, "OnLevelCompleted");
    // Coins are paid per level group: a completion reward of 10 with a group capacity of 3 gives
    // 30. The tickets-only economy pays none.
    if (EconomyManager::EconomyModel() != EconomyModel::OnlyTickets)
        ResourceHandler::AddResource(
            ResourceType::Coin, EconomyManager::LevelCompletionReward() * Statistics::CurrentGroupCapacity(),
            true, {}, true, "OnLevelCompleted");
    Haptic();

    TessorinSDK::TessorinMeta* root = Root();
    if (auto* sender = root ? root->GetMetaComponent<TessorinSDK::ScoreStatSender>() : nullptr)
        sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, _currentLevel, nullptr);
    if (TessorinApi::EventTracker* tracker = Tracker())
        tracker->LevelComplete(_currentLevel, false, 0, 0, TessorinApi::Difficulty::None);
    RescheduleBonusNotifications();
    if (auto* audio = root ? root->GetMetaComponent<TessorinSDK::AudioAds>() : nullptr)
        audio->OnLevelComplete(_currentLevel);
    if (auto* rateUs = root ? root->GetMetaComponent<TessorinSDK::RateUs>() : nullptr;
        rateUs && rateUs->enabled)
        if (TessorinSDK::RateUsHandler* handler = rateUs->GetHandler(); handler && handler->IsReady())
            handler->ShowReviewCheck(true, 1.0f, nullptr);
    if (UI::SceneUI* ui = _sceneUI.Get()) ui->ProcessLevelCompleted();
}

void MainController::LevelManager_OnLevelNotPassed() {
    Haptic();
    Gameplay::Level* level = CurrentLevel();
    Gameplay::LevelTimer* timer = level ? level->GetLevelTimer() : nullptr;
    // A time-out can still be turned into a win by buying time, so only other losses are reported
    // now. Without a timer the loss counts as one of those.
    _isTimeOut = timer && timer->TimeIsOut();
    if (!_isTimeOut) ReportLevelFailed();
    // Steps back by the position within the group: stored index 7 at group index 2 becomes 5. At
    // group index 0 the index stays.
    Statistics::SetCurrentLevelIndex(Statistics::CurrentLevelIndex() - LevelGroupLogic::GetGroupIndex());
}

void MainController::LevelManager_OnLevelLoadFailed(const std::string& why) {
    // Nothing will take the cover away: the player goes back to the menu instead of waiting.
    Engine::Debug::LogError("[MainController] the level did not load (" + why + "); back to the menu");
    LoadingScreenController::FadeOut();
    // Not MoveToMainMenu, which would report a failure for a level that never loaded.
    LeaveForMenu();
}

void MainController::ReportLevelFailed() {
    if (TessorinApi::EventTracker* tracker = Tracker())
        tracker->LevelFailed(_currentLevel, false, 0, 0, TessorinApi::Difficulty::None);
    RescheduleBonusNotifications();
}

// The next step does not wait for the advert: progress is saved, the level or menu comes up, and
// the interstitial follows after the delay.
void MainController::NextLevel() {
    ResourceHandler::SaveData();
    NextAfterInterstitialClosed();
    ScheduleStandardInterstitial();
}

void MainController::NextAfterInterstitialClosed() {
    if (LevelGroupLogic::IsLevelGroupActive() && LevelGroupLogic::IsExitAfterGroup())
        MoveToMainMenu();
    else
        LoadLevel();
}

void MainController::RestartAfterInterstitialClosed() {
    LoadLevel();
}

// Costs 1 Health unless Health is infinite, and saves at once so the cost is kept. gameScreen only
// changes the log line.
void MainController::RestartGame(bool gameScreen) {
    Engine::Debug::Log(std::string("[MainController] RestartGame gameScreen ") +
                       (gameScreen ? "True" : "False"));
    if (!ResourceHandler::IsInfinity(ResourceType::Health)) {
        ResourceHandler::TrySubtractResource(ResourceType::Health, 1, true, "RestartGame");
        ResourceHandler::SaveData();
    }
    LoadLevel();
    ScheduleStandardInterstitial();
}

void MainController::RestartGameInGame() {
    Gameplay::Level* level = CurrentLevel();
    // Before the tap to play there is nothing to lose, so an early restart costs no Health and
    // reports no failure.
    if (!level || !level->LevelStarted()) return;
    // This restart is the level's reported outcome; a pending time-out report is not sent too.
    _isTimeOut = false;
    ReportLevelFailed();
    level->RestartLevel();
    RestartGame(true);
}

// No failure report here: a plain loss was reported when it happened, and a time-out is reported
// by the load this starts.
void MainController::RestartGameFailedScreen() {
    RestartGame(false);
}

void MainController::MoveToMainMenu() {
    _isTimeOut = false;
    ReportLevelFailed();
    LeaveForMenu();
}

void MainController::LeaveForMenu() {
    if (Engine::SceneManager::GetSceneByBuildIndex(GameSceneBuildIndex).IsLoaded())
        Engine::SceneManager::UnloadSceneAsync(GameSceneBuildIndex);
    MainMenuSceneHelper::ShowRoots();
}

void MainController::ScheduleStandardInterstitial() {
    // On the persistent runner: it fires also after the game scene has gone.
    Coroutines::ActionDelayed(
        [] {
            // Every n-th chance the end-game bonus offer may take the interstitial's place.
            if (TessorinSDK::SDKBridge::OfferEndGameBonus(nullptr)) return;
            // Looked up when the delay has passed, since the root or its advert service may have
            // changed by then.
            TessorinSDK::TessorinMeta* root = Root();
            auto* ads = root ? root->GetService<TessorinSDK::AdService>(true) : nullptr;
            if (TessorinSDK::AdNetworksManager* manager = ads ? ads->AdNetworksManager() : nullptr)
                manager->ShowInterstitialStandard(nullptr);
        },
        InterstitialDelay);
}

} // namespace Infrastructure
