#pragma once

#include <vector>

#include "Engine/Easing.h"
#include "Engine/GameObject.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Tween.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "flow/state/RewardType.h"
#include "ui/popups/MyPopup.h"

namespace UI::Popups {

// One tab of the shop: its header's two looks and its page.
class ShopTab : public Engine::Behaviour {
public:
    // Scene data.
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::GameObject> active;
    Engine::Ref<Engine::GameObject> inactive;
    Engine::Ref<Engine::GameObject> tabContent;

    Engine::UI::Button* Button() const { return button.Get(); }
    void SetTab(bool isActive);
};

// A sheet that slides up from below with a tab for lives and one for each booster: the selected
// tab shows its page and the player's count of that item; the pages' controls give the item's
// rewarded amount for a rewarded video.
class ShopPopup : public MyPopup {
public:
    // The tab order: the tab at index i of _tabs belongs to the value i.
    enum class ShopTabType : int {
        Lives = 0,
        Hammer = 1,
        Restarter = 2,
        Bolt_Remover = 3,
        Plank_Remover = 4,
        Time_Freeze = 5,
    };
    struct TabConfig {
        ShopTabType TabType = ShopTabType::Lives;
        Engine::UI::SpriteRef Icon;
    };

    // Scene data.
    Engine::Ref<Engine::UI::RectTransform> _popupTransform;
    float _showDuration = 0.5f;
    float _hideDuration = 0.2f;
    Engine::Easing _showEase = Engine::Easing::OutBack;
    Engine::Easing _hideEase = Engine::Easing::InBack;
    Engine::Ref<Engine::UI::Text> _balanceText;
    Engine::Ref<Engine::UI::Image> _balanceIcon;
    std::vector<TabConfig> _tabConfigs;
    std::vector<Engine::Ref<ShopTab>> _tabs;

    // Remembers the tab; while the popup is up the tabs follow at once, else on the next enable.
    void SetTabType(ShopTabType tabType);
    void SetProductBalance(ShopTabType tabType);
    // The current tab's count and the game window's booster counts.
    void UpdateProductBalance();

    // The pages' watch-a-video controls.
    void ProcessRewardedHealthAd() { ProcessRewardedAd(Infrastructure::RewardType::AddHealth); }
    void ProcessRewardedHammerAd() { ProcessRewardedAd(Infrastructure::RewardType::Hammer); }
    void ProcessRewardedRestarterAd() { ProcessRewardedAd(Infrastructure::RewardType::RestartLevel); }
    void ProcessRewardedBoltRemoverAd() { ProcessRewardedAd(Infrastructure::RewardType::RemoveBolt); }
    void ProcessRewardedPlankRemoverAd() { ProcessRewardedAd(Infrastructure::RewardType::RemovePlank); }
    void ProcessRewardedTimeFreezeAd() { ProcessRewardedAd(Infrastructure::RewardType::FreezeTime); }

    void Show() override;
    // OnHide comes once the sheet has slid out.
    void Hide() override;

    ShopTabType CurrentTabType() const { return _currentTabType; }
    ShopTab* CurrentTab() const { return _currentTab.Get(); }
    Engine::Vector2 DefaultAnchoredPosition() const { return _defaultAnchoredPosition; }
    Engine::Vector2 HideAnchoredPosition() const { return _hideAnchoredPosition; }

    // The item a tab sells, as the rewarded video grants it.
    static Infrastructure::RewardType RewardTypeOf(ShopTabType tabType);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void RebuildTabs();
    void ProcessRewardedAd(Infrastructure::RewardType type);

    Engine::Ref<ShopTab> _currentTab;
    ShopTabType _currentTabType = ShopTabType::Lives;
    Engine::Vector2 _defaultAnchoredPosition;
    Engine::Vector2 _hideAnchoredPosition;
    Engine::Tween _moveTween;
};

} // namespace UI::Popups
