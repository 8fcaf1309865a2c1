/*
 * Plays one bonus level from load to exit by wiring the level manager, the scene UI and two static
 * gameplay events to its handlers. Start must initialise the level controller before asking it for
 * the manager, and subscribes before loading so that the load's events are heard. Loading and
 * winning store marks for the calendar day, a win also submits a score and schedules an advert,
 * and the ways out end in MoveToMainMenu. The same manager reference serves the whole life of the
 * object, and OnDestroy undoes the subscriptions.
 */
#include "flow/controllers/BonusLevelController.h"

#include <string>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Scene.h"
#include "ads/AdService.h"
#include "api/ScoreStatSender.h"
#include "core/root/TessorinMeta.h"
#include "flow/controllers/KitGameEvents.h"
#include "flow/loading/LoadingScreenController.h"
#include "flow/menu/MainMenuSceneHelper.h"
#include "flow/rewards/RewardShowService.h"
#include "flow/state/Constants.h"
#include "flow/state/MyVibration.h"
#include "flow/state/Statistics.h"
#include "kit/core/Coroutines.h"
#include "puzzle/board/SocketHolder.h"
#include "puzzle/boosters/Boosters.h"
#include "puzzle/resources/ResourceHandler.h"

namespace Infrastructure {

namespace {

using Handler = Engine::Delegate<void()>;

TessorinSDK::TessorinMeta* Root() {
    // Asking TessorinMeta for its instance would make a root where the program has none.
    return Engine::GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>(true)
               ? TessorinSDK::TessorinMeta::Instance()
               : nullptr;
}

void Haptic() {
    MyVibration::Haptic(MyHapticTypes::Selection);
}

} // namespace

// Day 5 gives "BonusDay_5_Started"; stored marks are found by this text, so changing it loses
// them.
std::string BonusLevelController::DayStartedKey(int day) {
    return std::string(Constants::SavePrefix::BONUS_DAY_PREFIX) + std::to_string(day) + "_Started";
}

std::string BonusLevelController::DayCompleteKey(int day) {
    return std::string(Constants::SavePrefix::BONUS_DAY_PREFIX) + std::to_string(day) + "_Complete";
}

Gameplay::Level* BonusLevelController::CurrentLevel() const {
    LevelManagerBase* manager = _manager ? _manager.Get() : nullptr;
    return manager ? manager->CurrentLevel() : nullptr;
}

void BonusLevelController::Start() {
    if (LevelManagerController* controller = _levelManagerController.Get()) {
        controller->Initialize();
        _manager = controller->Current();
    }
    // Returning before Subscribe leaves _subscribed false, so OnDestroy has nothing to undo.
    if (!_manager) {
        Engine::Debug::LogError("[BonusLevelController] no level manager; the bonus scene plays nothing");
        return;
    }
    Subscribe(true);
    if (_sceneUI) _sceneUI->Init(_levelManagerController.Get(), true);
    LoadLevel();
}

void BonusLevelController::OnDestroy() {
    if (_subscribed) Subscribe(false);
}

// Adds or removes the same list of handlers. Removal builds each delegate again from this object
// and the same method, so it has to match the one added; a handler put in here serves both
// directions.
void BonusLevelController::Subscribe(bool subscribe) {
    _subscribed = subscribe;
    auto apply = [subscribe](Engine::Event<>& event, const Handler& handler) {
        if (subscribe)
            event += handler;
        else
            event -= handler;
    };
    if (LevelManagerBase* manager = _manager.Get()) {
        apply(manager->OnLevelLoaded, Handler(this, &BonusLevelController::LevelManager_OnLevelLoaded));
        apply(manager->OnLevelCompleted, Handler(this, &BonusLevelController::LevelManager_OnLevelCompleted));
        apply(manager->OnLevelNotPassed, Handler(this, &BonusLevelController::LevelManager_OnLevelNotPassed));
        const Engine::Delegate<void(const std::string&)> failed(
            this, &BonusLevelController::LevelManager_OnLevelLoadFailed);
        // This event carries a reason string, so it does not fit apply, which takes handlers
        // without arguments.
        if (subscribe)
            manager->OnLevelLoadFailed += failed;
        else
            manager->OnLevelLoadFailed -= failed;
    }
    // These two events are static and outlive the scene; a handler left on them would call a
    // destroyed controller.
    apply(Gameplay::SocketHolder::BoltScrewedIn, Handler(this, &BonusLevelController::OnBoltScrewedIn));
    apply(Gameplay::Restarter::OnRestartLevelByBooster,
          Handler(this, &BonusLevelController::RestartGameInGame));
    if (UI::SceneUI* ui = _sceneUI.Get()) {
        apply(ui->OnTapToPlayClicked, Handler(this, &BonusLevelController::StartLevel));
        apply(ui->OnContinueClicked, Handler(this, &BonusLevelController::MoveToMainMenu));
        apply(ui->OnRestartInGameClicked, Handler(this, &BonusLevelController::TryRestartByReward));
        apply(ui->OnRestartOnLoseClicked, Handler(this, &BonusLevelController::MoveToMainMenuOnLose));
        apply(ui->OnMoveToMenuClicked, Handler(this, &BonusLevelController::ExitToMainMenu));
    }
}

void BonusLevelController::LoadLevel() {
    if (LevelManagerBase* manager = _manager.Get()) manager->LoadLevel();
}

void BonusLevelController::StartLevel() {
    Gameplay::Level* level = CurrentLevel();
    if (!level) return;
    level->StartGameProcess();
    // A game for the studio kit; a bonus level has no main level number.
    KitGameEvents::RaiseGameStarted();
}

void BonusLevelController::OnBoltScrewedIn() {
    KitGameEvents::RaiseMovePerformed();
}

void BonusLevelController::LevelManager_OnLevelLoaded() {
    // A restart loads the level again and writes the same 1, so repeats change nothing.
    Engine::PlayerPrefs::SetInt(DayStartedKey(Statistics::CurrentBonusLevelNumber()), 1);
}

void BonusLevelController::LevelManager_OnLevelCompleted() {
    Haptic();
    const int day = Statistics::CurrentBonusLevelNumber();
    // Stored before the optional steps: without an SDK root or a score sender the submission is
    // skipped, but the day still counts as completed.
    Engine::PlayerPrefs::SetInt(DayCompleteKey(day), 1);
    TessorinSDK::TessorinMeta* root = Root();
    if (auto* sender = root ? root->GetMetaComponent<TessorinSDK::ScoreStatSender>() : nullptr)
        sender->SubmitData(std::nullopt, BonusScoreAmount, std::nullopt, std::nullopt, day, nullptr);
    // On the persistent runner: it fires after the bonus scene has gone.
    Coroutines::ActionDelayed(&BonusLevelController::ShowAd, InterstitialDelay);
    if (UI::SceneUI* ui = _sceneUI.Get()) ui->ProcessLevelCompleted();
}

// A loss changes no progress and costs no Health here; the lose screen's button leads to the menu.
void BonusLevelController::LevelManager_OnLevelNotPassed() {
    Haptic();
}

void BonusLevelController::LevelManager_OnLevelLoadFailed(const std::string& why) {
    Engine::Debug::LogError("[BonusLevelController] the bonus level did not load (" + why +
                            "); back to the menu");
    // No level will come to lift the loading cover, so it is faded out before the menu shows.
    LoadingScreenController::FadeOut();
    MoveToMainMenu();
}

void BonusLevelController::MoveToMainMenu() {
    if (Engine::SceneManager::GetSceneByBuildIndex(BonusSceneBuildIndex).IsLoaded())
        Engine::SceneManager::UnloadSceneAsync(BonusSceneBuildIndex);
    MainMenuSceneHelper::ShowRoots();
}

void BonusLevelController::TryRestartByReward() {
    Rewards::RewardShowService::ShowOffer(
        RewardType::RestartBonusLevel,
        [self = Engine::Ref<BonusLevelController>(this)](UI::RewardResult result) {
            // Anything but Failure earns the restart. The offer can be answered after the scene
            // has gone, so the controller is reached through a Ref and checked.
            if (result == UI::RewardResult::Failure) return;
            if (BonusLevelController* controller = self.Get()) controller->RestartGameInGame();
        },
        0, false);
}

void BonusLevelController::MoveToMainMenuOnLose() {
    MoveToMainMenu();
}

void BonusLevelController::ExitToMainMenu() {
    // The menu button costs 1 Health, unlike the exits after a win or a loss, which call
    // MoveToMainMenu without it.
    Gameplay::ResourceHandler::TrySubtractResource(Gameplay::ResourceType::Health, 1, true, "BonusLevelExit");
    MoveToMainMenu();
}

// Reached from the restart booster and from an accepted offer. A level not yet started has nothing
// to restart, so the call is dropped; otherwise the level is told first and then loaded again.
void BonusLevelController::RestartGameInGame() {
    Gameplay::Level* level = CurrentLevel();
    if (!level || !level->LevelStarted()) return;
    level->RestartLevel();
    RestartGame(true);
}

void BonusLevelController::RestartGame(bool gameScreen) {
    Engine::Debug::Log(std::string("[BonusLevelController] RestartGame gameScreen ") +
                       (gameScreen ? "True" : "False"));
    LoadLevel();
}

void BonusLevelController::ShowAd() {
    TessorinSDK::TessorinMeta* root = Root();
    auto* ads = root ? root->GetService<TessorinSDK::AdService>(true) : nullptr;
    if (TessorinSDK::AdNetworksManager* manager = ads ? ads->AdNetworksManager() : nullptr)
        manager->ShowInterstitialStandard(nullptr);
}

} // namespace Infrastructure
