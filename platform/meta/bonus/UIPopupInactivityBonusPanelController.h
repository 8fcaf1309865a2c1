#pragma once

#include "meta/RewardBonusPanelData.h"
#include "meta/bonus/UIPopupBonusPanelControllerBase.h"

namespace TessorinSDK {

// The popup of the inactivity offer: the coins for a player who came back after a long absence.
class UIPopupInactivityBonusPanelController
    : public UIPopupBonusPanelControllerBase<UIPopupInactivityBonusPanelData> {
public:
    static constexpr const char* PANEL_NAME = "PanelPopupInactivityBonus";

    Engine::Ref<Engine::UI::Text> headerText;
    Engine::Ref<Engine::UI::Text> bodyText;

    void Init(std::shared_ptr<UIPanelData> data) override;
    bool IsDismissing() const { return _isDismissing; }

protected:
    std::shared_ptr<ReactiveProperty<float>> GetCoinAmount() override;
    void Claim(std::function<void(bool)> callback) override;
    void OnCloseButtonClicked() override;
    std::string GetAnalyticsOfferType() const override { return "inactivity"; }
    void OnCoinAmountChanged(float amount) override;

private:
    bool _isDismissing = false;
};

} // namespace TessorinSDK
