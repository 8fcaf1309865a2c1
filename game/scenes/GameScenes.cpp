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
#include "flow/controllers/BonusLevelController.h"
#include "flow/controllers/MainController.h"
#include "flow/data/AdditionalTime.h"
#include "flow/data/PrefabData.h"
#include "flow/economy/EconomyManager.h"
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
#include "flow/rewards/OfferPopups.h"
#include "flow/rewards/RewardShowService.h"
#include "flow/rewards/RewardViewConfig.h"
#include "flow/rewards/RewardsConfig.h"
#include "kit/app/FelsorApp.h"
#include "kit/app/FelsorAppBeta.h"
#include "kit/localization/KitLocalizationSource.h"
#include "kit/remoteconfig/RemoteGameConfig.h"
#include "kit/variables/KitAssetTypes.h"
#include "play/SoundBank.h"
#include "puzzle/board/ClickHandler.h"
#include "puzzle/boosters/BoosterHandler.h"
#include "puzzle/boosters/BoosterServices.h"
#include "puzzle/boosters/HammerData.h"
#include "puzzle/items/RewardOffers.h"
#include "puzzle/level/GameWindowLink.h"
#include "puzzle/level/Level.h"
#include "puzzle/resources/HealthTimer.h"
#include "puzzle/resources/HealthTimerView.h"
#include "puzzle/resources/ResourceHandler.h"
#include "puzzle/resources/ResourceView.h"
#include "puzzle/resources/RewardVideo.h"
#include "puzzle/level/LevelBuilder.h"
#include "puzzle/tutorials/HandUI.h"
#include "scenes/ShopTemplates.h"
#include "scenes/UiBuilders.h"
#include "ui/RewardPurchaseBanner.h"
#include "ui/SceneUI.h"
#include "ui/buttons/BoosterButton.h"
#include "ui/buttons/MyButton.h"
#include "ui/buttons/SettingsExpandButton.h"
#include "ui/buttons/SwitchButtons.h"
#include "ui/buttons/TimerButtons.h"
#include "ui/popups/CalendarPopup.h"
#include "ui/popups/CoinOfferPopup.h"
#include "ui/popups/HealthPopup.h"
#include "ui/popups/PopupService.h"
#include "ui/popups/PrefabProvider.h"
#include "ui/popups/RestartPopup.h"
#include "ui/popups/RewardOfferPopup.h"
#include "ui/popups/SimplePopups.h"
#include "ui/windows/TextElement.h"
#include "ui/tutorials/BoosterTutorial.h"

namespace Infrastructure {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
namespace EUI = Engine::UI;
using namespace UiBuilders;

constexpr const char* kPrefabsContainer = "game/PrefabsContainer";
constexpr const char* kPrefabsContainerVariantA = "game/PrefabsContainer_LevelBalanceA";
constexpr const char* kBonusPrefabsContainer = "game/BonusPrefabsContainer";
constexpr const char* kResourceCounter = "ResourceCounter";
constexpr const char* kRemoteGameConfig = "kit/RemoteGameConfig";
// The scene the boot hands on to.
constexpr const char* kPreloaderScene = "Preloader";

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

constexpr const char* kHealthPopup = "HealthPopup";
constexpr const char* kRestartPopup = "RestartPopup";
constexpr const char* kBonusRestartPopup = "BonusRestartPopup";
constexpr const char* kBackToMenuPopup = "BackToMenuPopup";
constexpr const char* kTutorialBoosterPopup = "TutorialBoosterPopup";
constexpr const char* kLanguagePanel = "LanguagePanel";
constexpr const char* kRewardOfferPopup = "RewardOfferPopup";
constexpr const char* kCoinOfferPopup = "CoinOfferPopup";
constexpr int kPopupsOrder = 5;

// A popup's root: the whole screen dimmed (it takes the taps under it), a panel, a title and
// a close button in the panel's corner.
template <class T> T* MakePopupRoot(GameObject* root, const std::string& title, const std::string& body) {
    Stretch(root);
    auto* group = root->AddComponent<EUI::CanvasGroup>();
    root->AddComponent<EUI::Image>()->SetColor({0, 0, 0, 0.55f});
    Engine::Transform* at = root->GetTransform();
    MakePanel(at, title, {840, 760}, 0.64f);
    if (!body.empty()) MakeText(at, "Body", body, 44, {0.5f, 0.55f}, {760, 120});
    auto* close = MakeMyButton(at, "CloseButton", "X", {0.84f, 0.665f}, {100, 100});
    auto* popup = root->AddComponent<T>();
    popup->_canvasGroup = group;
    popup->_closeButtons = {close};
    return popup;
}

// The health popup leaves its coins button to the scene: here it buys the lives pack.
class HealthCoinsBinding : public Engine::Behaviour {
public:
    Engine::Ref<UI::Popups::HealthPopup> _popup;
    Engine::Ref<UI::Buttons::MyButton> _button;

protected:
    void Awake() override {
        if (_button) _button->OnClick += Engine::Action(this, &HealthCoinsBinding::Buy);
    }
    void OnDestroy() override {
        if (_button) _button->OnClick -= Engine::Action(this, &HealthCoinsBinding::Buy);
    }

private:
    void Buy() {
        if (UI::Popups::HealthPopup* popup = _popup.Get()) popup->TryAddHealthByCoins();
    }
};

// An item's name may be long: smaller, and clear of the close button.
EUI::Text* OfferTitle(GameObject* root) {
    auto* title = root->GetTransform()->Find("Title")->GetGameObject()->GetComponent<EUI::Text>();
    title->SetFontSize(56);
    EUI::RequireRectTransform(title->GetGameObject())->SetSizeDelta({620, 120});
    return title;
}

// The offer's item: its sprite over a plain square when the sprite cannot be drawn.
EUI::Image* MakeOfferIcon(Engine::Transform* at) {
    GameObject* icon = EUI::CreateUIObject("Icon", at);
    Place(icon, {0.5f, 0.585f}, {0.5f, 0.585f}, {110, 110});
    auto* image = icon->AddComponent<EUI::Image>();
    image->SetColor({0.95f, 0.8f, 0.35f, 1});
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

void RegisterPopupTemplates() {
    using namespace UI::Popups;
    Engine::Templates::Register(kHealthPopup, [](GameObject* root) {
        auto* popup = MakePopupRoot<HealthPopup>(root, "Lives", "Lives refill over time.");
        Engine::Transform* at = root->GetTransform();
        popup->_healthConfig = Engine::ScriptableObject::CreateInstance<Gameplay::HealthConfig>();
        // The countdown to the next life, or "FULL".
        MakeText(at, "NextLifeCaption", "Next life in", 44, {0.42f, 0.5f}, {400, 70});
        EUI::Text* countdown = MakeText(at, "NextLifeTimer", "", 48, {0.66f, 0.5f}, {200, 70});
        countdown->GetGameObject()->AddComponent<Gameplay::HealthTimerView>()->_timerText = countdown;
        popup->_addHealthByReward =
            MakeMyButton(at, "AddHealthByReward", "+1 life for a video", {0.5f, 0.43f}, {600, 110}, 44);
        auto* coins = MakeMyButton(at, "AddHealthByCoins", "Lives for coins:", {0.5f, 0.35f}, {600, 110}, 44);
        if (auto* label = coins->GetGameObject()->GetComponentInChildren<EUI::Text>(true))
            Place(label->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 110}, {-80, 0});
        popup->_addHealthByCoins = coins;
        popup->_healthCoinPrice = MakeText(coins->GetTransform(), "Price", "", 48, {0.5f, 0.5f}, {160, 110});
        EUI::RequireRectTransform(popup->_healthCoinPrice->GetGameObject())->SetAnchoredPosition({200, 0});
        auto* binding = root->AddComponent<HealthCoinsBinding>();
        binding->_popup = popup;
        binding->_button = coins;
    });
    Engine::Templates::Register(kRestartPopup, [](GameObject* root) {
        auto* popup = MakePopupRoot<RestartPopup>(root, "Restart?", "Restarting costs a life.");
        Engine::Transform* at = root->GetTransform();
        popup->_restartByHealth =
            MakeMyButton(at, "RestartByHealth", "Restart", {0.5f, 0.45f}, {600, 110}, 48);
        popup->_restartByReward =
            MakeMyButton(at, "RestartByReward", "Restart for a video", {0.5f, 0.36f}, {600, 110}, 44);
        auto* coin = MakeMyButton(at, "RestartByCoin", "Restart for coins:", {0.5f, 0.36f}, {600, 110}, 44);
        if (auto* label = coin->GetGameObject()->GetComponentInChildren<EUI::Text>(true))
            Place(label->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 110}, {-80, 0});
        popup->_coinPrice = MakeText(coin->GetTransform(), "Price", "", 48, {0.5f, 0.5f}, {160, 110});
        EUI::RequireRectTransform(popup->_coinPrice->GetGameObject())->SetAnchoredPosition({200, 0});
        popup->_restartByCoin = coin;
        // Until the economy model is known only the video choice is up.
        coin->GetGameObject()->SetActive(false);
    });
    Engine::Templates::Register(kBonusRestartPopup, [](GameObject* root) {
        auto* popup = MakePopupRoot<BonusRestartPopup>(root, "Restart?", "Watch a video to restart.");
        popup->_restartRewardButton =
            MakeMyButton(root->GetTransform(), "RestartReward", "Restart", {0.5f, 0.4f}, {460, 130});
    });
    Engine::Templates::Register(kBackToMenuPopup, [](GameObject* root) {
        auto* popup = MakePopupRoot<BackToMenuPopup>(root, "Leave the level?", "");
        popup->_isSetLevelNumber = true;
        popup->_levelNumber = MakeText(root->GetTransform(), "LevelNumber", "", 56, {0.5f, 0.55f}, {760, 90});
        MakeText(root->GetTransform(), "Warning", "A level left unfinished costs a life.", 40, {0.5f, 0.49f},
                 {760, 80});
        popup->_backToMenuButton =
            MakeMyButton(root->GetTransform(), "BackToMenuButton", "Menu", {0.5f, 0.4f}, {460, 130});
    });
    Engine::Templates::Register(kTutorialBoosterPopup, [](GameObject* root) {
        auto* popup = MakePopupRoot<TutorialBoosterPopup>(root, "A free booster", "");
        popup->_freeButton =
            MakeMyButton(root->GetTransform(), "FreeButton", "Free", {0.5f, 0.4f}, {460, 130});
    });
    Engine::Templates::Register(kRewardOfferPopup, [](GameObject* root) {
        auto* popup = MakePopupRoot<RewardOfferPopup>(root, "", "");
        Engine::Transform* at = root->GetTransform();
        popup->_mainLabel = OfferTitle(root);
        popup->_icon = MakeOfferIcon(at);
        popup->_descriptionLabel = MakeText(at, "Description", "", 40, {0.5f, 0.52f}, {760, 70});
        // The videos watched so far of the price.
        GameObject* progress = EUI::CreateUIObject("Progress", at);
        Place(progress, {0.5f, 0.465f}, {0.5f, 0.465f}, {600, 60});
        GameObject* track = EUI::CreateUIObject("Track", progress->GetTransform());
        Place(track, {0.5f, 0.5f}, {0.5f, 0.5f}, {440, 36}, {-70, 0});
        track->AddComponent<EUI::Image>()->SetColor({0.25f, 0.28f, 0.36f, 1});
        GameObject* fill = EUI::CreateUIObject("Fill", track->GetTransform());
        Stretch(fill);
        auto* fillImage = fill->AddComponent<EUI::Image>();
        fillImage->SetColor({0.35f, 0.8f, 0.4f, 1});
        fillImage->type = EUI::Image::Type::Filled;
        fillImage->fillMethod = EUI::Image::FillMethod::Horizontal;
        popup->_counterFillProgress = fillImage;
        popup->_adCounter = MakeText(progress->GetTransform(), "AdCounter", "", 44, {0.5f, 0.5f}, {140, 60});
        EUI::RequireRectTransform(popup->_adCounter->GetGameObject())->SetAnchoredPosition({230, 0});
        popup->_progress = progress;
        auto* button =
            MakeMyButton<UI::Buttons::RewardButton>(at, "RewardButton", "", {0.5f, 0.38f}, {600, 110}, 44);
        popup->_rewardButtonLabel = button->GetGameObject()->GetComponentInChildren<EUI::Text>(true);
        Place(popup->_rewardButtonLabel->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 110}, {-80, 0});
        popup->_ticketPrice = MakeText(button->GetTransform(), "Price", "", 48, {0.5f, 0.5f}, {160, 110});
        EUI::RequireRectTransform(popup->_ticketPrice->GetGameObject())->SetAnchoredPosition({200, 0});
        popup->_rewardButton = button;
    });
    Engine::Templates::Register(kCoinOfferPopup, [](GameObject* root) {
        auto* popup = MakePopupRoot<CoinOfferPopup>(root, "", "");
        Engine::Transform* at = root->GetTransform();
        popup->_mainLabel = OfferTitle(root);
        popup->_icon = MakeOfferIcon(at);
        popup->_descriptionLabel = MakeText(at, "Description", "", 40, {0.5f, 0.52f}, {760, 70});
        GameObject* count = EUI::CreateUIObject("Count", at);
        Place(count, {0.5f, 0.465f}, {0.5f, 0.465f}, {300, 60});
        popup->_countText = MakeText(count->GetTransform(), "CountText", "", 48, {0.5f, 0.5f}, {300, 60});
        popup->_countLabel = count;
        auto* buy = MakeMyButton(at, "BuyButton", "Buy for coins:", {0.5f, 0.38f}, {600, 110}, 44);
        if (auto* label = buy->GetGameObject()->GetComponentInChildren<EUI::Text>(true))
            Place(label->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 110}, {-80, 0});
        popup->_coinPrice = MakeText(buy->GetTransform(), "Price", "", 48, {0.5f, 0.5f}, {160, 110});
        EUI::RequireRectTransform(popup->_coinPrice->GetGameObject())->SetAnchoredPosition({200, 0});
        popup->_buyButton = buy;
    });
    Engine::Templates::Register(kLanguagePanel, [](GameObject* root) {
        MakePopupRoot<LanguagePanel>(root, "Language", "");
        // One button per language of the table, each with its own mark beside it.
        const std::pair<const char*, float> languages[] = {{"English", 0.55f}, {"Russian", 0.45f}};
        for (const auto& [language, height] : languages) {
            auto* button = MakeMyButton<UI::Buttons::LanguageButton>(root->GetTransform(), language, language,
                                                                     {0.5f, height}, {460, 110});
            button->_targetLanguage = language;
            GameObject* mark = EUI::CreateUIObject("Selection", button->GetTransform());
            Place(mark, {1, 0.5f}, {1, 0.5f}, {40, 40}, {50, 0});
            auto* image = mark->AddComponent<EUI::Image>();
            image->SetColor({0, 0, 0, 0});
            image->raycastTarget = false;
            button->_selection = image;
        }
    });
}

// The popup catalogue from its asset; a data folder without it gets the same templates, with
// empty resource data.
std::shared_ptr<PrefabData> MakePrefabData() {
    if (Engine::Resources::Resolve("assets/" + std::string(PrefabData::AssetPath) + ".json"))
        if (auto loaded = Engine::Assets::Load<PrefabData>(PrefabData::AssetPath)) return loaded;
    auto data = Engine::ScriptableObject::CreateInstance<PrefabData>();
    data->_healthPopup = PrefabData::PopupTemplate(kHealthPopup);
    data->_restartPopup = PrefabData::PopupTemplate(kRestartPopup);
    data->_bonusRestartPopup = PrefabData::PopupTemplate(kBonusRestartPopup);
    data->_backToMenuPopup = PrefabData::PopupTemplate(kBackToMenuPopup);
    data->_shopPopup = PrefabData::PopupTemplate(ShopTemplates::ShopPopup);
    data->_calendarPopup = PrefabData::PopupTemplate(ShopTemplates::CalendarPopup);
    data->_discountBoosterPopup = PrefabData::PopupTemplate(kTutorialBoosterPopup);
    data->_languagePanel = PrefabData::PopupTemplate(kLanguagePanel);
    data->_rewardOfferPopup = PrefabData::PopupTemplate(kRewardOfferPopup);
    data->_coinOfferPopup = PrefabData::PopupTemplate(kCoinOfferPopup);
    for (Gameplay::ResourceType type :
         {Gameplay::ResourceType::Coin, Gameplay::ResourceType::Health, Gameplay::ResourceType::Ticket,
          Gameplay::ResourceType::Star, Gameplay::ResourceType::WeeklyStar}) {
        data->_resourceData[type] = std::make_shared<Gameplay::ResourceData>(type);
    }
    return data;
}

// What the level hears of the popups: the restart popups' close buttons and the health
// popup's hiding resume its timer. The scene UI has spawned them before a level wakes; none is
// spawned here, so a level going away with its scenes does not make one.
class LevelPopups final : public Gameplay::ILevelPopups {
public:
    Engine::Event<>* RestartPopupClosed() override {
        auto* popup = UI::Popups::PrefabProvider::SpawnedPopup<UI::Popups::RestartPopup>();
        return popup ? &popup->OnCloseButtonClicked : nullptr;
    }
    Engine::Event<>* BonusRestartPopupClosed() override {
        auto* popup = UI::Popups::PrefabProvider::SpawnedPopup<UI::Popups::BonusRestartPopup>();
        return popup ? &popup->OnCloseButtonClicked : nullptr;
    }
    Engine::Event<>* HealthPopupHidden() override {
        auto* popup = UI::Popups::PrefabProvider::SpawnedPopup<UI::Popups::HealthPopup>();
        return popup ? &popup->OnHide : nullptr;
    }
};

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

// The settings button at the top right and the menu it folds open beneath it: sound,
// vibration, language and a close button, clipped by a viewport so it slides out of sight.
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
    constexpr float kItem = 90, kGap = 12, kItems = 4;
    constexpr float kHeight = kItems * (kItem + kGap) + kGap;
    GameObject* viewport = EUI::CreateUIObject("SettingsViewport", at);
    // Just under the button: its top edge at the button's bottom.
    Place(viewport, {0.88f, 0.95f}, {0.88f, 0.95f}, {220, kHeight}, {0, -45 - kHeight / 2});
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
    auto* sound = MakeMyButton<SoundButton>(items, "SoundButton", "Sound", place(0), {200, kItem}, 36);
    sound->_targetImage = sound->Image();
    auto* vibro = MakeMyButton<VibroButton>(items, "VibroButton", "Vibration", place(1), {200, kItem}, 36);
    vibro->_targetImage = vibro->Image();
    MakeMyButton<LanguagePanelButton>(items, "LanguageButton", "Language", place(2), {200, kItem}, 36);
    settings->_settingsButton =
        MakeMyButton<HideSettingsButton>(items, "CloseSettings", "Close", place(3), {200, kItem}, 36);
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

    // Menu and restart on the left, one under the other, as a restart mode may offer both.
    window->_menuButton = MakeMyButton(at, "MenuButton", "Menu", {0.12f, 0.95f}, {200, 90});
    window->_restartButton = MakeMyButton(at, "RestartButton", "Restart", {0.12f, 0.89f}, {200, 90});
    window->_settingsButton = MakeSettingsMenu(at);
    window->_continueButton = MakeMyButton(at, "ContinueButton", "Win", {0.12f, 0.83f}, {200, 90});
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
    MakePanel(at, "Level complete!", {820, 1000}, 0.66f);
    auto* window = object->AddComponent<UI::Windows::VictoryWindow>();
    // Where the click scripts tap: 30% up the screen.
    window->_continueButton = MakeMyButton(at, "ContinueButton", "Continue", {0.5f, 0.3f}, {460, 130});

    // The level's coins, written when the window opens.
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
    GameObject* object = MakeWindowObject("LosingWindow", 2, parent);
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

// The reward amounts, held for the whole run; a data folder without them grants nothing. The
// start-up builds their lookup once the remote values are bound.
void LoadRewardsConfig() {
    using RewardConfig::RewardsConfig;
    if (!Engine::Resources::Resolve("assets/" + std::string(RewardsConfig::AssetPath) + ".json")) return;
    RewardConfig::RewardsConfigLink::Set(Engine::Assets::Load<RewardsConfig>(RewardsConfig::AssetPath));
}

// The board's reward locks open through the game's offer services.
class BoardRewardOffers final : public Gameplay::IRewardOffers {
public:
    Infrastructure::EconomyModel EconomyModel() override { return EconomyManager::EconomyModel(); }
    void ShowCoinOffer(RewardType type, ResultCallback callback, bool immediate) override {
        Rewards::CoinOfferService::ShowCoinOffer(type, std::move(callback), immediate);
    }
    void ShowOffer(RewardType type, ResultCallback callback, int paidValue, bool immediate) override {
        Rewards::RewardShowService::ShowOffer(type, std::move(callback), paidValue, immediate);
    }
};

// The reward configuration as the start-up sees it.
class RewardsConfigInit final : public FelsorSDK::App::IRewardsConfig {
public:
    void Init() override {
        if (RewardConfig::RewardsConfig* config = RewardConfig::RewardsConfigLink::Get()) config->Init();
    }
};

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
    auto* beta = betaObject->AddComponent<FelsorSDK::App::FelsorAppBeta>();
    beta->felsorApp = app;
    LoadRewardsConfig();
    beta->rewardsConfig = std::make_shared<RewardsConfigInit>();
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
    Gameplay::LevelBuilder::BuildBoosterTutorial = [](GameObject* object, Gameplay::Level* level,
                                                      Gameplay::BoosterHandler* handler) {
        auto* tutorial = object->AddComponent<TutorialLogic::BoosterTutorial>();
        tutorial->_level = level;
        tutorial->_boosterHandler = handler;
    };
    Gameplay::BoosterPriceData::RegisterAssetType();
    Gameplay::HammerData::RegisterAssetType();
    RewardConfig::RewardsConfig::RegisterAssetType();
    Rewards::RewardViewConfig::RegisterAssetType();
    PrefabData::RegisterAssetType();
    AdditionalTime::RegisterAssetType();
    RegisterCounterTemplates();
    RegisterPopupTemplates();
    ShopTemplates::Register();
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
    // The menu's way to the calendar: the provider's one instance, spawned on first use.
    ICalendarPopup::Lookup = []() -> ICalendarPopup* {
        if (!UI::Popups::PrefabProvider::IsInitialized()) return nullptr;
        return UI::Popups::PrefabProvider::GetPopup<UI::Popups::CalendarPopup>();
    };
    Gameplay::GameWindowLink::SetPopupsLookup([]() -> Gameplay::ILevelPopups* {
        static LevelPopups popups;
        return UI::Popups::PrefabProvider::IsInitialized() ? &popups : nullptr;
    });
    static BoardRewardOffers boardOffers;
    Gameplay::RewardOffers::Set(&boardOffers);
    // The offers show the popups of the menu scene's provider; a scene without one (a bare
    // test scene) gets the headless ones.
    Rewards::OfferPopups::RewardOfferLookup = []() -> Rewards::IRewardOfferPopup* {
        if (!UI::Popups::PrefabProvider::IsInitialized()) return &Rewards::OfferPopupStandIns::RewardOffer();
        return UI::Popups::PrefabProvider::GetPopup<UI::Popups::RewardOfferPopup>();
    };
    Rewards::OfferPopups::CoinOfferLookup = []() -> Rewards::ICoinOfferPopup* {
        if (!UI::Popups::PrefabProvider::IsInitialized()) return &Rewards::OfferPopupStandIns::CoinOffer();
        return UI::Popups::PrefabProvider::GetPopup<UI::Popups::CoinOfferPopup>();
    };
    // The puzzle's rewarded videos go through the reward service.
    Gameplay::RewardVideo::ShowRewardHook = [](RewardType type, Gameplay::RewardVideo::Callback callback) {
        Rewards::RewardShowService::ShowReward(type, std::move(callback));
    };
    // The boosters' offers and prices come from the reward services and the economy.
    Gameplay::BoosterServices::ShowOfferHook = [](RewardType type,
                                                  Gameplay::BoosterServices::ResultCallback callback,
                                                  int paidValue, bool immediate) {
        if (!Rewards::OfferPopups::GetRewardOfferPopup()) return false;
        Rewards::RewardShowService::ShowOffer(type, std::move(callback), paidValue, immediate);
        return true;
    };
    Gameplay::BoosterServices::ShowCoinOfferHook =
        [](RewardType type, Gameplay::BoosterServices::ResultCallback callback, bool immediate) {
            if (!Rewards::OfferPopups::GetCoinOfferPopup()) return false;
            Rewards::CoinOfferService::ShowCoinOffer(type, std::move(callback), immediate);
            return true;
        };
    Gameplay::BoosterServices::EconomyModelHook = [] { return EconomyManager::EconomyModel(); };
    Gameplay::BoosterServices::BoosterPriceMapHook = []() -> const Gameplay::BoosterPriceMap& {
        return EconomyManager::BoosterPriceMap();
    };
    Gameplay::BoosterServices::DefaultBoosterPriceMapHook = []() -> const Gameplay::BoosterPriceMap& {
        return EconomyManager::DefaultBoosterPriceMap();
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
    if (Engine::Resources::Resolve("assets/" + std::string(Gameplay::HammerData::AssetPath) + ".json"))
        installer->_hammerData = Engine::Assets::Load<Gameplay::HammerData>(Gameplay::HammerData::AssetPath);
    if (Engine::Resources::Resolve("assets/" + std::string(Rewards::RewardViewConfig::AssetPath) + ".json"))
        installer->_rewardViewConfig =
            Engine::Assets::Load<Rewards::RewardViewConfig>(Rewards::RewardViewConfig::AssetPath);
    // Scenes built without the boot scene's start-up (tests) load and build it here.
    if (!RewardConfig::RewardsConfigLink::Get()) {
        LoadRewardsConfig();
        RewardsConfigInit().Init();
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

    // The popups: a canvas of their own above the level scene's windows, outside the menu's
    // roots so they stay up while the menu hides under a level. Made first, so the menu finds
    // the calendar when it shows.
    GameObject* popups = MakeWindowObject("Popups", kPopupsOrder);
    auto* provider = popups->AddComponent<UI::Popups::PrefabProvider>();
    provider->_prefabData = MakePrefabData();
    provider->_popupsParent = popups->GetTransform();
    Engine::DiContainer::ForScene(popups->GetScene()).Inject(popups);
    popups->SetActive(true);

    GameObject* root = MakeWindowObject("Menu", 0);
    Engine::Transform* at = root->GetTransform();
    Stretch(EUI::CreateUIObject("Background", at))
        ->GetGameObject()
        ->AddComponent<EUI::Image>()
        ->SetColor({0.16f, 0.3f, 0.45f, 1});
    MakeText(at, "Title", "Bolts and Planks", 96, {0.5f, 0.75f}, {1000, 160});
    Gameplay::ResourceView* bar = MakeResourceBar(at);
    // Coins for a video or tickets, flying to the coin counter.
    UI::RewardPurchaseBanner* banner = ShopTemplates::MakeRewardPurchaseBanner(at);
    auto* gui = root->AddComponent<MenuGUI>();
    gui->_levelNumber = MakeText(at, "LevelNumber", "", 64, {0.5f, 0.55f}, {700, 100});
    gui->_nextButton = MakeButton(at, "PlayButton", "Play", {0.5f, 0.4f}, {520, 160});
    // The month's bonus days.
    auto* calendar = MakeMyButton(at, "CalendarButton", "Bonus days", {0.5f, 0.29f}, {380, 110});
    calendar->OnClick += [] { UI::Popups::PopupService::ShowPopup<UI::Popups::CalendarPopup>(); };
    gui->_healthButton = MakeButton(at, "HealthButton", "Lives", {0.25f, 0.2f}, {300, 110});
    // The countdown to the next life under the lives button.
    EUI::Text* healthTimerText = MakeText(at, "HealthTimerText", "", 40, {0.25f, 0.14f}, {300, 60});
    healthTimerText->GetGameObject()->AddComponent<Gameplay::HealthTimerView>()->_timerText = healthTimerText;
    gui->_starButton = MakeButton(at, "StarButton", "Stars", {0.75f, 0.2f}, {300, 110});
    gui->_leaderButton = MakeButton(at, "LeaderboardButton", "Leaders", {0.5f, 0.1f}, {300, 110});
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
    losing->_closeButton = MakeMyButton(losing->GetGameObject()->GetTransform(), "CloseButton", "Close",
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
