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
#include "core/root/TessorinMeta.h"
#include "flow/config/MyFirebaseRemoteConfig.h"
#include "flow/controllers/MainController.h"
#include "flow/installers/MainMenuInstaller.h"
#include "flow/installers/ProjectInstaller.h"
#include "flow/levels/LevelExitCatcher.h"
#include "flow/levels/LevelManagerController.h"
#include "flow/levels/PrefabBasedLevelManager.h"
#include "flow/loading/Loader.h"
#include "flow/loading/LoadingScreen.h"
#include "flow/loading/LoadingScreenController.h"
#include "flow/loading/SplashScreen.h"
#include "flow/menu/MainMenuLogic.h"
#include "flow/menu/MenuGUI.h"
#include "kit/app/FelsorApp.h"
#include "kit/app/FelsorAppBeta.h"
#include "kit/localization/KitLocalizationSource.h"
#include "kit/remoteconfig/RemoteGameConfig.h"
#include "kit/variables/KitAssetTypes.h"
#include "play/SoundBank.h"
#include "puzzle/board/ClickHandler.h"
#include "puzzle/level/GameWindowLink.h"
#include "puzzle/resources/HealthTimer.h"
#include "puzzle/resources/HealthTimerView.h"
#include "puzzle/resources/ResourceHandler.h"
#include "puzzle/resources/ResourceView.h"
#include "puzzle/tutorials/HandUI.h"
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
constexpr const char* kResourceCounter = "ResourceCounter";
constexpr const char* kRemoteGameConfig = "kit/RemoteGameConfig";
// The scene the boot hands on to.
constexpr const char* kPreloaderScene = "Preloader";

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

// A UI rectangle that never takes the pointer: the hand must not keep taps off the board.
EUI::Image* HandPart(Engine::Transform* parent, const std::string& name, Vector2 pivot, Vector2 size,
                     Vector2 position, Color color) {
    GameObject* object = EUI::CreateUIObject(name, parent);
    EUI::RectTransform* rect = Place(object, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    rect->SetPivot(pivot);
    auto* image = object->AddComponent<EUI::Image>();
    image->SetColor(color);
    image->raycastTarget = false;
    return image;
}

// The tutorials' pointing hand on a canvas above every window; its fingertip is its position.
void MakeTutorialHand() {
    GameObject* object = MakeWindowObject("TutorialHand", 10);
    auto* canvas = object->GetComponent<EUI::Canvas>();
    auto* group = object->GetComponent<EUI::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;

    GameObject* hand = EUI::CreateUIObject("Hand", object->GetTransform());
    Place(hand, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    auto* handGroup = hand->AddComponent<EUI::CanvasGroup>();
    handGroup->alpha = 0;
    handGroup->blocksRaycasts = false;

    // The tap mark: a light square under the fingertip.
    GameObject* tap = EUI::CreateUIObject("Tap", hand->GetTransform());
    Place(tap, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    auto* tapGroup = tap->AddComponent<EUI::CanvasGroup>();
    tapGroup->alpha = 0;
    tapGroup->blocksRaycasts = false;
    HandPart(tap->GetTransform(), "TapMark", {0.5f, 0.5f}, {110, 110}, {0, 0}, {1, 1, 1, 0.55f});

    // Finger and palm, outlined, hanging below the fingertip; the image's scale presses.
    const Color outline{0.15f, 0.1f, 0.08f, 1};
    const Color skin{1.0f, 0.84f, 0.68f, 1};
    EUI::Image* image = HandPart(hand->GetTransform(), "HandImage", {0.5f, 1}, {0, 0}, {0, 0}, {0, 0, 0, 0});
    Engine::Transform* at = image->GetTransform();
    HandPart(at, "FingerOutline", {0.5f, 1}, {62, 132}, {0, 6}, outline);
    HandPart(at, "PalmOutline", {0.5f, 1}, {152, 142}, {22, -102}, outline);
    HandPart(at, "Finger", {0.5f, 1}, {50, 120}, {0, 0}, skin);
    HandPart(at, "Palm", {0.5f, 1}, {140, 130}, {22, -108}, skin);

    auto* handUI = hand->AddComponent<Gameplay::Tutorials::HandUI>();
    handUI->_tutorialHandImage = image;
    handUI->_tutorialHandCanvas = handGroup;
    handUI->_tutorialTapCanvas = tapGroup;
    handUI->_currentCanvas = canvas;
    object->SetActive(true);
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

// The lives refill, kept for the whole run from its first frame.
void MakeHealthTimer() {
    GameObject* object = GameObject::Create("HealthTimer");
    object->SetActive(false);
    object->AddComponent<Gameplay::HealthTimer>()->_healthConfig =
        Engine::ScriptableObject::CreateInstance<Gameplay::HealthConfig>();
    object->SetActive(true);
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

// The boot scene's start-up and its companion: one skin, `default`, which starts at the preloader.
void MakeAppObjects() {
    GameObject* appObject = GameObject::Create("FelsorApp");
    appObject->SetActive(false);
    auto* app = appObject->AddComponent<FelsorSDK::App::FelsorApp>();
    // A data folder of level files alone holds no assets: the binding then has no variables.
    app->remoteGameConfig =
        Engine::Resources::Resolve("assets/" + std::string(kRemoteGameConfig) + ".json")
            ? Engine::Assets::Load<FelsorSDK::RemoteConfig::RemoteGameConfig>(kRemoteGameConfig)
            : nullptr;
    if (!app->remoteGameConfig)
        app->remoteGameConfig =
            Engine::ScriptableObject::CreateInstance<FelsorSDK::RemoteConfig::RemoteGameConfig>();
    const std::string first = kPreloaderScene;
    app->skins = {{FelsorSDK::App::FelsorApp::DEFAULT_SKIN_NAME, first, ""}};
    app->defaultSceneName = first;
    // Looked up, not made: the SDK root comes before the boot scene.
    if (auto* root = GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>(true))
        app->tnRemoteConfig = root->_remoteConfigService;

    GameObject* betaObject = GameObject::Create("FelsorAppBeta");
    betaObject->SetActive(false);
    betaObject->AddComponent<FelsorSDK::App::FelsorAppBeta>()->felsorApp = app;
    appObject->SetActive(true);
    betaObject->SetActive(true);
}

} // namespace

void GameScenes::Install() {
    static const bool registered = (Engine::RegisterStaticReset([] { onlyLevel.clear(); }), true);
    (void)registered;
    FelsorSDK::RegisterKitAssetTypes();
    FelsorSDK::RemoteConfig::RemoteGameConfig::RegisterAssetType();
    PrefabsContainer::RegisterAssetType();
    // Texts looked up by term come from the kit's translation table.
    FelsorSDK::Localization::KitLocalizationSource::Install();
    Gameplay::BoosterPriceData::RegisterAssetType();
    RegisterCounterTemplates();
    Engine::SceneManager::SetBuildList({
        {"Loading", &GameScenes::BuildLoading},
        {kPreloaderScene, &GameScenes::BuildPreloader},
        {"Menu", &GameScenes::BuildMenu},
        {"Game", &GameScenes::BuildGame},
        {"Bonus", &GameScenes::BuildBonus},
    });
    LevelManagerBase::FadeOutLoadingScreen = [] { LoadingScreenController::FadeOut(); };
    LevelManagerBase::SplashScreen = []() -> ILevelSplashScreen* {
        UI::SceneUI* ui = UI::SceneUI::IsInitialized() ? UI::SceneUI::Instance() : nullptr;
        return ui ? ui->SplashScreen() : nullptr;
    };
    Gameplay::GameWindowLink::SetWindowLookup([]() -> Gameplay::IGameWindow* {
        UI::SceneUI* ui = UI::SceneUI::IsInitialized() ? UI::SceneUI::Instance() : nullptr;
        return ui ? ui->GameWindow() : nullptr;
    });
}

void GameScenes::BuildLoading(Engine::Scene) {
    MakeCamera();
    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<EUI::EventSystem>();
    Engine::Object::DontDestroyOnLoad(events);
    MakeAppObjects();
}

void GameScenes::BuildPreloader(Engine::Scene) {
    MakeHealthTimer();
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
    project->AddComponent<Tindalwick::Scripts::MyAnalytics::MyFirebaseRemoteConfig>();
    project->SetActive(true);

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
    // The countdown to the next life under the lives button.
    EUI::Text* healthTimerText = MakeText(at, "HealthTimerText", "", 40, {0.25f, 0.14f}, {300, 60});
    healthTimerText->GetGameObject()->AddComponent<Gameplay::HealthTimerView>()->_timerText = healthTimerText;
    gui->_starButton = MakeButton(at, "StarButton", "Stars", {0.75f, 0.2f}, {300, 110});
    gui->_leaderButton = MakeButton(at, "LeaderboardButton", "Leaders", {0.5f, 0.1f}, {300, 110});
    // Enabled each time the menu shows: a level left unfinished costs a life.
    root->AddComponent<LevelExitChecker>();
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
    MakeTutorialHand();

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
    Engine::Debug::LogWarning("[GameScenes] the bonus scene is empty");
}

} // namespace Infrastructure
