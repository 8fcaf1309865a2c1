#pragma once

#include <optional>
#include <string>

#include "Engine/Math.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/RectTransform.h"
#include "core/ui/AnimationTween.h"
#include "meta/RewardBonusPanelData.h"
#include "meta/bonus/UIPopupBonusPanelControllerBase.h"

namespace TessorinSDK {

// The popup of the mid-game and end-game offers: its close button shows only after a delay of
// game time, and with the expiry timer on it counts down and dismisses itself.
class UIPopupMidEndSessionsBonusController
    : public UIPopupBonusPanelControllerBase<UIPopupMidEndSessionsBonusPanelData> {
public:
    static constexpr const char* PANEL_NAME = "PanelPopupMidEndSessionsBonus";

    Engine::Ref<AnimationTween> _closeButtonTween;
    Engine::Ref<Engine::UI::RectTransform> _closeButtonRect;
    Engine::Ref<Engine::UI::CanvasGroup> _closeButtonCanvasGroup;
    Engine::Ref<Engine::UI::Text> headerText;
    Engine::Ref<Engine::UI::Text> bodyText;
    Engine::Ref<Engine::UI::Text> expirityTimerText;
    std::string expirityTimerString = "Offer will expire in {0}";

    void Init(std::shared_ptr<UIPanelData> data) override;
    bool IsDismissing() const { return _isDismissing; }
    bool CloseButtonShown() const { return _closeButtonShown; }
    std::optional<float> TimeToExpire() const { return timeToExpire; }

    // "{0:00}m:{1:00}s" of the whole minutes and seconds left, both truncated: 90 gives "01m:30s".
    static std::string ExpiryTimeText(float secondsLeft);

protected:
    std::shared_ptr<ReactiveProperty<float>> GetCoinAmount() override;
    void Claim(std::function<void(bool)> callback) override;
    void OnCloseButtonClicked() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string GetAnalyticsOfferType() const override { return "midsession"; }
    void OnCoinAmountChanged(float amount) override;
    void OnClaim(bool isSuccess) override;
    void Update() override;

private:
    bool ExpiryTimerEnabled() const;
    void WriteExpiryText();
    void ShowCloseButtonWithTween();
    void SetCloseButtonHidden();
    void SetPivotAndPreservePosition(Engine::Vector2 newPivot);

    float _closeButtonShowDelay = 3.0f;
    float _enabledTime = 0.0f;
    Engine::Vector2 _closeButtonOriginalPivot{0.5f, 0.5f};
    bool _closeButtonPivotTemporarilyCentered = false;
    bool _closeButtonShown = false;
    bool _isDismissing = false;
    std::optional<float> timeToExpire;
};

} // namespace TessorinSDK
