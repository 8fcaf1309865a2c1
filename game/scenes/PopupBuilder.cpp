// The popups' templates and the popup catalogue, shown over the menu and the levels.
#include "scenes/GameScenes.h"
#include "scenes/SceneBuilders.h"

#include "Engine/Resources.h"
#include "flow/economy/EconomyElement.h"
#include "puzzle/resources/HealthTimerView.h"
#include "scenes/ShopTemplates.h"
#include "scenes/UiBuilders.h"
#include "ui/SceneUI.h"
#include "ui/buttons/SwitchButtons.h"
#include "ui/popups/CoinOfferPopup.h"
#include "ui/popups/PopupService.h"
#include "ui/popups/RewardOfferPopup.h"

namespace Infrastructure {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
namespace EUI = Engine::UI;
using namespace UiBuilders;
using namespace SceneBuilders;

// The names under which the templates are registered below. MakePrefabData uses the same constants
// for its fallback catalogue, so an entry there finds its template only while both sides share a
// name.
constexpr const char* kHealthPopup = "HealthPopup";
constexpr const char* kRestartPopup = "RestartPopup";
constexpr const char* kBonusRestartPopup = "BonusRestartPopup";
constexpr const char* kBackToMenuPopup = "BackToMenuPopup";
constexpr const char* kTutorialBoosterPopup = "TutorialBoosterPopup";
constexpr const char* kLanguagePanel = "LanguagePanel";
constexpr const char* kRewardOfferPopup = "RewardOfferPopup";
constexpr const char* kCoinOfferPopup = "CoinOfferPopup";

// A popup's root: the whole screen dimmed (it takes the taps under it), a panel, a title and
// a close button in the panel's corner.
template <class T> T* MakePopupRoot(GameObject* root, const std::string& title, const std::string& body) {
    Stretch(root);
    // Gets no settings here; it is created so that the popup can hold it in _canvasGroup.
    auto* group = root->AddComponent<EUI::CanvasGroup>();
    root->AddComponent<EUI::Image>()->SetColor({0, 0, 0, 0.55f});
    Engine::Transform* at = root->GetTransform();
    MakePanel(at, title, {840, 760}, 0.64f);
    // An empty body makes no object at all, which leaves the height of 0.55 free for popups that
    // put their own text there.
    if (!body.empty()) MakeText(at, "Body", body, 44, {0.5f, 0.55f}, {760, 120});
    auto* close = MakeMyButton(at, "CloseButton", "X", {0.84f, 0.665f}, {100, 100});
    // T must be a component with _canvasGroup and _closeButtons. Whatever else the popup needs is
    // left to the caller, which fills it through the returned pointer.
    auto* popup = root->AddComponent<T>();
    popup->_canvasGroup = group;
    popup->_closeButtons = {close};
    return popup;
}

// The health popup leaves its coins button to the scene: here it buys the lives pack.
class HealthCoinsBinding : public Engine::Behaviour {
public:
    // Both references are filled by the health popup's template. This component holds no other
    // state: it only carries a tap from the button to the popup.
    Engine::Ref<UI::Popups::HealthPopup> _popup;
    Engine::Ref<UI::Buttons::MyButton> _button;

protected:
    void Awake() override {
        // The button has to be set before this runs. With an empty one nothing is subscribed, and
        // no later step makes up for it.
        if (_button) _button->OnClick += Engine::Action(this, &HealthCoinsBinding::Buy);
    }
    void OnDestroy() override {
        // Removes the same object and method pair that Awake added, so the button does not go on
        // calling a component that is gone. A button already destroyed is skipped.
        if (_button) _button->OnClick -= Engine::Action(this, &HealthCoinsBinding::Buy);
    }

private:
    void Buy() {
        // The popup is looked up at each tap, so a tap after it has gone does nothing. Whether the
        // purchase goes through is decided by the popup; the result is not used here.
        if (UI::Popups::HealthPopup* popup = _popup.Get()) popup->TryAddHealthByCoins();
    }
};

// The rewarded offer leaves its cost button to the scene: here it pays the price in tickets.
class OfferCostBinding : public Engine::Behaviour {
public:
    // Filled by the reward offer's template, in the same way as the health popup's binding above.
    Engine::Ref<UI::Popups::RewardOfferPopup> _popup;
    Engine::Ref<UI::Buttons::MyButton> _button;

protected:
    void Awake() override {
        // As with the coins button, an empty reference at this point means that taps on the cost
        // button never reach Pay.
        if (_button) _button->OnClick += Engine::Action(this, &OfferCostBinding::Pay);
    }
    void OnDestroy() override {
        // Matches the subscription made in Awake, and is skipped when the button was destroyed
        // first.
        if (_button) _button->OnClick -= Engine::Action(this, &OfferCostBinding::Pay);
    }

private:
    void Pay() {
        // Only passes the tap on; checking and taking the price is the popup's work.
        if (UI::Popups::RewardOfferPopup* popup = _popup.Get()) popup->ClickOnCost();
    }
};

// An item's name may be long: smaller, and clear of the close button.
EUI::Text* OfferTitle(GameObject* root) {
    // Call this after MakePopupRoot: the title is found by its object name among the root's
    // children and has to exist, even when the popup was given an empty title.
    auto* title = root->GetTransform()->Find("Title")->GetGameObject()->GetComponent<EUI::Text>();
    title->SetFontSize(56);
    // Takes 620 of the panel's 840 units, which leaves 220 for the sides and the close button.
    EUI::RequireRectTransform(title->GetGameObject())->SetSizeDelta({620, 120});
    return title;
}

// The offer's item: its sprite over a plain square when the sprite cannot be drawn.
EUI::Image* MakeOfferIcon(Engine::Transform* at) {
    GameObject* icon = EUI::CreateUIObject("Icon", at);
    Place(icon, {0.5f, 0.585f}, {0.5f, 0.585f}, {110, 110});
    auto* image = icon->AddComponent<EUI::Image>();
    image->SetColor({0.95f, 0.8f, 0.35f, 1});
    // Keeps a sprite's proportions inside the 110 by 110 box: one of 200 by 100 is drawn 110 by 55
    // instead of being stretched to a square.
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

// What the level hears of the popups: the restart popups' close buttons and the health
// popup's hiding resume its timer. The scene UI has spawned them before a level wakes; none is
// spawned here, so a level going away with its scenes does not make one.
class LevelPopups final : public Gameplay::ILevelPopups {
public:
    // Null when no such popup has been spawned, so the caller must check before subscribing. The
    // pointer leads into the popup itself and is good only as long as that popup lives.
    Engine::Event<>* RestartPopupClosed() override {
        auto* popup = UI::Popups::PrefabProvider::SpawnedPopup<UI::Popups::RestartPopup>();
        return popup ? &popup->OnCloseButtonClicked : nullptr;
    }
    Engine::Event<>* BonusRestartPopupClosed() override {
        auto* popup = UI::Popups::PrefabProvider::SpawnedPopup<UI::Popups::BonusRestartPopup>();
        return popup ? &popup->OnCloseButtonClicked : nullptr;
    }
    // Listens to the hiding and not to the close button, unlike the two restart popups. Null when
    // the popup has not been spawned.
    Engine::Event<>* HealthPopupHidden() override {
        auto* popup = UI::Popups::PrefabProvider::SpawnedPopup<UI::Popups::HealthPopup>();
        return popup ? &popup->OnHide : nullptr;
    }
};

} // namespace

namespace SceneBuilders {

// Registers a builder for each popup; nothing is built until a template is asked for. Each builder
// starts with MakePopupRoot, then adds its own controls and hands them to the popup component. The
// catalogue's shop and calendar popups are not among them: their names come from ShopTemplates.
void RegisterPopupTemplates() {
    using namespace UI::Popups;
    Engine::Templates::Register(kHealthPopup, [](GameObject* root) {
        auto* popup = MakePopupRoot<HealthPopup>(root, "Lives", "Lives refill over time.");
        Engine::Transform* at = root->GetTransform();
        // A new instance with its default values, not one loaded from an asset.
        popup->_healthConfig = Engine::ScriptableObject::CreateInstance<Gameplay::HealthConfig>();
        // The countdown to the next life, or "FULL".
        MakeText(at, "NextLifeCaption", "Next life in", 44, {0.42f, 0.5f}, {400, 70});
        EUI::Text* countdown = MakeText(at, "NextLifeTimer", "", 48, {0.66f, 0.5f}, {200, 70});
        // The view sits on the very text it writes to, so the countdown comes and goes with that
        // object.
        countdown->GetGameObject()->AddComponent<Gameplay::HealthTimerView>()->_timerText = countdown;
        popup->_addHealthByReward =
            MakeMyButton(at, "AddHealthByReward", "+1 life for a video", {0.5f, 0.43f}, {600, 110}, 44);
        auto* coins = MakeMyButton(at, "AddHealthByCoins", "Lives for coins:", {0.5f, 0.35f}, {600, 110}, 44);
        // Makes room for the price. In the 600 wide button, which runs from -300 to 300, the
        // caption's box is 420 wide and centred at -80, so it covers -290 to 130. The price, 160
        // wide and centred at 200, covers 120 to 280. The other price buttons below use the same
        // numbers.
        if (auto* label = coins->GetGameObject()->GetComponentInChildren<EUI::Text>(true))
            Place(label->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 110}, {-80, 0});
        popup->_addHealthByCoins = coins;
        // The price is a Text child of the button too. It is added after the caption was looked
        // up, so that search could only find the caption.
        popup->_healthCoinPrice = MakeText(coins->GetTransform(), "Price", "", 48, {0.5f, 0.5f}, {160, 110});
        EUI::RequireRectTransform(popup->_healthCoinPrice->GetGameObject())->SetAnchoredPosition({200, 0});
        // Connects the coins button to the purchase. The binding needs both the popup and the
        // button, so it comes after they are made.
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
        // Has the same place and size as the video button above: the two are alternatives for one
        // slot, and showing both would put one over the other.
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
        // The body is left empty because the level number takes its place at 0.55. The number's
        // text starts empty, and the popup receives it together with the flag.
        auto* popup = MakePopupRoot<BackToMenuPopup>(root, "Leave the level?", "");
        popup->_isSetLevelNumber = true;
        popup->_levelNumber = MakeText(root->GetTransform(), "LevelNumber", "", 56, {0.5f, 0.55f}, {760, 90});
        MakeText(root->GetTransform(), "Warning", "A level left unfinished costs a life.", 40, {0.5f, 0.49f},
                 {760, 80});
        popup->_backToMenuButton =
            MakeMyButton(root->GetTransform(), "BackToMenuButton", "Menu", {0.5f, 0.4f}, {460, 130});
    });
    Engine::Templates::Register(kTutorialBoosterPopup, [](GameObject* root) {
        // Needs nothing beyond the shared root and one button, which the popup receives.
        auto* popup = MakePopupRoot<TutorialBoosterPopup>(root, "A free booster", "");
        popup->_freeButton =
            MakeMyButton(root->GetTransform(), "FreeButton", "Free", {0.5f, 0.4f}, {460, 130});
    });
    Engine::Templates::Register(kRewardOfferPopup, [](GameObject* root) {
        // Title and body are empty because the offer's texts are not known here. The title object
        // is still needed, as OfferTitle looks it up just below.
        auto* popup = MakePopupRoot<RewardOfferPopup>(root, "", "");
        Engine::Transform* at = root->GetTransform();
        popup->_mainLabel = OfferTitle(root);
        popup->_icon = MakeOfferIcon(at);
        popup->_descriptionLabel = MakeText(at, "Description", "", 40, {0.5f, 0.528f}, {760, 70});
        // The videos watched so far of the price.
        GameObject* progress = EUI::CreateUIObject("Progress", at);
        // Groups the bar and the counter so the popup can treat them as one. In its 600 units the
        // track covers -290 to 150 and the counter 160 to 300, which leaves a gap of 10 between
        // them.
        Place(progress, {0.5f, 0.48f}, {0.5f, 0.48f}, {600, 60});
        GameObject* track = EUI::CreateUIObject("Track", progress->GetTransform());
        Place(track, {0.5f, 0.5f}, {0.5f, 0.5f}, {440, 36}, {-70, 0});
        track->AddComponent<EUI::Image>()->SetColor({0.25f, 0.28f, 0.36f, 1});
        GameObject* fill = EUI::CreateUIObject("Fill", track->GetTransform());
        Stretch(fill);
        auto* fillImage = fill->AddComponent<EUI::Image>();
        fillImage->SetColor({0.35f, 0.8f, 0.4f, 1});
        // A filled image shows part of itself without being resized: with a fill amount of 0.4,
        // 176 of the track's 440 units are coloured.
        fillImage->type = EUI::Image::Type::Filled;
        fillImage->fillMethod = EUI::Image::FillMethod::Horizontal;
        popup->_counterFillProgress = fillImage;
        popup->_adCounter = MakeText(progress->GetTransform(), "AdCounter", "", 44, {0.5f, 0.5f}, {140, 60});
        EUI::RequireRectTransform(popup->_adCounter->GetGameObject())->SetAnchoredPosition({230, 0});
        popup->_progress = progress;
        auto* button =
            MakeMyButton<UI::Buttons::RewardButton>(at, "RewardButton", "", {0.5f, 0.405f}, {600, 110}, 44);
        // The button starts without a caption, so the popup gets the label as well and can write
        // it to suit the offer.
        popup->_rewardButtonLabel = button->GetGameObject()->GetComponentInChildren<EUI::Text>(true);
        popup->_rewardButton = button;
        // The same price in tickets; the coins-only economy keeps no tickets to pay with.
        auto* cost = MakeMyButton(at, "CostButton", "Use tickets:", {0.5f, 0.338f}, {600, 110}, 44);
        if (auto* label = cost->GetGameObject()->GetComponentInChildren<EUI::Text>(true))
            Place(label->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 110}, {-80, 0});
        popup->_ticketPrice = MakeText(cost->GetTransform(), "Price", "", 48, {0.5f, 0.5f}, {160, 110});
        EUI::RequireRectTransform(popup->_ticketPrice->GetGameObject())->SetAnchoredPosition({200, 0});
        // The target joins two models with a bitwise or, so that the button belongs to both. The
        // casts are needed to combine the enum's values as integers and turn the result back into
        // the enum.
        cost->GetGameObject()->AddComponent<Infrastructure::EconomyElement>()->_targetEconomyModel =
            static_cast<Infrastructure::EconomyModel>(
                static_cast<int>(Infrastructure::EconomyModel::OnlyTickets) |
                static_cast<int>(Infrastructure::EconomyModel::TicketsAndCoins));
        popup->_costButton = cost;
        // Lies between the progress at 0.48 and the video button at 0.405, and starts hidden so
        // that an empty notice is not on screen.
        popup->_notReadyLabel = MakeText(at, "NotReady", "", 34, {0.5f, 0.447f}, {760, 40});
        popup->_notReadyLabel->SetColor({1, 0.8f, 0.45f, 1});
        popup->_notReadyLabel->GetGameObject()->SetActive(false);
        // Without this the cost button would have its look and price, but no tap would reach
        // ClickOnCost from here.
        auto* binding = root->AddComponent<OfferCostBinding>();
        binding->_popup = popup;
        binding->_button = cost;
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
        // The popup gets the container and, separately, the text inside it, so it can hide the
        // whole count or only change the number.
        popup->_countLabel = count;
        auto* buy = MakeMyButton(at, "BuyButton", "Buy for coins:", {0.5f, 0.38f}, {600, 110}, 44);
        if (auto* label = buy->GetGameObject()->GetComponentInChildren<EUI::Text>(true))
            Place(label->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {420, 110}, {-80, 0});
        popup->_coinPrice = MakeText(buy->GetTransform(), "Price", "", 48, {0.5f, 0.5f}, {160, 110});
        EUI::RequireRectTransform(popup->_coinPrice->GetGameObject())->SetAnchoredPosition({200, 0});
        popup->_buyButton = buy;
    });
    Engine::Templates::Register(kLanguagePanel, [](GameObject* root) {
        // The returned popup is not needed, since the panel has nothing more to be wired to: each
        // button below carries its own language.
        MakePopupRoot<LanguagePanel>(root, "Language", "");
        // One button per language of the table, each with its own mark beside it.
        const std::pair<const char*, float> languages[] = {{"English", 0.55f}, {"Russian", 0.45f}};
        // One string serves as object name, caption and target language, so a new entry must use
        // the name by which the language is known, not just a nice caption. The second value is
        // the button's height on the screen.
        for (const auto& [language, height] : languages) {
            auto* button = MakeMyButton<UI::Buttons::LanguageButton>(root->GetTransform(), language, language,
                                                                     {0.5f, height}, {460, 110});
            button->_targetLanguage = language;
            GameObject* mark = EUI::CreateUIObject("Selection", button->GetTransform());
            // Anchored to the middle of the button's right edge and moved 50 further out. The 40
            // wide mark thus lies 30 to 70 units outside the button, clear of the caption.
            Place(mark, {1, 0.5f}, {1, 0.5f}, {40, 40}, {50, 0});
            auto* image = mark->AddComponent<EUI::Image>();
            // Fully transparent at first, so no language looks chosen until a mark's colour is
            // changed.
            image->SetColor({0, 0, 0, 0});
            image->raycastTarget = false;
            button->_selection = image;
        }
    });
}

// The popup catalogue from its asset; a data folder without it gets the same templates, with
// empty resource data.
std::shared_ptr<PrefabData> MakePrefabData() {
    // The file is looked for before loading, so a missing catalogue goes straight to the fallback.
    // A file that is there but fails to load ends up there as well, because a null result is not
    // returned.
    if (Engine::Resources::Resolve("assets/" + std::string(PrefabData::AssetPath) + ".json"))
        if (auto loaded = Engine::Assets::Load<PrefabData>(PrefabData::AssetPath)) return loaded;
    auto data = Engine::ScriptableObject::CreateInstance<PrefabData>();
    data->_healthPopup = PrefabData::PopupTemplate(kHealthPopup);
    data->_restartPopup = PrefabData::PopupTemplate(kRestartPopup);
    data->_bonusRestartPopup = PrefabData::PopupTemplate(kBonusRestartPopup);
    data->_backToMenuPopup = PrefabData::PopupTemplate(kBackToMenuPopup);
    // This name and the next come from ShopTemplates, so those templates must be registered too
    // before the popups can be made.
    data->_shopPopup = PrefabData::PopupTemplate(ShopTemplates::ShopPopup);
    data->_calendarPopup = PrefabData::PopupTemplate(ShopTemplates::CalendarPopup);
    // The field and the template differ in name: the entry for the discount booster is filled by
    // the tutorial booster's popup.
    data->_discountBoosterPopup = PrefabData::PopupTemplate(kTutorialBoosterPopup);
    data->_languagePanel = PrefabData::PopupTemplate(kLanguagePanel);
    data->_rewardOfferPopup = PrefabData::PopupTemplate(kRewardOfferPopup);
    data->_coinOfferPopup = PrefabData::PopupTemplate(kCoinOfferPopup);
    // Each of these types gets its own entry holding just the type, so looking one up in the
    // fallback finds data instead of nothing. A type added to the game needs adding here as well.
    for (Gameplay::ResourceType type :
         {Gameplay::ResourceType::Coin, Gameplay::ResourceType::Health, Gameplay::ResourceType::Ticket,
          Gameplay::ResourceType::Star, Gameplay::ResourceType::WeeklyStar}) {
        data->_resourceData[type] = std::make_shared<Gameplay::ResourceData>(type);
    }
    return data;
}

// One object, made at the first call and kept until the program ends, so the reference can be held
// across level loads. It stores nothing and asks for the spawned popups at each call, so it cannot
// hand out one from an earlier scene by itself.
Gameplay::ILevelPopups& ScenePopups() {
    static LevelPopups popups;
    return popups;
}

} // namespace SceneBuilders

} // namespace Infrastructure
