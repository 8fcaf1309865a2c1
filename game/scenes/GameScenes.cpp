#include "scenes/GameScenes.h"

#include <memory>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Camera.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Injection.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Resources.h"
#include "Engine/Screen.h"
#include "Engine/ScriptableObject.h"
#include "Engine/UI/UI.h"
#include "flow/config/MyFirebaseRemoteConfig.h"
#include "flow/controllers/BonusLevelController.h"
#include "flow/controllers/MainController.h"
#include "flow/data/AdditionalTime.h"
#include "flow/data/PrefabData.h"
#include "flow/installers/MainMenuInstaller.h"
#include "flow/installers/ProjectInstaller.h"
#include "flow/levels/BonusPrefabLevelManager.h"
#include "flow/levels/LevelExitCatcher.h"
#include "flow/levels/LevelManagerController.h"
#include "flow/levels/PrefabBasedLevelManager.h"
#include "flow/loading/Loader.h"
#include "flow/loading/LoadingScreen.h"
#include "flow/loading/LoadingScreenController.h"
#include "flow/loading/SplashScreen.h"
#include "flow/menu/BonusLevelLoader.h"
#include "flow/menu/MainMenuLogic.h"
#include "flow/menu/MenuGUI.h"
#include "flow/rewards/RewardShowService.h"
#include "flow/rewards/RewardViewConfig.h"
#include "flow/rewards/RewardsConfig.h"
#include "play/SoundBank.h"
#include "puzzle/board/ClickHandler.h"
#include "puzzle/level/GameWindowLink.h"
#include "puzzle/resources/ResourceHandler.h"
#include "puzzle/resources/ResourceView.h"
#include "puzzle/resources/RewardVideo.h"
#include "ui/SceneUI.h"
#include "ui/windows/TextElement.h"

namespace Infrastructure {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
namespace EUI = Engine::UI;

constexpr const char* kPrefabsContainer = "game/PrefabsContainer";
constexpr const char* kPrefabsContainerVariantA = "game/PrefabsContainer_LevelBalanceA";
constexpr const char* kBonusPrefabsContainer = "game/BonusPrefabsContainer";
constexpr const char* kResourceCounter = "ResourceCounter";

const Color kPanel{0.1f, 0.12f, 0.18f, 0.92f};
const Color kButton{0.95f, 0.62f, 0.18f, 1.0f};
const Color kText{1, 1, 1, 1};

EUI::RectTransform* Place(GameObject* object, Vector2 anchorMin, Vector2 anchorMax, Vector2 size = {0, 0},
                          Vector2 position = {0, 0}) {
    auto* rect = EUI::RequireRectTransform(object);
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

EUI::RectTransform* Stretch(GameObject* object) {
    return Place(object, {0, 0}, {1, 1});
}

EUI::Text* MakeText(Engine::Transform* parent, const std::string& name, const std::string& text, float size,
                    Vector2 anchor, Vector2 box) {
    GameObject* object = EUI::CreateUIObject(name, parent);
    Place(object, anchor, anchor, box);
    auto* label = object->AddComponent<EUI::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(EUI::TextAnchor::MiddleCenter);
    label->SetColor(kText);
    label->raycastTarget = false;
    return label;
}

EUI::Button* MakeButton(Engine::Transform* parent, const std::string& name, const std::string& caption,
                        Vector2 anchor, Vector2 size) {
    GameObject* object = EUI::CreateUIObject(name, parent);
    Place(object, anchor, anchor, size);
    object->AddComponent<EUI::Image>()->SetColor(kButton);
    auto* button = object->AddComponent<EUI::Button>();
    auto* label = MakeText(object->GetTransform(), "Label", caption, size.y * 0.45f, {0.5f, 0.5f}, size);
    (void)label;
    return button;
}

// The screens are laid out for a 1080-pixel-wide portrait screen.
constexpr float kReferenceWidth = 1080.0f;

// A full-screen window object: its own canvas at `order`, a group, inactive until filled.
GameObject* MakeWindowObject(const std::string& name, int order, Engine::Transform* parent = nullptr) {
    GameObject* object = EUI::CreateUIObject(name, parent);
    object->SetActive(false);
    Stretch(object);
    auto* canvas = object->AddComponent<EUI::Canvas>();
    canvas->sortingOrder = order;
    canvas->scaleFactor = static_cast<float>(Engine::Screen::Width()) / kReferenceWidth;
    object->AddComponent<EUI::CanvasGroup>();
    return object;
}

Engine::DiContainer& MenuScope() {
    Engine::Scene menu = Engine::SceneManager::GetSceneByBuildIndex(GameScenes::Menu);
    return menu.IsLoaded() ? Engine::DiContainer::ForScene(menu) : Engine::DiContainer::Project();
}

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

// Coins, lives and tickets across the top of the menu.
void MakeResourceBar(Engine::Transform* parent) {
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
}

UI::Windows::GameWindow* MakeGameWindow(Engine::Transform* parent) {
    GameObject* object = MakeWindowObject("GameWindow", 1, parent);
    Engine::Transform* at = object->GetTransform();
    auto* window = object->AddComponent<UI::Windows::GameWindow>();
    window->_currentLevelText = MakeText(at, "LevelCaption", "", 56, {0.5f, 0.95f}, {700, 90});

    GameObject* timer = EUI::CreateUIObject("Timer", at);
    Place(timer, {0.5f, 0.89f}, {0.5f, 0.89f}, {320, 90});
    timer->AddComponent<EUI::Image>()->SetColor(kPanel);
    window->_timerContainer = timer->GetTransform();
    window->_timerText = MakeText(timer->GetTransform(), "TimerText", "", 60, {0.5f, 0.5f}, {300, 90});
    auto* timerView = timer->AddComponent<UI::TimerView>();
    timerView->_scaleTransform = timer->GetTransform();
    timerView->_timerText = window->_timerText;
    window->_timerView = timerView;
    timer->SetActive(false);

    window->_restartButton = MakeButton(at, "RestartButton", "Restart", {0.12f, 0.95f}, {200, 90});
    window->_menuButton = MakeButton(at, "MenuButton", "Menu", {0.12f, 0.95f}, {200, 90});
    window->_settingsButton = MakeButton(at, "SettingsButton", "Settings", {0.88f, 0.95f}, {200, 90});
    window->_continueButton = MakeButton(at, "ContinueButton", "Win", {0.88f, 0.89f}, {200, 90});

    // The tap-to-play overlay: any tap starts the level.
    GameObject* overlay = EUI::CreateUIObject("ActionToPlay", at);
    overlay->SetActive(false);
    Stretch(overlay);
    auto* group = overlay->AddComponent<EUI::CanvasGroup>();
    auto* image = overlay->AddComponent<EUI::Image>();
    image->SetColor({0, 0, 0, 0.25f});
    auto* play = MakeButton(overlay->GetTransform(), "TapToPlay", "Tap to play", {0.5f, 0.22f}, {520, 120});
    auto* action = overlay->AddComponent<UI::ActionToPlay>();
    action->_canvasGroup = group;
    action->_button = play;
    action->_image = image;
    overlay->SetActive(true);
    window->_actionToPlay = action;
    return window;
}

UI::Windows::VictoryWindow* MakeVictoryWindow(Engine::Transform* parent) {
    GameObject* object = MakeWindowObject("VictoryWindow", 2, parent);
    Engine::Transform* at = object->GetTransform();
    GameObject* panel = EUI::CreateUIObject("Panel", at);
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 900});
    panel->AddComponent<EUI::Image>()->SetColor(kPanel);
    MakeText(at, "Title", "Level complete!", 72, {0.5f, 0.66f}, {800, 120});
    auto* window = object->AddComponent<UI::Windows::VictoryWindow>();
    window->_continueButton = MakeButton(at, "ContinueButton", "Continue", {0.5f, 0.3f}, {460, 130});

    // The level's coins, written when the window opens.
    GameObject* reward = EUI::CreateUIObject("CoinReward", at);
    reward->SetActive(false);
    Place(reward, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 120});
    auto* number = reward->AddComponent<UI::Windows::TextElement>();
    number->_text = MakeText(reward->GetTransform(), "CoinRewardNumber", "", 64, {0.5f, 0.5f}, {600, 120});
    auto* view = reward->AddComponent<Gameplay::CoinRewardView>();
    view->_victoryWindow = static_cast<Gameplay::IVictoryWindow*>(window);
    view->_coinRewardNumber = static_cast<Gameplay::ITextElement*>(number);
    view->_coinsIcon = reward->GetTransform();
    reward->SetActive(true);
    return window;
}

UI::Windows::LosingWindow* MakeLosingWindow(Engine::Transform* parent) {
    GameObject* object = MakeWindowObject("LosingWindow", 2, parent);
    Engine::Transform* at = object->GetTransform();
    GameObject* panel = EUI::CreateUIObject("Panel", at);
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 900});
    panel->AddComponent<EUI::Image>()->SetColor(kPanel);
    MakeText(at, "Title", "Time is up", 72, {0.5f, 0.66f}, {800, 120});
    auto* window = object->AddComponent<UI::Windows::LosingWindow>();
    window->_currentLevelText = MakeText(at, "LevelCaption", "", 56, {0.5f, 0.58f}, {700, 90});
    window->_exitButton = MakeButton(at, "RestartButton", "Restart", {0.5f, 0.3f}, {460, 130});
    return window;
}

SplashScreen* MakeSplashScreen(Engine::Transform* parent) {
    GameObject* object = MakeWindowObject("SplashScreen", 3, parent);
    Stretch(EUI::CreateUIObject("Cover", object->GetTransform()))
        ->GetGameObject()
        ->AddComponent<EUI::Image>()
        ->SetColor(kPanel);
    auto* splash = object->AddComponent<SplashScreen>();
    splash->_canvasGroup = object->GetComponent<EUI::CanvasGroup>();
    return splash;
}

// Stand-in for the health timer's first run until the timer lands: a fresh install starts
// with a full set of lives (5, the timer's default limit), marked by its "HealthTimer" key.
void GrantFirstRunLives() {
    constexpr const char* kHealthTimerKey = "HealthTimer";
    constexpr int kDefaultHealthLimit = 5;
    if (Engine::PlayerPrefs::HasKey(kHealthTimerKey)) return;
    Gameplay::ResourceHandler::AddResource(Gameplay::ResourceType::Health, kDefaultHealthLimit, true, {},
                                           true);
    Engine::PlayerPrefs::SetFloat(kHealthTimerKey, 0.0f);
}

// The reward amounts, held for the whole run; a data folder without them grants nothing.
void LoadRewardsConfig() {
    using RewardConfig::RewardsConfig;
    if (!Engine::Resources::Resolve("assets/" + std::string(RewardsConfig::AssetPath) + ".json")) return;
    std::shared_ptr<RewardsConfig> config = Engine::Assets::Load<RewardsConfig>(RewardsConfig::AssetPath);
    if (config) config->Init();
    RewardConfig::RewardsConfigLink::Set(std::move(config));
}

void MakeCamera() {
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    Engine::Object::DontDestroyOnLoad(object);
}

} // namespace

void GameScenes::Install() {
    static const bool registered = (Engine::RegisterStaticReset([] { onlyLevel.clear(); }), true);
    (void)registered;
    PrefabsContainer::RegisterAssetType();
    Gameplay::BoosterPriceData::RegisterAssetType();
    RewardConfig::RewardsConfig::RegisterAssetType();
    Rewards::RewardViewConfig::RegisterAssetType();
    PrefabData::RegisterAssetType();
    AdditionalTime::RegisterAssetType();
    RegisterCounterTemplates();
    Engine::SceneManager::SetBuildList({
        {"Loading", &GameScenes::BuildLoading},
        {"Preloader", &GameScenes::BuildPreloader},
        {"Menu", &GameScenes::BuildMenu},
        {"Game", &GameScenes::BuildGame},
        {"Bonus", &GameScenes::BuildBonus},
    });
    LevelManagerBase::FadeOutLoadingScreen = [] { LoadingScreenController::FadeOut(); };
    LevelManagerBase::SplashScreen = []() -> ILevelSplashScreen* {
        UI::SceneUI* ui = UI::SceneUI::IsInitialized() ? UI::SceneUI::Instance() : nullptr;
        return ui ? ui->SplashScreen() : nullptr;
    };
    // The puzzle's rewarded videos go through the reward service.
    Gameplay::RewardVideo::ShowRewardHook = [](RewardType type, Gameplay::RewardVideo::Callback callback) {
        Rewards::RewardShowService::ShowReward(type, std::move(callback));
    };
    Gameplay::GameWindowLink::SetWindowLookup([]() -> Gameplay::IGameWindow* {
        UI::SceneUI* ui = UI::SceneUI::IsInitialized() ? UI::SceneUI::Instance() : nullptr;
        return ui ? ui->GameWindow() : nullptr;
    });
}

void GameScenes::BuildLoading(Engine::Scene) {
    MakeCamera();
    GrantFirstRunLives();
    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<EUI::EventSystem>();
    Engine::Object::DontDestroyOnLoad(events);

    // The project scope and the game's configuration table, both kept for the whole run.
    GameObject* project = GameObject::Create("ProjectInstaller");
    project->SetActive(false);
    auto* installer = project->AddComponent<ProjectInstaller>();
    // One level file needs no level list: a data folder may hold none.
    const bool listed = GameScenes::onlyLevel.empty() ||
                        Engine::Resources::Resolve("assets/" + std::string(kPrefabsContainer) + ".json");
    installer->_prefabsContainer =
        listed ? Engine::Assets::Load<PrefabsContainer>(kPrefabsContainer) : nullptr;
    if (listed)
        installer->_boosterPriceData =
            Engine::Assets::Load<Gameplay::BoosterPriceData>(Gameplay::BoosterPriceData::AssetPath);
    installer->_prefabsContainer_LevelBalanceA =
        Engine::Resources::Resolve("assets/" + std::string(kPrefabsContainerVariantA) + ".json")
            ? Engine::Assets::Load<PrefabsContainer>(kPrefabsContainerVariantA)
            : installer->_prefabsContainer;
    if (!GameScenes::onlyLevel.empty() && !installer->_prefabsContainer) {
        installer->_prefabsContainer = Engine::ScriptableObject::CreateInstance<PrefabsContainer>();
        installer->_prefabsContainer_LevelBalanceA = installer->_prefabsContainer;
    }
    if (!GameScenes::onlyLevel.empty()) {
        for (const auto& container :
             {installer->_prefabsContainer, installer->_prefabsContainer_LevelBalanceA}) {
            container->_debugLevelReference = container->Reference(GameScenes::onlyLevel);
            container->SetIsDebug(true);
        }
    }
    if (Engine::Resources::Resolve("assets/" + std::string(Rewards::RewardViewConfig::AssetPath) + ".json"))
        installer->_rewardViewConfig =
            Engine::Assets::Load<Rewards::RewardViewConfig>(Rewards::RewardViewConfig::AssetPath);
    LoadRewardsConfig();
    project->AddComponent<Tindalwick::Scripts::MyAnalytics::MyFirebaseRemoteConfig>();
    project->SetActive(true);

    GameObject::Create("Loader")->AddComponent<Loader>();
}

void GameScenes::BuildPreloader(Engine::Scene) {
    // The loading cover: kept across scenes, ready behind the menu.
    GameObject* cover = MakeWindowObject("LoadingScreen", LoadingScreenController::BehindOrder);
    GameObject* content = EUI::CreateUIObject("Content", cover->GetTransform());
    Stretch(content)->GetGameObject()->AddComponent<EUI::Image>()->SetColor({0.08f, 0.09f, 0.13f, 1});
    auto* label = MakeText(content->GetTransform(), "Label", "Loading", 72, {0.5f, 0.5f}, {800, 140});
    label->SetRichText(true);
    content->AddComponent<LoadingLogic::LoadingScreen>()->_textToAnimate = label;
    auto* controller = cover->AddComponent<LoadingScreenController>();
    controller->loadingCanvas = cover->GetComponent<EUI::Canvas>();
    controller->canvasGroup = cover->GetComponent<EUI::CanvasGroup>();
    controller->animRoot = content;
    cover->SetActive(true);

    GameObject::Create("Loader")->AddComponent<Loader>();
}

void GameScenes::BuildMenu(Engine::Scene) {
    GameObject::Create("MainMenuInstaller")->AddComponent<MainMenuInstaller>();

    GameObject* root = MakeWindowObject("Menu", 0);
    Engine::Transform* at = root->GetTransform();
    Stretch(EUI::CreateUIObject("Background", at))
        ->GetGameObject()
        ->AddComponent<EUI::Image>()
        ->SetColor({0.16f, 0.3f, 0.45f, 1});
    MakeText(at, "Title", "Bolts and Planks", 96, {0.5f, 0.75f}, {1000, 160});
    MakeResourceBar(at);
    auto* gui = root->AddComponent<MenuGUI>();
    gui->_levelNumber = MakeText(at, "LevelNumber", "", 64, {0.5f, 0.55f}, {700, 100});
    gui->_nextButton = MakeButton(at, "PlayButton", "Play", {0.5f, 0.4f}, {520, 160});
    gui->_healthButton = MakeButton(at, "HealthButton", "Lives", {0.25f, 0.2f}, {300, 110});
    gui->_starButton = MakeButton(at, "StarButton", "Stars", {0.75f, 0.2f}, {300, 110});
    gui->_leaderButton = MakeButton(at, "LeaderboardButton", "Leaders", {0.5f, 0.1f}, {300, 110});
    // Enabled each time the menu shows: a level left unfinished costs a life.
    root->AddComponent<LevelExitChecker>();
    root->AddComponent<BonusLevelLoader>();
    auto* logic = root->AddComponent<MainMenuLogic>();
    logic->_menuGUI = gui;
    logic->_sceneRoots = {root};
    root->SetActive(true);
}

void GameScenes::BuildGame(Engine::Scene) {
    Gameplay::SoundBank::MakeManager();
    GameObject::Create("Input")->AddComponent<Gameplay::ClickHandler>();

    GameObject* uiRoot = GameObject::Create("SceneUI");
    uiRoot->SetActive(false);
    auto* sceneUI = uiRoot->AddComponent<UI::SceneUI>();
    sceneUI->_gameWindow = MakeGameWindow(uiRoot->GetTransform());
    sceneUI->_victoryWindow = MakeVictoryWindow(uiRoot->GetTransform());
    sceneUI->_losingWindow = MakeLosingWindow(uiRoot->GetTransform());
    sceneUI->_splashScreen = MakeSplashScreen(uiRoot->GetTransform());
    for (GameObject* window :
         {sceneUI->_gameWindow->GetGameObject(), sceneUI->_victoryWindow->GetGameObject(),
          sceneUI->_losingWindow->GetGameObject(), sceneUI->_splashScreen->GetGameObject()})
        window->SetActive(true);
    uiRoot->SetActive(true);

    GameObject* managerObject = GameObject::Create("LevelManager");
    managerObject->SetActive(false);
    auto* holder = GameObject::Create("LevelHolder");
    holder->GetTransform()->SetParent(managerObject->GetTransform());
    auto* manager = managerObject->AddComponent<PrefabBasedLevelManager>();
    manager->_levelParent = holder->AddComponent<PrefabBasedLevelHolder>();
    auto* controller = managerObject->AddComponent<LevelManagerController>();
    controller->_baseType = LevelManagerBaseType::Prefabs;
    controller->_prefabBasedLevelManager = manager;
    managerObject->AddComponent<LevelExitCatcher>()->_levelManager = manager;
    MenuScope().Inject(managerObject);
    managerObject->SetActive(true);

    GameObject* mainObject = GameObject::Create("MainController");
    mainObject->SetActive(false);
    auto* main = mainObject->AddComponent<MainController>();
    main->_sceneUI = sceneUI;
    main->_levelManagerController = controller;
    mainObject->SetActive(true);
}

void GameScenes::BuildBonus(Engine::Scene) {
    Gameplay::SoundBank::MakeManager();
    GameObject::Create("Input")->AddComponent<Gameplay::ClickHandler>();

    GameObject* uiRoot = GameObject::Create("SceneUI");
    uiRoot->SetActive(false);
    auto* sceneUI = uiRoot->AddComponent<UI::SceneUI>();
    sceneUI->_gameWindow = MakeGameWindow(uiRoot->GetTransform());
    sceneUI->_victoryWindow = MakeVictoryWindow(uiRoot->GetTransform());
    UI::Windows::LosingWindow* losing = MakeLosingWindow(uiRoot->GetTransform());
    // A bonus level lost: "Menu" leaves for free, the close button leaves for a life.
    losing->_exitButton->GetGameObject()->GetComponentInChildren<EUI::Text>(true)->SetText("Menu");
    losing->_closeButton = MakeButton(losing->GetGameObject()->GetTransform(), "CloseButton", "Close",
                                      {0.85f, 0.72f}, {200, 90});
    sceneUI->_losingWindow = losing;
    sceneUI->_splashScreen = MakeSplashScreen(uiRoot->GetTransform());
    for (GameObject* window :
         {sceneUI->_gameWindow->GetGameObject(), sceneUI->_victoryWindow->GetGameObject(),
          sceneUI->_losingWindow->GetGameObject(), sceneUI->_splashScreen->GetGameObject()})
        window->SetActive(true);
    uiRoot->SetActive(true);

    GameObject* managerObject = GameObject::Create("BonusLevelManager");
    managerObject->SetActive(false);
    auto* holder = GameObject::Create("LevelHolder");
    holder->GetTransform()->SetParent(managerObject->GetTransform());
    auto* manager = managerObject->AddComponent<BonusPrefabLevelManager>();
    manager->_levelParent = holder->AddComponent<PrefabBasedLevelHolder>();
    if (Engine::Resources::Resolve("assets/" + std::string(kBonusPrefabsContainer) + ".json"))
        manager->_prefabsContainer = Engine::Assets::Load<PrefabsContainer>(kBonusPrefabsContainer);
    auto* controller = managerObject->AddComponent<LevelManagerController>();
    controller->_baseType = LevelManagerBaseType::Bonus;
    controller->BonusPrefabLevelManager = manager;
    MenuScope().Inject(managerObject);
    managerObject->SetActive(true);

    GameObject* bonusObject = GameObject::Create("BonusLevelController");
    bonusObject->SetActive(false);
    auto* bonus = bonusObject->AddComponent<BonusLevelController>();
    bonus->_sceneUI = sceneUI;
    bonus->_levelManagerController = controller;
    bonusObject->SetActive(true);
}

} // namespace Infrastructure
