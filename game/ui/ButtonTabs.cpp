/*
 * Runs the menu's two tabs. A tap raises OnTabClick, which moves the selection, and OnClick, which
 * opens the tab's popup through OpenPopup. The opened popup is remembered in `_enabledPopup` with
 * a listener on its hide, and the two are dropped together by SetHomeButtonSelected.
 */
#include "ui/ButtonTabs.h"

#include "Engine/GameObject.h"
#include "core/root/TessorinMeta.h"
#include "ui/popups/CalendarPopup.h"
#include "ui/popups/PopupService.h"
#include "ui/popups/PrefabProvider.h"
#include "ui/popups/ShopPopup.h"

namespace UI {

using Buttons::MyTabButton;

bool ButtonTabs::IapEnabled() {
    return TessorinSDK::TessorinMeta::GetRemoteValue<bool>(IapEnabledKey, true);
}

void ButtonTabs::Awake() {
    if (MyTabButton* shop = _shopButton.Get()) shop->GetGameObject()->SetActive(IapEnabled());
    // A hidden shop tab stays in the list, and either reference may be null, so each loop checks
    // before use.
    _tabButtons = {_shopButton, _calendarButton};
    for (const auto& tab : _tabButtons)
        if (MyTabButton* button = tab.Get())
            button->OnTabClick += Engine::Delegate<void(MyTabButton*)>(this, &ButtonTabs::RefreshTabs);
    if (MyTabButton* shop = _shopButton.Get()) shop->OnClick += Engine::Action(this, &ButtonTabs::OpenShop);
    if (MyTabButton* calendar = _calendarButton.Get())
        calendar->OnClick += Engine::Action(this, &ButtonTabs::OpenCalendar);
}

void ButtonTabs::OnDestroy() {
    for (const auto& tab : _tabButtons)
        if (MyTabButton* button = tab.Get())
            button->OnTabClick -= Engine::Delegate<void(MyTabButton*)>(this, &ButtonTabs::RefreshTabs);
    if (MyTabButton* shop = _shopButton.Get()) shop->OnClick -= Engine::Action(this, &ButtonTabs::OpenShop);
    if (MyTabButton* calendar = _calendarButton.Get())
        calendar->OnClick -= Engine::Action(this, &ButtonTabs::OpenCalendar);
    if (Popups::MyPopup* popup = _enabledPopup.Get())
        popup->OnHide -= Engine::Action(this, &ButtonTabs::SetHomeButtonSelected);
}

void ButtonTabs::Start() {
    if (UINotification* badge = _shopNotification.Get()) badge->ShowUp();
}

void ButtonTabs::OnEnable() {
    SetHomeButtonSelected();
}

// Stops listening but keeps the reference; the next OnEnable drops it, so a popup closed in the
// meantime is not taken for an open one.
void ButtonTabs::OnDisable() {
    if (Popups::MyPopup* popup = _enabledPopup.Get())
        popup->OnHide -= Engine::Action(this, &ButtonTabs::SetHomeButtonSelected);
}

void ButtonTabs::ShowShopOutside() {
    RefreshTabs(_shopButton.Get());
    OpenShop();
}

// A null `tapped` leaves every tab unselected.
void ButtonTabs::RefreshTabs(MyTabButton* tapped) {
    for (const auto& tab : _tabButtons)
        if (MyTabButton* button = tab.Get(); button && button != tapped) button->EnableSelection(false);
    if (tapped) tapped->EnableSelection(true);
}

void ButtonTabs::OpenShop() {
    // Asked again here because ShowShopOutside gets this far without a visible tab.
    if (!IapEnabled()) return;
    if (UINotification* badge = _shopNotification.Get()) badge->Hide();
    OpenPopup<Popups::ShopPopup>();
}

void ButtonTabs::OpenCalendar() {
    OpenPopup<Popups::CalendarPopup>();
}

template <class T> void ButtonTabs::OpenPopup() {
    Popups::MyPopup* remembered = _enabledPopup.Get();
    if (remembered && dynamic_cast<T*>(remembered)) return;
    Popups::PopupService::ShowPopup<T>();
    // Its hide runs the forgetting below; forgetting again is harmless.
    if (remembered) remembered->Hide();
    // The old popup must be let go before the new one is remembered, or a late OnHide from it
    // would clear the new reference.
    SetHomeButtonSelected();
    T* popup = Popups::PrefabProvider::GetPopup<T>();
    if (!popup) return;
    _enabledPopup = popup;
    popup->OnHide += Engine::Action(this, &ButtonTabs::SetHomeButtonSelected);
}

// Forgets the opened popup and its listener; no tab's selection changes here.
void ButtonTabs::SetHomeButtonSelected() {
    if (Popups::MyPopup* popup = _enabledPopup.Get())
        popup->OnHide -= Engine::Action(this, &ButtonTabs::SetHomeButtonSelected);
    _enabledPopup = nullptr;
}

} // namespace UI
