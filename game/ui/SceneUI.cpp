/*
 * Connects the level scene's windows and popups to its level controller. A button click is either
 * answered here, with a popup or a payment, or passed on as one of the public events; level loads
 * and losses come back from the level manager and switch the windows. Init spawns the popups,
 * binds the handlers and hides the windows, and OnDestroy undoes the bindings on objects outside
 * this scene. The health resource decides whether a restart request is passed on at once, has to
 * be confirmed, or leads to the health popup.
 */
#include "ui/SceneUI.h"

#include <string>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "flow/config/MyBuildSettings.h"
#include "flow/economy/EconomyManager.h"
#include "flow/levels/LevelGroupLogic.h"
#include "flow/loading/SplashScreen.h"
#include "flow/rewards/RewardShowService.h"
#include "flow/state/Statistics.h"
#include "kit/core/Helper.h"
#include "puzzle/resources/ResourceHandler.h"
#include "ui/popups/PopupService.h"

namespace UI {

namespace {
using Handler = Engine::Delegate<void()>;
using Gameplay::ResourceHandler;
using Gameplay::ResourceType;
using Popups::PopupService;
using Popups::PrefabProvider;
} // namespace

// GetPopup spawns the popup when there is none yet, while the SpawnedPopup used below only looks
// for an existing one and may give null.
Popups::HealthPopup* SceneUI::HealthPopup() {
    return PrefabProvider::GetPopup<Popups::HealthPopup>();
}

Popups::BackToMenuPopup* SceneUI::BackToMenuPopup() {
    return PrefabProvider::GetPopup<Popups::BackToMenuPopup>();
}

void SceneUI::Awake() {
    Utils::Singleton<SceneUI>::Awake();
}

void SceneUI::OnDestroy() {
    // Bind(true) runs only in Init, so a scene destroyed before that has nothing to undo.
    if (_initialized) Bind(false);
    Utils::Singleton<SceneUI>::OnDestroy();
}

// The popups live in the menu scene under the level scene, so what the level scene bound to
// them goes with it; the windows die with the scene and need no unbinding.
void SceneUI::Bind(bool bind) {
    // One list of handlers serves both directions, so whatever is added through it is also
    // removed. Removal passes a newly built delegate, so it relies on delegates matching by object
    // and method.
    auto apply = [bind](Engine::Event<>& event, const Handler& handler) {
        if (bind)
            event += handler;
        else
            event -= handler;
    };
    // Looking only for spawned popups keeps the unbinding pass from creating a popup while the
    // scene is being destroyed. The binding pass therefore needs Init to have spawned them first.
    if (auto* restart = PrefabProvider::SpawnedPopup<Popups::RestartPopup>()) {
        // The health button goes straight to the restart event; the other two take their payment
        // first and reach the same event through RestartPaid.
        if (Buttons::MyButton* button = restart->RestartByHealth())
            apply(button->OnClick, Handler(this, &SceneUI::ProcessRestartInGameClicked));
        if (Buttons::MyButton* button = restart->RestartByCoin())
            apply(button->OnClick, Handler(this, &SceneUI::RestartForCoins));
        if (Buttons::MyButton* button = restart->RestartByReward())
            apply(button->OnClick, Handler(this, &SceneUI::RestartForVideo));
    }
    if (auto* menu = PrefabProvider::SpawnedPopup<Popups::BackToMenuPopup>())
        if (Buttons::MyButton* button = menu->BackToMenuButton())
            apply(button->OnClick, Handler(this, &SceneUI::ProcessBackToMenuClicked));
    // The flag must be the same when binding and unbinding, or the bonus popup would keep a
    // handler of a destroyed scene.
    if (_isBonusLevel)
        if (auto* bonus = PrefabProvider::SpawnedPopup<Popups::BonusRestartPopup>())
            if (Buttons::MyButton* button = bonus->RestartRewardButton())
                apply(button->OnClick, Handler(this, &SceneUI::ProcessRestartInGameClicked));
    // These two handlers are added on demand, by TryShowRestartPopup and TryRestartOnLoseScreen,
    // so there is nothing to add for them when binding.
    if (!bind)
        if (auto* health = PrefabProvider::SpawnedPopup<Popups::HealthPopup>()) {
            health->OnGetHealth -= Handler(this, &SceneUI::ShowRestartAfterHealth);
            health->OnCloseButtonClicked -= Handler(this, &SceneUI::ProcessMoveToMenuClicked);
        }
    // Uses the manager remembered by Init and not the controller's current one, so the handlers
    // are removed from the very object they were added to.
    if (Infrastructure::LevelManagerBase* manager = _subscribedManager.Get()) {
        apply(manager->OnLevelLoaded, Handler(this, &SceneUI::ProcessLevelLoaded));
        apply(manager->OnLevelNotPassed, Handler(this, &SceneUI::ProcessLevelLose));
    }
}

void SceneUI::Init(Infrastructure::LevelManagerController* levelManagerController, bool isBonusLevel) {
    _levelManagerController = levelManagerController;
    _isBonusLevel = isBonusLevel;
    // Without a controller this stays null and Bind skips the level events, while the buttons are
    // still connected.
    _subscribedManager = levelManagerController ? levelManagerController->Current() : nullptr;
    // The popups whose buttons lead here exist from now on.
    PrefabProvider::GetPopup<Popups::RestartPopup>();
    PrefabProvider::GetPopup<Popups::BackToMenuPopup>();
    if (_isBonusLevel) PrefabProvider::GetPopup<Popups::BonusRestartPopup>();

    // Each window and each button is optional: what the scene has not set is skipped, and the rest
    // still works.
    if (Windows::GameWindow* game = _gameWindow.Get()) {
        if (ActionToPlay* overlay = game->GetActionToPlay())
            overlay->OnComplete += Handler(this, &SceneUI::ProcessTapToPlayClicked);
        if (Buttons::MyButton* restart = game->RestartButton())
            restart->OnClick += Handler(this, &SceneUI::TryShowRestartPopup);
        if (Buttons::MyButton* menu = game->MenuButton())
            menu->OnClick += Handler(this, &SceneUI::ShowBackToMenuPopup);
        if (Buttons::MyButton* next = game->ContinueButton()) {
            // The development build's shortcut: the game window's continue button wins the level.
            if (Tindalwick::Scripts::Settings::MyBuildSettings::DevMode)
                next->OnClick += Handler(this, &SceneUI::NextLevel);
            else
                Engine::Object::Destroy(next->GetGameObject());
        }
    }
    // The exit button asks for a restart. Leaving for the menu is on this window's close button,
    // connected further down for bonus levels only.
    if (Windows::LosingWindow* losing = _losingWindow.Get()) {
        if (Buttons::MyButton* exit = losing->ExitButton())
            exit->OnClick += Handler(this, &SceneUI::TryRestartOnLoseScreen);
    }
    if (Windows::VictoryWindow* victory = _victoryWindow.Get())
        if (Buttons::MyButton* next = victory->ContinueButton())
            next->OnClick += Handler(this, &SceneUI::ProcessContinueClicked);
    // Has to follow the spawning of the popups and the setting of _isBonusLevel and
    // _subscribedManager, since Bind reads all of them.
    Bind(true);
    _initialized = true;
    if (_isBonusLevel)
        if (Windows::LosingWindow* losing = _losingWindow.Get())
            if (Buttons::MyButton* close = losing->CloseButton())
                close->OnClick += Handler(this, &SceneUI::ProcessMoveToMenuClicked);

    // Nothing is shown until the level is there: ProcessLevelLoaded turns the game window on.
    if (_gameWindow) _gameWindow->Enable(false);
    if (_victoryWindow) _victoryWindow->Enable(false);
    if (_losingWindow) _losingWindow->Enable(false);
    PopupService::HidePopup<Popups::HealthPopup>();
}

void SceneUI::RestartForCoins() {
    const auto& prices = Infrastructure::EconomyManager::BoosterPriceMap();
    auto it = prices.find(Infrastructure::RewardType::RestartLevel);
    // A missing price ends the purchase before any coin is taken, and the popup stays up.
    if (it == prices.end()) {
        Engine::Debug::LogError("[SceneUI] the price map has no RestartLevel entry");
        return;
    }
    // Too few coins: the popup stays up.
    if (!ResourceHandler::TrySubtractResource(ResourceType::Coin, it->second.CoinPrice(), true,
                                              "RestartLevelWithCoins"))
        return;
    RestartPaid();
}

void SceneUI::RestartForVideo() {
    // The video's answer may come after the scene has gone, so the callback holds a Ref and checks
    // it instead of keeping a bare pointer. Without a reward nothing changes and the popup stays
    // up.
    Engine::Ref<SceneUI> self = this;
    Infrastructure::Rewards::RewardShowService::ShowReward(Infrastructure::RewardType::RestartLevel,
                                                           [self](bool rewarded) {
                                                               SceneUI* ui = self.Get();
                                                               if (rewarded && ui) ui->RestartPaid();
                                                           });
}

// Coins or a video pay for the life the restart takes: it is given first, and taken back when
// the level did not restart after all.
void SceneUI::RestartPaid() {
    PopupService::HidePopup<Popups::RestartPopup>();
    // With 0 lives, before is 0 and the gift makes the count 1. If the restart spends it the count
    // is 0 again, which is not above before, and nothing more happens; if it is still 1, that life
    // is taken back.
    const int before = ResourceHandler::GetResourceCount(ResourceType::Health).first;
    ResourceHandler::AddResource(ResourceType::Health, 1, true, {}, false, "RestartLevelPaid");
    // The count is compared right after this call, so listeners have to spend the life before the
    // event returns.
    ProcessRestartInGameClicked();
    if (ResourceHandler::GetResourceCount(ResourceType::Health).first > before)
        ResourceHandler::TrySubtractResource(ResourceType::Health, 1, true, "RestartLevelPaid");
}

// Switches the window objects themselves, all to the same value, apart from the Enable calls that
// choose the window for each stage of a level.
void SceneUI::SetActiveAllWindow(bool value) {
    if (_gameWindow) _gameWindow->GetGameObject()->SetActive(value);
    if (_victoryWindow) _victoryWindow->GetGameObject()->SetActive(value);
    if (_losingWindow) _losingWindow->GetGameObject()->SetActive(value);
}

void SceneUI::ProcessTapToPlayClicked() {
    // The overlay is hidden before the event goes out, so listeners already find it gone.
    if (_gameWindow)
        if (ActionToPlay* overlay = _gameWindow->GetActionToPlay()) overlay->HideView();
    OnTapToPlayClicked.Invoke();
}

void SceneUI::ProcessRestartInGameClicked() {
    OnRestartInGameClicked.Invoke();
}
void SceneUI::ProcessContinueClicked() {
    OnContinueClicked.Invoke();
}
void SceneUI::ProcessBackToMenuClicked() {
    OnMoveToMenuClicked.Invoke();
}

void SceneUI::ProcessMoveToMenuClicked() {
    // The handler is meant for one lost level. The popup outlives this scene, so the handler is
    // dropped before the event that leads away from it.
    if (auto* health = PrefabProvider::SpawnedPopup<Popups::HealthPopup>())
        health->OnCloseButtonClicked -= Handler(this, &SceneUI::ProcessMoveToMenuClicked);
    OnMoveToMenuClicked.Invoke();
}

void SceneUI::TryShowRestartPopup() {
    if (_isBonusLevel) {
        PopupService::ShowPopup<Popups::BonusRestartPopup>();
        return;
    }
    // Tested before the count, which may be 0 under infinite lives. There is no life to spend or
    // buy, so the restart goes out without a popup.
    if (ResourceHandler::IsInfinity(ResourceType::Health)) {
        OnRestartInGameClicked.Invoke();
        return;
    }
    if (ResourceHandler::GetResourceCount(ResourceType::Health).first > 0) {
        PopupService::ShowPopup<Popups::RestartPopup>();
        return;
    }
    if (Popups::HealthPopup* health = HealthPopup()) {
        // Removing first keeps a single subscription, however often the player opens the health
        // popup and closes it without gaining a life.
        health->OnGetHealth -= Handler(this, &SceneUI::ShowRestartAfterHealth);
        health->OnGetHealth += Handler(this, &SceneUI::ShowRestartAfterHealth);
        health->Show();
    }
}

void SceneUI::ShowRestartAfterHealth() {
    // Works once per request: without this, a life gained later for another reason would open the
    // restart popup again.
    if (auto* health = PrefabProvider::SpawnedPopup<Popups::HealthPopup>())
        health->OnGetHealth -= Handler(this, &SceneUI::ShowRestartAfterHealth);
    PopupService::ShowPopup<Popups::RestartPopup>();
}

void SceneUI::ShowBackToMenuPopup() {
    PopupService::ShowPopup<Popups::BackToMenuPopup>();
}

// Infinite lives restart at once: the count may be 0 under them, and a health popup would
// then stand between the player and the lives they already have.
void SceneUI::TryRestartOnLoseScreen() {
    if (ResourceHandler::GetResourceCount(ResourceType::Health).first <= 0 &&
        !ResourceHandler::IsInfinity(ResourceType::Health)) {
        if (Popups::HealthPopup* health = HealthPopup()) {
            // After a loss with no lives left, closing the health popup means giving up the level,
            // so it leads to the menu.
            health->OnCloseButtonClicked += Handler(this, &SceneUI::ProcessMoveToMenuClicked);
            health->Show();
        }
        return;
    }
    OnRestartOnLoseClicked.Invoke();
}

void SceneUI::NextLevel() {
    // Asks for the current manager at the moment of the click. With no controller, manager or
    // level the click does nothing.
    Infrastructure::LevelManagerBase* manager =
        _levelManagerController ? _levelManagerController->Current() : nullptr;
    if (Gameplay::Level* level = manager ? manager->CurrentLevel() : nullptr) level->CompleteLevel();
}

void SceneUI::ProcessLevelLoaded() {
    if (_losingWindow) _losingWindow->Enable(false);
    if (_victoryWindow) _victoryWindow->Enable(false);
    if (_gameWindow) {
        _gameWindow->Enable(true);
        if (ActionToPlay* overlay = _gameWindow->GetActionToPlay()) overlay->ShowView();
    }
    PopupService::HidePopup<Popups::HealthPopup>();
    RefreshLevelText();
    // Once a level is loaded, closing the health popup must no longer throw the player out to the
    // menu.
    if (auto* health = PrefabProvider::SpawnedPopup<Popups::HealthPopup>())
        health->OnCloseButtonClicked -= Handler(this, &SceneUI::ProcessMoveToMenuClicked);
}

void SceneUI::ProcessLevelCompleted() {
    if (_gameWindow) _gameWindow->Enable(false);
    if (_victoryWindow) _victoryWindow->Enable(true);
}

void SceneUI::ProcessLevelLose() {
    if (_gameWindow) _gameWindow->Enable(false);
    if (_losingWindow) _losingWindow->Enable(true);
}

// For player level 12 the text is the localized term, a space and the number, such as "Level 12".
// Bonus levels change the term but show the same player level.
void SceneUI::RefreshLevelText() {
    const std::string term = _isBonusLevel ? "Bonus Level" : "Level";
    const std::string text =
        Utils::Helper::TryGetLocalize(term) + " " + std::to_string(Infrastructure::Statistics::PlayerLevel());
    if (_gameWindow) _gameWindow->SetLevelText(text);
    if (_losingWindow) _losingWindow->SetLevelText(text);
    if (auto* menu = PrefabProvider::SpawnedPopup<Popups::BackToMenuPopup>()) menu->SetLevelText(text);
    // The other texts are already set by now; only the group display needs the game window.
    if (!_gameWindow) return;
    if (_isBonusLevel) {
        _gameWindow->HideLevelGroup();
        return;
    }
    const int currentGroup = Infrastructure::LevelGroupLogic::GetGroupIndex();
    const int groupCount = Infrastructure::Statistics::CurrentGroupCapacity();
    // The index counts from 0 and the log from 1: index 2 of 5 is logged as "Group 3 / 5", while
    // the window is given the plain 2.
    Engine::Debug::Log("Group " + std::to_string(currentGroup + 1) + " / " + std::to_string(groupCount));
    _gameWindow->SetLevelGroup(currentGroup, groupCount);
}

} // namespace UI
