/*
 * Builds the menu's tab bar, with a shop and a calendar tab, and separately its leaderboard
 * button, and returns each for the caller to keep. Both start from a stock button, hang extra UI
 * objects under it and hand pointers to those children to the component that drives them. The code
 * here only sets the starting state; later changes are left to those components.
 */
#include "scenes/MenuTabsBuilder.h"

#include "Engine/UI/UI.h"
#include "scenes/UiBuilders.h"
#include "ui/widgets/ScaleUpDown.h"
#include "ui/widgets/UINotification.h"

namespace Infrastructure::SceneBuilders {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
namespace EUI = Engine::UI;
using namespace UiBuilders;

const Color kSelection{1.0f, 0.93f, 0.55f, 1};
const Color kBadge{0.86f, 0.16f, 0.16f, 1};

// A tab: the game button, and under it a strip that rises into view while the tab is selected.
UI::Buttons::MyTabButton* MakeTab(Engine::Transform* parent, const std::string& name,
                                  const std::string& caption, Vector2 anchor) {
    auto* tab = MakeMyButton<UI::Buttons::MyTabButton>(parent, name, caption, anchor, {360, 110});
    GameObject* strip = EUI::CreateUIObject("Selection", tab->GetTransform());
    EUI::RectTransform* body = Place(strip, {0.5f, 0}, {0.5f, 0}, {300, 14}, {0, -14});
    auto* image = strip->AddComponent<EUI::Image>();
    image->SetColor(kSelection);
    image->raycastTarget = false;
    // Two views of the same strip: its image and its rectangle.
    tab->_selection = image;
    tab->_selectionBody = body;
    tab->_switchSelection = true;
    tab->_hideAnchoredPositionY = 20;
    return tab;
}

} // namespace

UI::ButtonTabs* MakeMenuTabs(Engine::Transform* parent) {
    GameObject* bar = EUI::CreateUIObject("ButtonTabs", parent);
    // Switched on only at the end, once the tabs and the badge are linked, so the bar doesn't wake
    // with null pointers.
    bar->SetActive(false);
    Place(bar, {0.5f, 0.29f}, {0.5f, 0.29f}, {800, 130});
    Engine::Transform* at = bar->GetTransform();
    // Anchors are fractions of the 800 wide bar: the tabs sit at 200 and 600, and being 360 wide
    // each they leave a gap of 40.
    UI::Buttons::MyTabButton* shop = MakeTab(at, "ShopButton", "Shop", {0.25f, 0.5f});
    UI::Buttons::MyTabButton* calendar = MakeTab(at, "CalendarButton", "Bonus days", {0.75f, 0.5f});

    // The badge at the shop tab's top right corner: hidden until the bar's first frame.
    GameObject* badge = EUI::CreateUIObject("ShopNotification", shop->GetTransform());
    Place(badge, {1, 1}, {1, 1}, {50, 50}, {-8, -8});
    auto* dot = badge->AddComponent<EUI::Image>();
    dot->SetColor(kBadge);
    // Neither the dot nor its mark takes pointer hits, so a tap on the badge reaches the tab
    // beneath.
    dot->raycastTarget = false;
    MakeText(badge->GetTransform(), "Mark", "!", 36, {0.5f, 0.5f}, {50, 50})->raycastTarget = false;
    auto* scaler = badge->AddComponent<Utils::ScaleUpDown>();
    auto* notification = badge->AddComponent<UI::UINotification>();
    notification->_scaler = scaler;

    auto* tabs = bar->AddComponent<UI::ButtonTabs>();
    tabs->_shopButton = shop;
    tabs->_calendarButton = calendar;
    tabs->_shopNotification = notification;
    bar->SetActive(true);
    return tabs;
}

UI::Buttons::LeaderboardButton* MakeLeaderboardButton(Engine::Transform* parent, Vector2 anchor) {
    auto* button = MakeMyButton<UI::Buttons::LeaderboardButton>(parent, "LeaderboardButton", "Leaders",
                                                                anchor, {300, 110});
    Engine::Transform* at = button->GetTransform();
    // The caption moves up to make room for the place under it.
    if (auto* caption = at->Find("Label")) {
        // Each lookup has its own null check, so a label lacking one component still gets the
        // other change.
        if (auto* rect = caption->GetGameObject()->GetComponent<EUI::RectTransform>())
            rect->SetAnchoredPosition({0, 22});
        if (auto* text = caption->GetGameObject()->GetComponent<EUI::Text>()) text->SetFontSize(36);
    }
    // Empty until a place is filled in. On the 300 wide button this anchor is 135 from the left
    // and the arrow's is 216.
    button->_playerPlace = MakeText(at, "PlayerPlace", "", 36, {0.45f, 0.28f}, {160, 50});
    GameObject* arrow = EUI::CreateUIObject("ArrowStatus", at);
    Place(arrow, {0.72f, 0.28f}, {0.72f, 0.28f}, {36, 36});
    auto* image = arrow->AddComponent<EUI::Image>();
    image->raycastTarget = false;
    // Hidden because the image has no sprite yet and would show as a plain block.
    arrow->SetActive(false);
    button->_arrowStatus = image;
    // Both sprites are made up front at the arrow's own 36 by 36, so swapping them needs no
    // resize.
    button->_greenArrow = EUI::Sprite::Create("arrow_green", {36, 36});
    button->_redArrow = EUI::Sprite::Create("arrow_red", {36, 36});
    return button;
}

} // namespace Infrastructure::SceneBuilders
