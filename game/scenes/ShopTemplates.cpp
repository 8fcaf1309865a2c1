/*
 * Registers by name the builders that lay out the shop, the calendar, its day button and the
 * flying coin, and builds the coin banner directly under a given parent. The shop and the calendar
 * both start from MakeSheetPopup, which adds the popup component and fills the fields they share;
 * each builder then adds its own parts. Many positions are anchors, so a distance in units is
 * divided by the sheet's size first. Register has to run before the banner is made, since the
 * banner fetches the flying coin by name.
 */
#include "scenes/ShopTemplates.h"

#include <memory>
#include <string>

#include "Engine/GameObject.h"
#include "Engine/ScriptableObject.h"
#include "Engine/UI/UI.h"
#include "flow/rewards/RewardTextGetter.h"
#include "scenes/UiBuilders.h"
#include "ui/buttons/DayButton.h"
#include "ui/buttons/MyButton.h"
#include "ui/popups/CalendarPopup.h"
#include "ui/popups/ShopPopup.h"

namespace Infrastructure {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using UI::Popups::ShopPopup;
using namespace UiBuilders;
namespace EUI = Engine::UI;

const Color kDim{0, 0, 0, 0.55f};
const Color kTabOn{0.95f, 0.62f, 0.18f, 1};
const Color kTabOff{0.22f, 0.26f, 0.36f, 1};
const Color kCoin{1.0f, 0.84f, 0.2f, 1};
const Color kDone{0.3f, 0.8f, 0.35f, 1};

// A scene control wired to one of the shop's actions when it wakes, as a template's own click
// listeners are not copied with it.
class ShopControl : public Engine::Behaviour {
public:
    // `button` must be set before the object wakes, as Awake is the one place that subscribes to
    // it. `shop` and `action` are read at the tap, and a tap with either missing does nothing.
    Engine::Ref<UI::Buttons::MyButton> button;
    Engine::Ref<ShopPopup> shop;
    void (ShopPopup::*action)() = nullptr;

protected:
    void Awake() override {
        if (button) button->OnClick += Engine::Action(this, &ShopControl::Run);
    }
    void OnDestroy() override {
        if (button) button->OnClick -= Engine::Action(this, &ShopControl::Run);
    }

private:
    void Run() {
        if (ShopPopup* popup = shop.Get(); popup && action) (popup->*action)();
    }
};

// One shop tab: `tab` is the caption and also part of the object and sprite names, `reward` goes
// to the watch button's text, and `action` is the popup method a tap on that button runs. A row's
// index in kShopItems is cast to ShopTabType, so the table and that enum must keep the same order.
struct ShopItem {
    const char* tab;
    const char* description;
    RewardConfig::FelsorRewardType reward;
    void (ShopPopup::*action)();
};
// In the tab order.
const ShopItem kShopItems[] = {
    {"Lives", "A life lets you play a level.\nLives refill over time.", RewardConfig::FelsorRewardType::Lives,
     &ShopPopup::ProcessRewardedHealthAd},
    {"Hammer", "Knocks every plank away\nfrom the middle of the board.",
     RewardConfig::FelsorRewardType::Hammer, &ShopPopup::ProcessRewardedHammerAd},
    {"Restart", "Starts the level afresh.", RewardConfig::FelsorRewardType::Restarter,
     &ShopPopup::ProcessRewardedRestarterAd},
    {"Bolt", "Takes out one bolt you tap.", RewardConfig::FelsorRewardType::BoltRemover,
     &ShopPopup::ProcessRewardedBoltRemoverAd},
    {"Plank", "Dissolves one plank you tap.", RewardConfig::FelsorRewardType::PlankRemover,
     &ShopPopup::ProcessRewardedPlankRemoverAd},
    {"Freeze", "Stops the level timer.", RewardConfig::FelsorRewardType::TimeFreeze,
     &ShopPopup::ProcessRewardedTimeFreezeAd},
};

// A popup's root: the whole screen dimmed (it takes the taps under it) and a sheet resting
// `bottom` units above the bottom edge, with its title and a close button in its corner.
template <class T>
T* MakeSheetPopup(GameObject* root, const std::string& title, Vector2 size, float bottom,
                  Engine::Transform** sheetOut) {
    Stretch(root);
    auto* group = root->AddComponent<EUI::CanvasGroup>();
    root->AddComponent<EUI::Image>()->SetColor(kDim);
    GameObject* sheet = EUI::CreateUIObject("Sheet", root->GetTransform());
    // The position is that of the sheet's centre, hence the half height: for the shop 40 + 1180 /
    // 2 = 630 leaves the lower edge 40 units up.
    auto* rect = Place(sheet, {0.5f, 0}, {0.5f, 0}, size, {0, bottom + size.y / 2});
    sheet->AddComponent<EUI::Image>()->SetColor(kSolidPanel);
    Engine::Transform* at = sheet->GetTransform();
    // On a sheet 1000 wide the title's box is 740, from 130 to 870, and ends just where the close
    // button begins (centre 920, 100 wide).
    MakeText(at, "Title", title, 72, {0.5f, 1 - 80 / size.y}, {size.x - 260, 110});
    auto* close = MakeMyButton(at, "CloseButton", "X", {1 - 80 / size.x, 1 - 80 / size.y}, {100, 100});
    auto* popup = root->AddComponent<T>();
    // T must have these three fields, which makes the helper fit both popups built here.
    popup->_canvasGroup = group;
    popup->_closeButtons = {close};
    popup->_popupTransform = rect;
    *sheetOut = at;
    return popup;
}

void BuildShop(GameObject* root) {
    constexpr Vector2 kSize{1000, 1180};
    Engine::Transform* sheet = nullptr;
    auto* popup = MakeSheetPopup<ShopPopup>(root, "Shop", kSize, 40, &sheet);
    // Turns a distance from the sheet's top into an anchor, which counts from the bottom: 205
    // gives 1 - 205 / 1180, about 0.83.
    auto y = [&](float fromTop) { return 1 - fromTop / kSize.y; };

    // The balance of the selected tab's item, with its icon.
    MakeText(sheet, "BalanceCaption", "You have", 48, {0.3f, y(355)}, {320, 80});
    GameObject* icon = EUI::CreateUIObject("BalanceIcon", sheet);
    Place(icon, {0.56f, y(355)}, {0.56f, y(355)}, {80, 80});
    popup->_balanceIcon = icon->AddComponent<EUI::Image>();
    popup->_balanceIcon->SetColor(kCoin);
    popup->_balanceText = MakeText(sheet, "BalanceText", "0", 72, {0.72f, y(355)}, {200, 100});

    constexpr float kTabWidth = 156, kTabGap = 8;
    const int count = static_cast<int>(std::size(kShopItems));
    // Six tabs take 6 * 156 + 5 * 8 = 976 of the 1000 units, leaving 12 on either side. The first
    // centre is then 12 + 78 = 90 and the last 90 + 5 * 164 = 910; a seventh tab would need
    // narrower ones.
    const float rowWidth = count * kTabWidth + (count - 1) * kTabGap;
    for (int i = 0; i < count; ++i) {
        const ShopItem& item = kShopItems[i];
        const auto type = static_cast<ShopPopup::ShopTabType>(i);
        const float x = (kSize.x - rowWidth) / 2 + kTabWidth / 2 + i * (kTabWidth + kTabGap);
        GameObject* header = EUI::CreateUIObject(std::string("Tab_") + item.tab, sheet);
        Place(header, {x / kSize.x, y(205)}, {x / kSize.x, y(205)}, {kTabWidth, 110});
        auto* hit = header->AddComponent<EUI::Image>();
        // Invisible, but there to take the tap for the whole header: the two looks over it have
        // their raycasts off, and so do their labels.
        hit->SetColor({0, 0, 0, 0});
        auto* tab = header->AddComponent<UI::Popups::ShopTab>();
        tab->button = header->AddComponent<EUI::Button>();
        for (bool on : {true, false}) {
            GameObject* look = EUI::CreateUIObject(on ? "Active" : "Inactive", header->GetTransform());
            Stretch(look)->GetGameObject()->AddComponent<EUI::Image>()->SetColor(on ? kTabOn : kTabOff);
            look->GetComponent<EUI::Image>()->raycastTarget = false;
            MakeText(look->GetTransform(), "Label", item.tab, 32, {0.5f, 0.5f}, {kTabWidth, 110});
            (on ? tab->active : tab->inactive) = look;
        }

        // The page: what the item does and a video for it.
        GameObject* page = EUI::CreateUIObject(std::string("Page_") + item.tab, sheet);
        // The page spans 40 to 740 units from the sheet's bottom, so its top lies 440 below the
        // sheet's top, clear of the balance row that ends at 405.
        Place(page, {0.5f, 0}, {0.5f, 0}, {kSize.x - 80, 700}, {0, 390});
        page->AddComponent<EUI::Image>()->SetColor(kPanel);
        Engine::Transform* at = page->GetTransform();
        MakeText(at, "Description", item.description, 46, {0.5f, 0.74f}, {860, 200});
        // The caption is empty because RewardTextGetter is given this button's label and the
        // template for it. The label is also set to 52, below the 150 * 0.45 = 67.5 that
        // MakeButton picks, to suit the longer line.
        auto* watch = MakeMyButton(at, "WatchButton", "", {0.5f, 0.3f}, {620, 150});
        auto* amount = watch->GetGameObject()->AddComponent<RewardConfig::RewardTextGetter>();
        amount->rewardType = item.reward;
        amount->rewardText = watch->GetGameObject()->GetComponentInChildren<EUI::Text>(true);
        amount->rewardTextTemplate = "Watch a video: +{0}";
        if (amount->rewardText) amount->rewardText->SetFontSize(52);
        auto* control = watch->GetGameObject()->AddComponent<ShopControl>();
        control->button = watch;
        control->shop = popup;
        control->action = item.action;
        tab->tabContent = page;
        // All the pages lie in the same rectangle, so each is left hidden here and handed over
        // through `tabContent`.
        page->SetActive(false);

        // Each pass adds one entry to both lists, so the same index finds a tab and its config.
        popup->_tabs.emplace_back(tab);
        popup->_tabConfigs.push_back({type, EUI::Sprite::Create(std::string("shop_") + item.tab, {80, 80})});
    }
}

void BuildDayButton(GameObject* root) {
    using UI::Buttons::DayButton;
    Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 120});
    auto* image = root->AddComponent<EUI::Image>();
    image->SetColor(kButton);
    image->type = EUI::Image::Type::Sliced;
    auto* engineButton = root->AddComponent<EUI::Button>();
    auto* number = MakeText(root->GetTransform(), "Number", "", 52, {0.5f, 0.5f}, {120, 120});
    GameObject* mark = EUI::CreateUIObject("CompleteMark", root->GetTransform());
    Place(mark, {0.82f, 0.82f}, {0.82f, 0.82f}, {30, 30});
    auto* markImage = mark->AddComponent<EUI::Image>();
    markImage->SetColor(kDone);
    markImage->raycastTarget = false;
    // The image is switched off while its object stays active, so showing the mark means enabling
    // `_completeMark` itself.
    markImage->SetEnabled(false);
    auto* button = root->AddComponent<DayButton>();
    button->_image = image;
    button->_button = engineButton;
    button->_dayNumberText = number;
    button->_completeMark = markImage;
    auto config = Engine::ScriptableObject::CreateInstance<UI::DayButtonConfig>();
    // Without textures only a sliced picture shows (as a rounded box): today stands out.
    config->_pastDaySprite = EUI::Sprite::Create("day_past", {120, 120});
    // The 24-unit borders make this sprite the one that can be sliced; the other two have none.
    config->_presentlyDaySprite = EUI::Sprite::Create("day_today", {120, 120}, {24, 24, 24, 24});
    config->_featureDaySprite = EUI::Sprite::Create("day_later", {120, 120});
    button->_dayButtonConfig = config;
    button->_lightText = kText;
    button->_darkText = {0.25f, 0.25f, 0.3f, 1};
}

void BuildCalendar(GameObject* root) {
    constexpr Vector2 kSize{1000, 1180};
    Engine::Transform* sheet = nullptr;
    auto* popup = MakeSheetPopup<UI::Popups::CalendarPopup>(root, "Bonus days", kSize, 40, &sheet);
    auto y = [&](float fromTop) { return 1 - fromTop / kSize.y; };
    MakeText(sheet, "Hint", "A bonus level for every day of the month", 40, {0.5f, y(180)}, {900, 70});

    // Seven days a row, five rows at most.
    constexpr float kCell = 120, kGap = 16;
    GameObject* days = EUI::CreateUIObject("Days", sheet);
    // Seven cells and six gaps make 7 * 120 + 6 * 16 = 936 wide, five rows 5 * 120 + 4 * 16 = 664
    // high. The seven must agree with constraintCount below.
    Place(days, {0.5f, y(250)}, {0.5f, y(250)}, {7 * kCell + 6 * kGap, 5 * kCell + 4 * kGap});
    // With the pivot on its top edge the grid hangs down from 250 units below the sheet's top and
    // ends at 914. That is 266 above the bottom, and the play button reaches up to 225.
    EUI::RequireRectTransform(days)->SetPivot({0.5f, 1});
    auto* grid = days->AddComponent<EUI::GridLayoutGroup>();
    grid->cellSize = {kCell, kCell};
    grid->spacing = {kGap, kGap};
    grid->constraint = EUI::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 7;
    popup->_daysContainer = days->GetTransform();
    popup->_dayButtonPrefab = Engine::Templates::Load<UI::Buttons::DayButton>(ShopTemplates::DayButton);

    // Both play buttons take the same spot, so only one should be active at a time; the template
    // starts with the plain one.
    popup->_playButton = MakeMyButton(sheet, "PlayButton", "Play", {0.5f, 150 / kSize.y}, {560, 150}, 60);
    popup->_playRewardButton =
        MakeMyButton(sheet, "PlayRewardButton", "Play for a video", {0.5f, 150 / kSize.y}, {560, 150}, 52);
    popup->_playRewardButton->GetGameObject()->SetActive(false);
}

} // namespace

// Inside this class ShopPopup, CalendarPopup and DayButton mean the name constants, not the
// component types. The day button must be registered by the time BuildCalendar runs, because that
// loads it by name.
void ShopTemplates::Register() {
    Engine::Templates::Register(ShopPopup, BuildShop);
    Engine::Templates::Register(DayButton, BuildDayButton);
    Engine::Templates::Register(CalendarPopup, BuildCalendar);
    Engine::Templates::Register(FlyingCoin, [](GameObject* root) {
        Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {56, 56});
        auto* image = root->AddComponent<EUI::Image>();
        image->SetColor(kCoin);
        // A coin in flight may pass over buttons and must not catch their taps.
        image->raycastTarget = false;
    });
}

UI::RewardPurchaseBanner* ShopTemplates::MakeRewardPurchaseBanner(Engine::Transform* parent) {
    GameObject* object = EUI::CreateUIObject("RewardPurchaseBanner", parent);
    // Inactive until its fields are filled: the banner's Awake subscribes to the two buttons and
    // writes the two texts, skipping whatever is still null. SetActive(true) at the end lets it
    // find them all.
    object->SetActive(false);
    Place(object, {0.5f, 0.86f}, {0.5f, 0.86f}, {960, 200});
    object->AddComponent<EUI::Image>()->SetColor(kPanel);
    Engine::Transform* at = object->GetTransform();
    auto* banner = object->AddComponent<UI::RewardPurchaseBanner>();

    GameObject* coin = EUI::CreateUIObject("CoinIcon", at);
    Place(coin, {0.08f, 0.5f}, {0.08f, 0.5f}, {70, 70});
    coin->AddComponent<EUI::Image>()->SetColor(kCoin);
    banner->_coinText = MakeText(at, "CoinText", "", 64, {0.21f, 0.58f}, {170, 80});
    MakeText(at, "CoinCaption", "coins", 36, {0.21f, 0.28f}, {170, 50});

    banner->_rewardButton = MakeMyButton(at, "RewardButton", "Watch a video", {0.54f, 0.5f}, {330, 120}, 40);
    // The button's own label stays blank, as two texts share its face: the caption on the left
    // and, on the right, the price the banner writes.
    banner->_ticketButton = MakeMyButton(at, "TicketButton", "", {0.85f, 0.5f}, {240, 120});
    Engine::Transform* ticket = banner->_ticketButton->GetTransform();
    MakeText(ticket, "TicketCaption", "Tickets:", 36, {0.38f, 0.5f}, {150, 60});
    banner->_ticketPriceText = MakeText(ticket, "TicketPriceText", "", 48, {0.8f, 0.5f}, {80, 70});

    banner->_coinPrefab = Engine::Templates::Get(FlyingCoin);
    // Each coin starts at most 40 units from the banner's position along x and along y.
    banner->_randomPositionSegment = 40;
    object->SetActive(true);
    return banner;
}

} // namespace Infrastructure
