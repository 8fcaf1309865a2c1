// The level scenes: the game window, its victory and losing windows, the tutorial hand.
#include "scenes/GameScenes.h"
#include "scenes/SceneBuilders.h"

#include "Engine/Resources.h"
#include "core/ui/UISafeArea.h"
#include "flow/controllers/BonusLevelController.h"
#include "flow/controllers/MainController.h"
#include "flow/economy/EconomyElement.h"
#include "flow/levels/LevelExitCatcher.h"
#include "kit/booster/CoinBoosterButton.h"
#include "play/SoundBank.h"
#include "puzzle/board/ClickHandler.h"
#include "puzzle/tutorials/HandUI.h"
#include "scenes/UiBuilders.h"
#include "ui/booster/TessorinMetaListener.h"
#include "ui/buttons/SettingsExpandButton.h"
#include "ui/buttons/SwitchButtons.h"
#include "ui/buttons/TimerButtons.h"
#include "ui/windows/TextElement.h"

namespace Infrastructure {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
namespace EUI = Engine::UI;
using namespace UiBuilders;
using namespace SceneBuilders;

constexpr const char* kBonusPrefabsContainer = "game/BonusPrefabsContainer";
constexpr const char* kCoinBoosterButtonTemplate = "CoinBoosterButton/CoinBoosterButton";
// The tutorial hand points at the game window's board and buttons; the victory and losing
// windows, the splash and the popups that come up over a level cover it.
constexpr int kGameWindowOrder = 1;
constexpr int kTutorialHandOrder = 2;
constexpr int kEndWindowsOrder = 3;
constexpr int kSplashOrder = 4;
static_assert(kSplashOrder < kPopupsOrder);

Engine::DiContainer& MenuScope() {
    Engine::Scene menu = Engine::SceneManager::GetSceneByBuildIndex(GameScenes::Menu);
    return menu.IsLoaded() ? Engine::DiContainer::ForScene(menu) : Engine::DiContainer::Project();
}

// The settings button at the top right and the menu it folds open beneath it: its title, sound,
// vibration, language, the privacy corner and a close button, clipped by a viewport so it slides out of
// sight.
UI::Buttons::SettingsExpandButton* MakeSettingsMenu(Engine::Transform* at) {
    using namespace UI::Buttons;
    // The button fills a slot, so its bottom edge can be lowered over the open menu; its
    // caption keeps to the top.
    GameObject* slot = EUI::CreateUIObject("SettingsSlot", at);
    Place(slot, {0.88f, 0.95f}, {0.88f, 0.95f}, {200, 90});
    auto* settings = MakeMyButton<SettingsExpandButton>(slot->GetTransform(), "SettingsButton", "Settings",
                                                        {0.5f, 0.5f}, {200, 90});
    settings->_myRect = Stretch(settings->GetGameObject());
    if (auto* label = settings->GetGameObject()->GetComponentInChildren<EUI::Text>(true))
        Place(label->GetGameObject(), {0.5f, 1}, {0.5f, 1}, {200, 90}, {0, -45});
    constexpr float kItem = 90, kGap = 12, kItems = 9, kWidth = 220;
    constexpr float kHeight = kItems * (kItem + kGap) + kGap;
    GameObject* viewport = EUI::CreateUIObject("SettingsViewport", at);
    // Just under the button: its top edge at the button's bottom.
    Place(viewport, {0.88f, 0.95f}, {0.88f, 0.95f}, {kWidth, kHeight}, {0, -45 - kHeight / 2});
    viewport->AddComponent<EUI::RectMask2D>();
    GameObject* menu = EUI::CreateUIObject("SettingsMenu", viewport->GetTransform());
    Stretch(menu);
    auto* group = menu->AddComponent<EUI::CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
    menu->AddComponent<EUI::Image>()->SetColor(kPanel);
    Engine::Transform* items = menu->GetTransform();
    auto place = [&](int index) {
        return Vector2{0.5f, 1 - (kGap + kItem / 2 + index * (kItem + kGap)) / kHeight};
    };
    // The title is a button, so it can take taps.
    EUI::Button* title = MakeButton(items, "MenuTitle", "Settings", place(0), {200, kItem});
    title->GetGameObject()->GetComponent<EUI::Image>()->SetColor(kSolidPanel);
    MakeDebugPanelOpener(title->GetGameObject());
    auto* sound = MakeMyButton<SoundButton>(items, "SoundButton", "Sound", place(1), {200, kItem}, 36);
    sound->_targetImage = sound->Image();
    auto* vibro = MakeMyButton<VibroButton>(items, "VibroButton", "Vibration", place(2), {200, kItem}, 36);
    vibro->_targetImage = vibro->Image();
    MakeMyButton<LanguagePanelButton>(items, "LanguageButton", "Language", place(3), {200, kItem}, 36);
    MakePrivacyCorner(items, place, 4, {200, kItem}, kWidth);
    settings->_settingsButton =
        MakeMyButton<HideSettingsButton>(items, "CloseSettings", "Close", place(8), {200, kItem}, 36);
    settings->_expandCanvas = group;
    settings->_expandRect = EUI::RequireRectTransform(menu);
    return settings;
}

// The booster buttons in a row along the bottom edge, below the lowest sockets of the levels;
// each with its count badge, or a plus badge when none is stored.
void MakeBoosterButtons(Engine::Transform* at, UI::Windows::BoosterButtonMap& map) {
    const std::pair<RewardType, const char*> boosters[] = {
        {RewardType::RemoveBolt, "Bolt"},      {RewardType::RemovePlank, "Plank"},
        {RewardType::Hammer, "Hammer"},        {RewardType::FreezeTime, "Freeze"},
        {RewardType::RestartLevel, "Restart"},
    };
    constexpr Vector2 kSize{190, 120};
    float x = 0.1f;
    for (const auto& [kind, caption] : boosters) {
        auto* button = MakeMyButton<UI::Buttons::BoosterButton>(at, std::string(caption) + "Booster", caption,
                                                                {x, 0.045f}, kSize, 40);
        Engine::Transform* buttonAt = button->GetGameObject()->GetTransform();
        GameObject* badge = EUI::CreateUIObject("CountPlace", buttonAt);
        Place(badge, {1, 1}, {1, 1}, {56, 56}, {-30, 6});
        badge->AddComponent<EUI::Image>()->SetColor({0.85f, 0.2f, 0.25f, 1});
        button->_countPlace = badge->GetTransform();
        button->_counter = MakeText(badge->GetTransform(), "Counter", "0", 36, {0.5f, 0.5f}, {56, 56});
        GameObject* plus = EUI::CreateUIObject("Plus", badge->GetTransform());
        Stretch(plus)->GetGameObject()->AddComponent<EUI::Image>()->SetColor({0.2f, 0.7f, 0.3f, 1});
        MakeText(plus->GetTransform(), "PlusMark", "+", 44, {0.5f, 0.5f}, {56, 56});
        button->_plus = plus->GetTransform();
        map.insert_or_assign(kind, button);
        x += 0.2f;
    }
}

UI::Windows::GameWindow* MakeGameWindow(Engine::Transform* parent) {
    GameObject* object = MakeWindowObject("GameWindow", kGameWindowOrder, parent);
    Engine::Transform* at = object->GetTransform();
    auto* window = object->AddComponent<UI::Windows::GameWindow>();
    // The top buttons keep clear of notches, the banner and the platform's top coin bar.
    GameObject* topButtons = EUI::CreateUIObject("TopButtons", at);
    Stretch(topButtons);
    topButtons->AddComponent<TessorinSDK::UISafeArea>()->_ignoreTopUI = false;
    Engine::Transform* top = topButtons->GetTransform();
    window->_currentLevelText = MakeText(top, "LevelCaption", "", 56, {0.5f, 0.95f}, {700, 90});

    GameObject* timer = EUI::CreateUIObject("Timer", top);
    Place(timer, {0.5f, 0.89f}, {0.5f, 0.89f}, {320, 90});
    timer->AddComponent<EUI::Image>()->SetColor(kPanel);
    window->_timerContainer = timer->GetTransform();
    window->_timerText = MakeText(timer->GetTransform(), "TimerText", "", 60, {0.5f, 0.5f}, {300, 90});
    auto* timerView = timer->AddComponent<UI::TimerView>();
    timerView->_scaleTransform = timer->GetTransform();
    timerView->_timerText = window->_timerText;
    window->_timerView = timerView;
    timer->SetActive(false);

    // Menu and restart on the left, one under the other, as a restart mode may offer both.
    window->_menuButton = MakeMyButton(top, "MenuButton", "Menu", {0.12f, 0.95f}, {200, 90});
    window->_restartButton = MakeMyButton(top, "RestartButton", "Restart", {0.12f, 0.89f}, {200, 90});
    window->_settingsButton = MakeSettingsMenu(top);
    window->_continueButton = MakeMyButton(top, "ContinueButton", "Win", {0.12f, 0.83f}, {200, 90});
    MakeBoosterButtons(at, window->_boosterButtonMap);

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

// The tutorials' pointing hand on a canvas above the game window; its fingertip is its position.
void MakeTutorialHand() {
    GameObject* object = MakeWindowObject("TutorialHand", kTutorialHandOrder);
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

// `paysCoins`: the level pays its coins (a main level); a bonus level pays none and shows none.
UI::Windows::VictoryWindow* MakeVictoryWindow(Engine::Transform* parent, bool paysCoins) {
    GameObject* object = MakeWindowObject("VictoryWindow", kEndWindowsOrder, parent);
    Engine::Transform* at = object->GetTransform();
    MakePanel(at, "Level complete!", {820, 1000}, 0.66f);
    auto* window = object->AddComponent<UI::Windows::VictoryWindow>();
    // Where the click scripts tap: 30% up the screen.
    window->_continueButton = MakeMyButton(at, "ContinueButton", "Continue", {0.5f, 0.3f}, {460, 130});
    if (!paysCoins) return window;

    // The level's coins, written when the window opens; the tickets-only economy does not pay them.
    GameObject* block = EUI::CreateUIObject("CoinBlock", at);
    Stretch(block);
    block->AddComponent<EconomyElement>()->_targetEconomyModel = static_cast<EconomyModel>(
        static_cast<int>(EconomyModel::OnlyCoins) | static_cast<int>(EconomyModel::TicketsAndCoins));
    at = block->GetTransform();
    MakeText(at, "CoinCaption", "Coins", 44, {0.5f, 0.56f}, {600, 70});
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
    GameObject* object = MakeWindowObject("LosingWindow", kEndWindowsOrder, parent);
    Engine::Transform* at = object->GetTransform();
    MakePanel(at, "Time is up", {820, 1000}, 0.7f);
    auto* window = object->AddComponent<UI::Windows::LosingWindow>();
    window->_currentLevelText = MakeText(at, "LevelCaption", "", 56, {0.5f, 0.63f}, {700, 90});

    // More time on the same board: for a video, or for coins under the coins-only economy.
    const bool shipped =
        !!Engine::Resources::Resolve("assets/" + std::string(AdditionalTime::AssetPath) + ".json");
    std::shared_ptr<AdditionalTime> time =
        shipped ? Engine::Assets::Load<AdditionalTime>(AdditionalTime::AssetPath) : nullptr;
    if (!time) time = Engine::ScriptableObject::CreateInstance<AdditionalTime>();
    GameObject* reward = EUI::CreateUIObject("RewardBlock", at);
    Place(reward, {0.5f, 0.48f}, {0.5f, 0.48f}, {700, 200});
    MakeText(reward->GetTransform(), "Caption", "More time for a video", 40, {0.5f, 0.85f}, {700, 60});
    auto* rewardButton = MakeMyButton<UI::Buttons::RewardTimeButton>(
        reward->GetTransform(), "RewardTimeButton", "", {0.5f, 0.3f}, {460, 120});
    rewardButton->_timeText = rewardButton->GetGameObject()->GetComponentInChildren<EUI::Text>(true);
    rewardButton->_additionalTime = time;
    window->_rewardBlock = reward->GetTransform();

    GameObject* coins = EUI::CreateUIObject("CoinBlock", at);
    Place(coins, {0.5f, 0.48f}, {0.5f, 0.48f}, {700, 200});
    auto* coinButton = MakeMyButton<UI::Buttons::CoinTimeButton>(coins->GetTransform(), "CoinTimeButton", "",
                                                                 {0.5f, 0.3f}, {460, 120});
    coinButton->_timeText = coinButton->GetGameObject()->GetComponentInChildren<EUI::Text>(true);
    coinButton->_additionalTime = time;
    GameObject* price = EUI::CreateUIObject("Price", coins->GetTransform());
    Place(price, {0.5f, 0.85f}, {0.5f, 0.85f}, {700, 60});
    MakeText(price->GetTransform(), "Caption", "More time for coins:", 40, {0.35f, 0.5f}, {440, 60});
    coinButton->_priceText = MakeText(price->GetTransform(), "PriceText", "", 40, {0.8f, 0.5f}, {200, 60});
    window->_coinBlock = coins->GetTransform();

    window->_exitButton = MakeMyButton(at, "RestartButton", "Restart", {0.5f, 0.3f}, {460, 130});
    return window;
}

// The kit booster's floating button over the level, kept inside the top safe area, and the
// listener that shows it only over the game window with no popup up.
void MakeCoinBooster(UI::Windows::GameWindow* window) {
    Engine::Transform* top = window->GetTransform()->Find("TopButtons");
    GameObject* object = Engine::Templates::Instantiate(kCoinBoosterButtonTemplate, top);
    if (!object) return;
    object->SetName("CoinBoosterButton");
    Place(object, {0.85f, 0.8f}, {0.85f, 0.8f}, {260, 150});
    GameObject* listenerObject = GameObject::Create("TessorinMetaListener");
    auto* listener = listenerObject->AddComponent<TessorinMetaListener>();
    listener->coinBoosterButton = object->GetComponent<FelsorSDK::TessoMeta::CoinBoosterButton>();
    listener->_gameWindow = window;
}

SplashScreen* MakeSplashScreen(Engine::Transform* parent) {
    GameObject* object = MakeWindowObject("SplashScreen", kSplashOrder, parent);
    Stretch(EUI::CreateUIObject("Cover", object->GetTransform()))
        ->GetGameObject()
        ->AddComponent<EUI::Image>()
        ->SetColor(kPanel);
    auto* splash = object->AddComponent<SplashScreen>();
    splash->_canvasGroup = object->GetComponent<EUI::CanvasGroup>();
    return splash;
}

// The level scene's input, sounds and its four windows under one scene UI; `bonus` builds the
// bonus level's: no coins on the victory window, a losing window that leaves for the menu.
UI::SceneUI* MakeSceneUI(bool bonus) {
    Gameplay::SoundBank::MakeManager();
    GameObject::Create("Input")->AddComponent<Gameplay::ClickHandler>();

    GameObject* uiRoot = GameObject::Create("SceneUI");
    uiRoot->SetActive(false);
    auto* sceneUI = uiRoot->AddComponent<UI::SceneUI>();
    sceneUI->_gameWindow = MakeGameWindow(uiRoot->GetTransform());
    MakeCoinBooster(sceneUI->_gameWindow.Get());
    sceneUI->_victoryWindow = MakeVictoryWindow(uiRoot->GetTransform(), !bonus);
    UI::Windows::LosingWindow* losing = MakeLosingWindow(uiRoot->GetTransform());
    if (bonus) {
        // A bonus level lost: "Menu" leaves for free, the close button leaves for a life.
        losing->_exitButton->GetGameObject()->GetComponentInChildren<EUI::Text>(true)->SetText("Menu");
        losing->_closeButton = MakeMyButton(losing->GetGameObject()->GetTransform(), "CloseButton", "Close",
                                            {0.85f, 0.72f}, {200, 90});
    }
    sceneUI->_losingWindow = losing;
    sceneUI->_splashScreen = MakeSplashScreen(uiRoot->GetTransform());
    for (GameObject* window :
         {sceneUI->_gameWindow->GetGameObject(), sceneUI->_victoryWindow->GetGameObject(),
          sceneUI->_losingWindow->GetGameObject(), sceneUI->_splashScreen->GetGameObject()})
        window->SetActive(true);
    uiRoot->SetActive(true);
    return sceneUI;
}

} // namespace

void GameScenes::BuildGame(Engine::Scene) {
    UI::SceneUI* sceneUI = MakeSceneUI(false);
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
    for (auto* button :
         sceneUI->_losingWindow->GetGameObject()->GetComponentsInChildren<UI::Buttons::CoinTimeButton>(true))
        button->_levelManager = manager;
    for (auto* button :
         sceneUI->_losingWindow->GetGameObject()->GetComponentsInChildren<UI::Buttons::RewardTimeButton>(
             true))
        button->_levelManager = manager;

    GameObject* mainObject = GameObject::Create("MainController");
    mainObject->SetActive(false);
    auto* main = mainObject->AddComponent<MainController>();
    main->_sceneUI = sceneUI;
    main->_levelManagerController = controller;
    mainObject->SetActive(true);
}

void GameScenes::BuildBonus(Engine::Scene) {
    UI::SceneUI* sceneUI = MakeSceneUI(true);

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
