/*
 * Runs the main menu from its first start to the opening of the game scene. Awake registers the
 * menu's roots, so that LoadGameScene can hide them later, and connects the buttons until
 * OnDestroy. Enabling refreshes the level label and readies the loading cover, which LoadGameScene
 * then only has to raise. The play button passes the health and fraud checks before that.
 */
#include "flow/menu/MainMenuLogic.h"

#include <string>

#include "Engine/Debug.h"
#include "Engine/Scene.h"
#include "flow/loading/LoadingScreenController.h"
#include "flow/menu/MainMenuSceneHelper.h"
#include "flow/menu/ScreenStatus.h"
#include "flow/state/Statistics.h"
#include "kit/core/Helper.h"
#include "kit/core/LocalizationSource.h"
#include "puzzle/level/PlatformServices.h"
#include "puzzle/resources/ResourceHandler.h"
#include "ui/popups/HealthPopup.h"
#include "ui/popups/PopupService.h"
#include "ui/popups/RestartPopup.h"
#include "ui/popups/ShopPopup.h"

namespace Infrastructure {

namespace {
using Gameplay::ResourceHandler;
using Gameplay::ResourceType;
} // namespace

void MainMenuLogic::Awake() {
    MainMenuSceneHelper::RegisterRoots(_sceneRoots);
    Bind(true);
    if (_menuGUI)
        if (Engine::UI::Button* leaderboard = _menuGUI->LeaderboardButton())
            leaderboard->GetGameObject()->SetActive(false);
    if (Statistics::IsFirstStart()) {
        ResourceHandler::AddResource(ResourceType::Ticket, 1, true, {}, true, "OnFirstStart");
        // Cleared after the grant, so later starts add no ticket.
        Statistics::SetIsFirstStart(false);
    }
    Utils::LocalizationSource::OnLanguageChanged += Engine::Action(this, &MainMenuLogic::UpdateLevelText);
}

void MainMenuLogic::OnDestroy() {
    Bind(false);
    // The language event is static and can outlive this object, so the handler must be removed
    // here.
    Utils::LocalizationSource::OnLanguageChanged -= Engine::Action(this, &MainMenuLogic::UpdateLevelText);
}

void MainMenuLogic::Bind(bool bind) {
    if (!_menuGUI) return;
    // One table serves both adding and removing, so a button added here is also unbound on
    // destroy.
    const std::pair<Engine::UI::Button*, void (MainMenuLogic::*)()> buttons[] = {
        {_menuGUI->NextButton(), &MainMenuLogic::TryLoadGame},
        {_menuGUI->HealthButton(), &MainMenuLogic::TryShowHealthPopup},
    };
    for (auto [button, method] : buttons) {
        // A menu without one of the buttons still gets the other bound.
        if (!button) continue;
        if (bind)
            button->onClick.Add({this, method});
        else
            button->onClick.Remove({this, method});
    }
}

void MainMenuLogic::OnEnable() {
    // The player level may have changed while the menu was off.
    UpdateLevelText();
    ScreenStatus::SetCurrentScreen(ScreenType::MainMenu);
    // Leaves the cover active and opaque but behind the menu, ready for MoveToTop.
    LoadingScreenController::Show();
}

void MainMenuLogic::UpdateLevelText() {
    if (!_menuGUI || !_menuGUI->LevelNumber()) return;
    // Player level 7 reads as the localized word, a space and 7.
    _menuGUI->LevelNumber()->SetText(Utils::Helper::TryGetLocalize("Level") + " " +
                                     std::to_string(Statistics::PlayerLevel()));
}

void MainMenuLogic::TryLoadGame() {
    const auto [health, infinite] = ResourceHandler::GetResourceCount(ResourceType::Health);
    // Zero health stops the player only when health is not infinite; with infinite health running,
    // a count of 0 still goes on to the load.
    if (health <= 0 && !ResourceHandler::IsInfinity(ResourceType::Health)) {
        UI::Popups::PopupService::ShowPopup<UI::Popups::HealthPopup>();
        return;
    }
    // The facade's automation check, as the level reaches it.
    if (Gameplay::IFraudCheck* fraud = Gameplay::PlatformServices::Fraud()) {
        // A block ends the attempt with no popup. With no fraud service the game loads directly.
        if (fraud->IsFraudBlocked()) return;
        fraud->CheckFraud([](bool passed) {
            Engine::Debug::Log(std::string("[MainMenuLogic][TryLoadGame] Check fraud passed: ") +
                               (passed ? "True" : "False"));
        });
    }
    LoadGameScene();
}

void MainMenuLogic::LoadGameScene() {
    // MoveToTop changes just the sorting order, so it relies on the Show made in OnEnable.
    LoadingScreenController::MoveToTop();
    Engine::SceneManager::LoadSceneAsync(GameSceneBuildIndex, Engine::LoadSceneMode::Additive);
    MainMenuSceneHelper::HideRoots();
}

void MainMenuLogic::TryShowHealthPopup() {
    // Infinite health leaves nothing to buy, so the shop stays shut.
    if (ResourceHandler::IsInfinity(ResourceType::Health)) return;
    using UI::Popups::ShopPopup;
    if (ShopPopup* shop = UI::Popups::PrefabProvider::GetPopup<ShopPopup>()) {
        // The tab is chosen before the shop appears, so it opens on lives.
        shop->SetTabType(ShopPopup::ShopTabType::Lives);
        shop->Show();
    }
}

} // namespace Infrastructure
