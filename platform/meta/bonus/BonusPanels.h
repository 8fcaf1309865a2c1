#pragma once

#include <memory>

namespace TessorinSDK {

class AdService;
class AnalyticsBase;
class RewardBonus;
class UIButtonManager;
class UIGameEvent;
class UIManager;

// What the bonus popups' templates are wired with.
struct BonusPanelServices {
    std::shared_ptr<UIGameEvent> uiEvent;
    std::shared_ptr<AdService> adService;
    std::shared_ptr<RewardBonus> rewardBonus;
    std::shared_ptr<AnalyticsBase> analytics;
    // The smart buttons' registry (may be null).
    std::shared_ptr<UIButtonManager> buttons;
};

// The bonus offers' popups as templates the panel manager copies when they open:
// "PanelPopupInactivityBonus" and "PanelPopupMidEndSessionsBonus".
void AddBonusPanels(UIManager* manager, BonusPanelServices services);

} // namespace TessorinSDK
