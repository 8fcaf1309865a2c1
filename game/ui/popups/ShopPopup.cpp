/*
 * Runs the shop sheet: its tabs, the balance of the selected product, rewards for watched videos
 * and the slide in and out. Awake records the resting and hidden positions that Show and Hide
 * slide between. The current tab type drives the display, and RebuildTabs applies it on enabling
 * or on a tab click. IsEnabled tells whether the shop is meant to be open, not whether the slide
 * has finished.
 */
#include "ui/popups/ShopPopup.h"

#include <string>

#include "Engine/Debug.h"
#include "flow/menu/ScreenStatus.h"
#include "flow/rewards/RewardHandler.h"
#include "flow/rewards/RewardShowService.h"
#include "flow/state/Statistics.h"
#include "puzzle/resources/ResourceHandler.h"
#include "ui/SceneUI.h"
#include "ui/popups/SheetSlide.h"

namespace UI::Popups {

using Infrastructure::RewardType;

void ShopTab::SetTab(bool isActive) {
    if (Engine::GameObject* look = active.Get()) look->SetActive(isActive);
    if (Engine::GameObject* page = tabContent.Get()) page->SetActive(isActive);
    if (Engine::GameObject* look = inactive.Get()) look->SetActive(!isActive);
}

// Maps a tab to the reward type under which its boosters are counted; a value outside the listed
// tabs gives Unknown.
RewardType ShopPopup::RewardTypeOf(ShopTabType tabType) {
    switch (tabType) {
    case ShopTabType::Lives:
        return RewardType::AddHealth;
    case ShopTabType::Hammer:
        return RewardType::Hammer;
    case ShopTabType::Restarter:
        return RewardType::RestartLevel;
    case ShopTabType::Bolt_Remover:
        return RewardType::RemoveBolt;
    case ShopTabType::Plank_Remover:
        return RewardType::RemovePlank;
    case ShopTabType::Time_Freeze:
        return RewardType::FreezeTime;
    }
    return RewardType::Unknown;
}

void ShopPopup::Awake() {
    MyPopup::Awake();
    if (Engine::UI::RectTransform* sheet = _popupTransform.Get()) {
        // Taken before any slide moves the sheet; read later, the position could be one from
        // mid-slide.
        _defaultAnchoredPosition = sheet->GetAnchoredPosition();
        _hideAnchoredPosition = SheetSlide::HiddenPosition(sheet, _defaultAnchoredPosition);
    }
    Engine::Ref<ShopPopup> self = this;
    for (size_t i = 0; i < _tabs.size(); ++i) {
        ShopTab* tab = _tabs[i].Get();
        if (!tab || !tab->Button()) continue;
        // The position in _tabs is the tab's type, so the scene's list must follow the order of
        // ShopTabType. Empty entries are skipped but still take up their index.
        const auto type = static_cast<ShopTabType>(i);
        // The tabs die with the popup, so their listeners need no removal.
        tab->Button()->onClick.Add([self, type] {
            if (ShopPopup* popup = self.Get()) popup->SetTabType(type);
        });
    }
}

void ShopPopup::OnEnable() {
    RebuildTabs();
}

// On an inactive popup only the choice is stored; OnEnable applies it.
void ShopPopup::SetTabType(ShopTabType tabType) {
    _currentTabType = tabType;
    if (GetGameObject()->ActiveInHierarchy()) RebuildTabs();
}

// An index past the list, or an empty entry, is logged and leaves the earlier tab and balance on
// display.
void ShopPopup::RebuildTabs() {
    const auto index = static_cast<size_t>(_currentTabType);
    if (index >= _tabs.size() || !_tabs[index]) {
        Engine::Debug::LogError("[ShopPopup] no tab at index " + std::to_string(index));
        return;
    }
    _currentTab = _tabs[index];
    // Goes through all tabs, so selecting one also switches the others off.
    for (auto& tab : _tabs)
        if (ShopTab* t = tab.Get()) t->SetTab(t == _currentTab.Get());
    SetProductBalance(_currentTabType);
}

// Lives are read from the resources and boosters from the statistics. An unknown type returns
// before the label or icon changes.
void ShopPopup::SetProductBalance(ShopTabType tabType) {
    int count = 0;
    switch (tabType) {
    case ShopTabType::Lives:
        count = Gameplay::ResourceHandler::GetResourceCount(Gameplay::ResourceType::Health).first;
        break;
    case ShopTabType::Hammer:
    case ShopTabType::Restarter:
    case ShopTabType::Bolt_Remover:
    case ShopTabType::Plank_Remover:
    case ShopTabType::Time_Freeze:
        count = Infrastructure::Statistics::GetBoosterCount(RewardTypeOf(tabType));
        break;
    default:
        Engine::Debug::LogError("[ShopPopup] Specified argument was out of the range of valid values. "
                                "(Parameter 'tabType')");
        return;
    }
    if (Engine::UI::Text* text = _balanceText.Get()) text->SetText(std::to_string(count));
    if (Engine::UI::Image* icon = _balanceIcon.Get()) {
        // The first config for the tab wins; with none, the icon receives a default-made sprite
        // reference.
        Engine::UI::SpriteRef sprite;
        for (const TabConfig& config : _tabConfigs) {
            if (config.TabType == tabType) {
                sprite = config.Icon;
                break;
            }
        }
        icon->SetSprite(sprite);
    }
}

void ShopPopup::UpdateProductBalance() {
    SetProductBalance(_currentTabType);
    UI::SceneUI* ui = UI::SceneUI::IsInitialized() ? UI::SceneUI::Instance() : nullptr;
    Windows::GameWindow* window = ui ? ui->GameWindow() : nullptr;
    // Without a scene UI or a game window there are no booster buttons to refresh, and the shop's
    // own balance is already up to date.
    if (!window) return;
    for (const auto& [type, button] : window->GetBoosterButtonMap())
        if (Buttons::BoosterButton* booster = button.Get()) booster->RefreshBoosterCount(type);
}

// The reward is given even if the shop was destroyed while the video ran; only the balance refresh
// needs the popup alive.
void ShopPopup::ProcessRewardedAd(RewardType type) {
    Engine::Ref<ShopPopup> self = this;
    Infrastructure::Rewards::RewardShowService::ShowReward(type, [self, type](bool rewarded) {
        if (!rewarded) return;
        RewardConfig::RewardHandler::TryGiveReward(type,
                                                   RewardConfig::RewardsConfig::RewardPackType::AdReward);
        if (ShopPopup* popup = self.Get()) popup->UpdateProductBalance();
    });
}

void ShopPopup::Show() {
    // A second Show while open would throw the sheet back below the screen and replay the slide.
    if (IsEnabled) return;
    IsEnabled = true;
    MyPopup::Show();
    if (Engine::UI::RectTransform* sheet = _popupTransform.Get()) {
        sheet->SetAnchoredPosition(_hideAnchoredPosition);
        // A slide-out still running from Hide would pull against this one, and its end would hide
        // the reopened popup.
        _moveTween.Stop();
        _moveTween = SheetSlide::SlideY(sheet, _defaultAnchoredPosition.y, _showDuration, _showEase);
    }
    Infrastructure::ScreenStatus::SetCurrentScreen(Infrastructure::ScreenType::Shop);
}

void ShopPopup::Hide() {
    if (!IsEnabled) return;
    // Cleared before the slide-out rather than after it, so a Show during the slide is accepted.
    IsEnabled = false;
    _moveTween.Stop();
    Engine::UI::RectTransform* sheet = _popupTransform.Get();
    if (!sheet) {
        MyPopup::Hide();
        return;
    }
    Engine::Ref<ShopPopup> self = this;
    _moveTween =
        SheetSlide::SlideY(sheet, _hideAnchoredPosition.y, _hideDuration, _hideEase).WhenDone([self] {
            // Calls the base Hide directly: ShopPopup's own would return at once, as IsEnabled is
            // already false, and the popup would stay shown.
            if (ShopPopup* popup = self.Get()) popup->MyPopup::Hide();
        });
}

} // namespace UI::Popups
