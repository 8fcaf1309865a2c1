// The menu: its counters, its buttons and the popups' canvas above it.
#include "scenes/GameScenes.h"
#include "scenes/MenuTabsBuilder.h"
#include "scenes/SceneBuilders.h"

#include "flow/installers/MainMenuInstaller.h"
#include "flow/levels/LevelExitCatcher.h"
#include "flow/menu/MainMenuLogic.h"
#include "puzzle/resources/HealthTimerView.h"
#include "puzzle/resources/ResourceView.h"
#include "scenes/ShopTemplates.h"
#include "scenes/UiBuilders.h"
#include "ui/popups/CalendarPopup.h"
#include "ui/popups/PopupService.h"
#include "ui/utils/WeeklyTimer.h"

namespace Infrastructure {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
namespace EUI = Engine::UI;
using namespace UiBuilders;
using namespace SceneBuilders;

constexpr const char* kResourceCounter = "ResourceCounter";

struct CounterKind {
    Gameplay::ResourceType type;
    const char* caption;
};
const CounterKind kCounters[] = {
    {Gameplay::ResourceType::Coin, "Coins"},
    {Gameplay::ResourceType::Health, "Lives"},
    {Gameplay::ResourceType::Ticket, "Tickets"},
};

std::string CounterTemplate(Gameplay::ResourceType type) {
    return std::string(kResourceCounter) + "_" + Gameplay::ToString(type);
}

} // namespace

namespace SceneBuilders {

// One counter template per kind: its caption and its count.
void RegisterCounterTemplates() {
    for (const CounterKind& kind : kCounters) {
        auto data = std::make_shared<Gameplay::ResourceData>(Gameplay::ResourceData{kind.type, {}});
        Engine::Templates::Register(
            CounterTemplate(kind.type), [data, caption = std::string(kind.caption)](GameObject* root) {
                Place(root, {0, 0.5f}, {0, 0.5f}, {300, 110});
                root->AddComponent<EUI::Image>()->SetColor(kPanel);
                MakeText(root->GetTransform(), "Caption", caption, 30, {0.5f, 0.78f}, {280, 40});
                auto* text = MakeText(root->GetTransform(), "Count", "0", 48, {0.5f, 0.38f}, {280, 64});
                auto* element = root->AddComponent<Gameplay::ResourceViewElement>();
                element->_resourceData = data;
                element->_resourceCountText = text;
            });
    }
}

} // namespace SceneBuilders

// Coins, lives and tickets across the top of the menu.
namespace {

Gameplay::ResourceView* MakeResourceBar(Engine::Transform* parent) {
    GameObject* bar = EUI::CreateUIObject("ResourceBar", parent);
    bar->SetActive(false);
    Place(bar, {0, 1}, {1, 1}, {-60, 110}, {0, -80});
    auto* row = bar->AddComponent<EUI::HorizontalLayoutGroup>();
    row->spacing = 40;
    row->childAlignment = EUI::TextAnchor::MiddleCenter;
    row->childControlWidth = false;
    row->childControlHeight = false;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    auto* view = bar->AddComponent<Gameplay::ResourceView>();
    view->_resourceViewElementParent = bar->GetTransform();
    view->_resourceParent = bar->GetTransform();
    for (const CounterKind& kind : kCounters) {
        GameObject* counter = Engine::Templates::Get(CounterTemplate(kind.type));
        auto* element = counter ? counter->GetComponent<Gameplay::ResourceViewElement>() : nullptr;
        if (!element) continue;
        view->_showResourceData.push_back(element->_resourceData);
        view->_resourceViewElementPrefabMap[kind.type] = element;
    }
    bar->SetActive(true);
    return view;
}

} // namespace

void GameScenes::BuildMenu(Engine::Scene) {
    GameObject::Create("MainMenuInstaller")->AddComponent<MainMenuInstaller>();

    // The popups: a canvas of their own above the level scene's windows, outside the menu's
    // roots so they stay up while the menu hides under a level. Made first, so the menu finds
    // the calendar when it shows.
    GameObject* popups = MakeWindowObject("Popups", kPopupsOrder);
    auto* provider = popups->AddComponent<UI::Popups::PrefabProvider>();
    provider->_prefabData = MakePrefabData();
    provider->_popupsParent = popups->GetTransform();
    Engine::DiContainer::ForScene(popups->GetScene()).Inject(popups);
    popups->SetActive(true);
    // The studio's rate-us prompt, on its timer while the build settings enable it.
    MakeRateUsManager();

    GameObject* root = MakeWindowObject("Menu", 0);
    Engine::Transform* at = root->GetTransform();
    Stretch(EUI::CreateUIObject("Background", at))
        ->GetGameObject()
        ->AddComponent<EUI::Image>()
        ->SetColor({0.16f, 0.3f, 0.45f, 1});
    MakeMenuLogo(at);
    Gameplay::ResourceView* bar = MakeResourceBar(at);
    // Coins for a video or tickets, flying to the coin counter.
    UI::RewardPurchaseBanner* banner = ShopTemplates::MakeRewardPurchaseBanner(at);
    auto* gui = root->AddComponent<MenuGUI>();
    gui->_levelNumber = MakeText(at, "LevelNumber", "", 64, {0.5f, 0.55f}, {700, 100});
    gui->_nextButton = MakeMyButton(at, "PlayButton", "Play", {0.5f, 0.4f}, {520, 160});
    gui->_healthButton = MakeMyButton(at, "HealthButton", "Lives", {0.25f, 0.2f}, {300, 110});
    // The countdown to the next life under the lives button.
    EUI::Text* healthTimerText = MakeText(at, "HealthTimerText", "", 40, {0.25f, 0.14f}, {300, 60});
    healthTimerText->GetGameObject()->AddComponent<Gameplay::HealthTimerView>()->_timerText = healthTimerText;
    gui->_starButton = MakeMyButton(at, "StarButton", "Stars", {0.75f, 0.2f}, {300, 110});
    // The weekly star ranking's countdown, and the version of a developer build under it.
    EUI::Text* weekly = MakeText(at, "WeeklyTimer", "", 36, {0.5f, 0.69f}, {500, 56});
    weekly->GetGameObject()->AddComponent<Utils::WeeklyTimer>()->_timerText = weekly;
    EUI::Text* version = MakeText(at, "VersionShower", "", 28, {0.5f, 0.03f}, {400, 44});
    version->GetGameObject()->AddComponent<Utils::VersionShower>()->_versionText = version;
    // The tab bar (the shop and the month's bonus days) and the player's leaderboard place.
    gui->_buttonTabs = MakeMenuTabs(at);
    gui->_leaderButton = MakeLeaderboardButton(at, {0.5f, 0.1f});
    // Enabled each time the menu shows: a level left unfinished costs a life.
    root->AddComponent<LevelExitChecker>();
    root->AddComponent<BonusLevelLoader>();
    auto* logic = root->AddComponent<MainMenuLogic>();
    logic->_menuGUI = gui;
    logic->_sceneRoots = {root};
    root->SetActive(true);
    // Once the bar has woken: it clears its counters when it wakes.
    if (Gameplay::ResourceViewElement* coins = bar->TryGetElement(Gameplay::ResourceType::Coin))
        banner->Init(coins->GetTransform(), at);
}

} // namespace Infrastructure
