/*
 * Runs the popup of the mid-session and end-session offers, with a close button that appears late
 * and an optional countdown. The enable steps hide the button and note the time, Init fills in the
 * data, and Update then watches both the delay and the countdown. A close click and an expired
 * countdown end in the same OnCloseButtonClicked, where _isDismissing lets one dismissal through
 * per opening. The pivot flag is shared by the show animation, its completion and the enable and
 * disable steps, and tells whether the original pivot still has to be put back.
 */
#include "meta/bonus/UIPopupMidEndSessionsBonusController.h"

#include <cmath>
#include <cstdio>

#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "core/root/TessorinMeta.h"
#include "meta/RewardBonus.h"
#include "meta/bonus/BonusCoinLabel.h"
#include "meta/bonus/BonusLogText.h"

namespace TessorinSDK {

namespace {

constexpr const char* kScaleKey = "mid.end.close.scale";
constexpr const char* kAlphaKey = "mid.end.close.alpha";
constexpr float kScaleSeconds = 0.25f;
// Half the scale time: the button is fully opaque while it is still growing.
constexpr float kAlphaSeconds = 0.125f;

using namespace BonusLogText;

// Changes the first occurrence alone; a text without the placeholder comes back as it was.
std::string Replace(std::string text, const std::string& placeholder, const std::string& value) {
    if (auto at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace

std::string UIPopupMidEndSessionsBonusController::ExpiryTimeText(float secondsLeft) {
    // A negative rest counts as zero and gives "00m:00s". There is no hour part, so 3725 seconds
    // become 62 minutes and 5 seconds, "62m:05s".
    const float left = std::max(secondsLeft, 0.0f);
    const int minutes = static_cast<int>(left / 60.0f);
    const int seconds = static_cast<int>(std::fmod(left, 60.0f));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02dm:%02ds", minutes, seconds);
    return buffer;
}

std::shared_ptr<ReactiveProperty<float>> UIPopupMidEndSessionsBonusController::GetCoinAmount() {
    return BonusPanelData ? BonusPanelData->coinAmount : nullptr;
}

void UIPopupMidEndSessionsBonusController::OnEnable() {
    UIPopupBonusPanelControllerBase::OnEnable();
    // The object can be enabled before Init has supplied any data.
    if (BonusPanelData)
        TessorinMeta::Log(std::string("[Popup MidEndSessionsBonus] OnEnable: isMidSession: ") +
                          TrueFalse(BonusPanelData->isMidSession));
    if (auto* rect = _closeButtonRect.Get()) {
        // Init runs these steps again: a pivot still centred by a running show is not the original.
        if (!_closeButtonPivotTemporarilyCentered) _closeButtonOriginalPivot = rect->GetPivot();
    }
    // The tweens stop before the pivot and the visibility are reset, so that a running show does
    // not go on writing scale and alpha over the reset state.
    if (auto* tween = _closeButtonTween.Get()) tween->StopAllTweens();
    if (_closeButtonPivotTemporarilyCentered) SetPivotAndPreservePosition(_closeButtonOriginalPivot);
    _closeButtonPivotTemporarilyCentered = false;
    SetCloseButtonHidden();
    _closeButtonShown = false;
    // The close delay counts from here. As Init runs these steps again, it restarts when the data
    // arrives.
    _enabledTime = Engine::Time::GameTime();
}

void UIPopupMidEndSessionsBonusController::OnDisable() {
    UIPopupBonusPanelControllerBase::OnDisable();
    if (auto* tween = _closeButtonTween.Get()) tween->StopAllTweens();
    // A show cut short leaves the flag set, because its completion has not run; the original pivot
    // is then put back here.
    if (_closeButtonPivotTemporarilyCentered) {
        SetPivotAndPreservePosition(_closeButtonOriginalPivot);
        _closeButtonPivotTemporarilyCentered = false;
    }
    SetCloseButtonHidden();
    if (auto* group = _closeButtonCanvasGroup.Get()) group->alpha = 0.0f;
    if (auto* rect = _closeButtonRect.Get()) rect->SetLocalScale({1, 1, 1});
}

void UIPopupMidEndSessionsBonusController::SetCloseButtonHidden() {
    if (auto* rect = _closeButtonRect.Get()) rect->GetGameObject()->SetActive(false);
}

void UIPopupMidEndSessionsBonusController::Init(std::shared_ptr<UIPanelData> data) {
    UIPopupBonusPanelControllerBase::Init(std::move(data));
    if (!BonusPanelData) return;
    const auto& d = *BonusPanelData;
    TessorinMeta::Log("[Popup MidEndSessionsBonus] Init: data: title: " + d.title + " body: " + d.body +
                      " closeDelay: " + FloatText(d.closeDelay) +
                      " coinAmount: " + FloatText(d.coinAmount ? d.coinAmount->Value() : 0.0f) +
                      " PlacementId: " + d.PlacementId);
    // Opens the gate for this opening's dismissal; left set, it would make the close button and
    // the expiry do nothing.
    _isDismissing = false;
    if (auto* header = headerText.Get()) header->SetText(d.title);
    if (auto* body = bodyText.Get()) body->SetText(d.body);
    // Set after the base has run the enable steps; Update reads it together with _enabledTime, so
    // the new delay applies to the start time just taken.
    _closeButtonShowDelay = d.closeDelay;
    const bool enabled = ExpiryTimerEnabled();
    if (auto* timer = expirityTimerText.Get()) timer->GetGameObject()->SetActive(enabled);
    // The countdown works on this copy, so a later Init starts again from the configured time.
    // Without RewardBonus it stays empty and nothing counts down.
    timeToExpire = _rewardBonus ? std::optional<float>(_rewardBonus->midGameExpirityTime) : std::nullopt;
    TessorinMeta::Log(std::string("[Popup MidEndSessionsBonus] Init: expirityTimerEnabled: ") +
                      TrueFalse(enabled) +
                      " time: " + (timeToExpire ? FloatText(*timeToExpire) : std::string()));
    // Puts the full time on the label now, so that it does not show an old text until the first
    // Update.
    WriteExpiryText();
}

bool UIPopupMidEndSessionsBonusController::ExpiryTimerEnabled() const {
    return _rewardBonus && _rewardBonus->midGameExpirityTimerEnabled;
}

void UIPopupMidEndSessionsBonusController::WriteExpiryText() {
    auto* timer = expirityTimerText.Get();
    if (!timer || !timeToExpire) return;
    // With the default string and 90 seconds left the label reads "Offer will expire in 01m:30s".
    timer->SetText(Replace(expirityTimerString, "{0}", ExpiryTimeText(*timeToExpire)));
}

void UIPopupMidEndSessionsBonusController::Update() {
    const float now = Engine::Time::GameTime();
    // The comparison is strict: enabled at 10 with a delay of 3, the button appears on the first
    // frame whose time is past 13.
    if (!_closeButtonShown && now > _enabledTime + _closeButtonShowDelay) {
        TessorinMeta::Log("[Popup MidEndSessionsBonus] Update: showing close button after delay: " +
                          FloatText(_closeButtonShowDelay) + " elapsed: " + FloatText(now - _enabledTime));
        ShowCloseButtonWithTween();
        // Set even when there was no button to show, so the attempt is made once per enabling and
        // the animation is not restarted on the next frame.
        _closeButtonShown = true;
    }
    auto* timer = expirityTimerText.Get();
    // The label's own active state is part of the condition: while it is switched off, the
    // remaining time stands still.
    if (timer && timer->GetGameObject()->ActiveSelf() && timeToExpire && ExpiryTimerEnabled()) {
        *timeToExpire -= Engine::Time::DeltaTime();
        if (*timeToExpire <= 0.0f) {
            TessorinMeta::Log("[Popup MidEndSessionsBonus] Update: expirity timer expired: closing popup");
            // The time stays at or below zero until the popup closes, so later frames can come
            // here again; _isDismissing turns those calls away before they send another event or
            // request.
            OnCloseButtonClicked();
        } else {
            WriteExpiryText();
        }
    }
}

void UIPopupMidEndSessionsBonusController::ShowCloseButtonWithTween() {
    TessorinMeta::Log("[Popup MidEndSessionsBonus] ShowCloseButtonWithTween: starting animation");
    auto* rect = _closeButtonRect.Get();
    if (!rect) return;
    rect->GetGameObject()->SetActive(true);
    // Scaling works about the pivot, so the button has to be centred to grow from its middle. The
    // pivot moves before the scale drops to 0.7, because the position shift depends on the current
    // scale.
    if (!_closeButtonPivotTemporarilyCentered) {
        SetPivotAndPreservePosition({0.5f, 0.5f});
        _closeButtonPivotTemporarilyCentered = true;
    }
    rect->SetLocalScale({0.7f, 0.7f, 1});
    // Transparent before the tween's first step, so the activated button does not flash at full
    // opacity.
    if (auto* group = _closeButtonCanvasGroup.Get()) group->alpha = 0.0f;
    auto* tween = _closeButtonTween.Get();
    if (!tween) {
        // Nothing to animate with: the end state at once.
        rect->SetLocalScale({1, 1, 1});
        // Follows the reset to full scale, so the shift is computed for the full-sized button.
        SetPivotAndPreservePosition(_closeButtonOriginalPivot);
        _closeButtonPivotTemporarilyCentered = false;
        if (auto* group = _closeButtonCanvasGroup.Get()) group->alpha = 1.0f;
        return;
    }
    // The tween callbacks may run after the popup or its button is gone, so they keep a Ref and
    // resolve it on each call.
    Engine::Ref<UIPopupMidEndSessionsBonusController> self(this);
    tween->AnimateVector3(
        kScaleKey, rect->GetLocalScale(), {1, 1, 1}, kScaleSeconds,
        [self](Engine::Vector3 scale) {
            if (auto* live = self.Get())
                if (auto* r = live->_closeButtonRect.Get()) r->SetLocalScale(scale);
        },
        [self] {
            auto* live = self.Get();
            // With the flag already cleared, the enable or disable steps have put the pivot back,
            // and a second move would be out of place.
            if (!live || !live->_closeButtonPivotTemporarilyCentered) return;
            live->SetPivotAndPreservePosition(live->_closeButtonOriginalPivot);
            live->_closeButtonPivotTemporarilyCentered = false;
        },
        AnimationTween::EaseType::EaseOut);
    tween->AnimateFloat(
        kAlphaKey, 0.0f, 1.0f, kAlphaSeconds,
        [self](float alpha) {
            if (auto* live = self.Get())
                if (auto* group = live->_closeButtonCanvasGroup.Get()) group->alpha = alpha;
        },
        nullptr, AnimationTween::EaseType::EaseOut);
}

// The anchored position is where the pivot sits, so moving the pivot alone would shift the button.
// The position is moved by the same share of the scaled size: for a width of 80 and pivot x going
// from 1 to 0.5, x changes by -40 at scale 1 and by -28 at scale 0.7. Rotation is not part of the
// sum.
void UIPopupMidEndSessionsBonusController::SetPivotAndPreservePosition(Engine::Vector2 newPivot) {
    auto* rect = _closeButtonRect.Get();
    if (!rect) return;
    const Engine::Rect bounds = rect->GetRect();
    // Has to be read before SetPivot overwrites it.
    const Engine::Vector2 oldPivot = rect->GetPivot();
    const Engine::Vector3 scale = rect->GetLocalScale();
    rect->SetPivot(newPivot);
    const Engine::Vector2 position = rect->GetAnchoredPosition();
    rect->SetAnchoredPosition({position.x + bounds.width * (newPivot.x - oldPivot.x) * scale.x,
                               position.y + bounds.height * (newPivot.y - oldPivot.y) * scale.y});
}

void UIPopupMidEndSessionsBonusController::Claim(std::function<void(bool)> callback) {
    // Without data the claim counts as mid-session, with an empty placement and zero coins.
    const bool mid = BonusPanelData ? BonusPanelData->isMidSession : true;
    const std::string placement = BonusPanelData ? BonusPanelData->PlacementId : "";
    const int coins = BonusPanelData ? BonusCoinCount(BonusPanelData->coinAmount->Value()) : 0;
    TessorinMeta::Log(std::string("[Popup MidEndSessionsBonus] Claim: isMidSession: ") + TrueFalse(mid) +
                      " placementId: " + placement + " coinAmount: " + std::to_string(coins));
    if (!_rewardBonus) {
        // Nothing to claim with: the popup must still end.
        if (callback) callback(false);
        return;
    }
    if (mid)
        _rewardBonus->ClaimMidSessionsOffer(std::move(callback), placement, coins);
    else
        _rewardBonus->ClaimEndSessionsOffer(std::move(callback), placement, coins);
}

void UIPopupMidEndSessionsBonusController::OnClaim(bool isSuccess) {
    // The callbacks may open the next panel: held before the close lets this one go.
    auto data = BonusPanelData;
    UIPopupBonusPanelControllerBase::OnClaim(isSuccess);
    TessorinMeta::Log(
        std::string("[Popup MidEndSessionsBonus] OnClaim: isSuccess: ") + TrueFalse(isSuccess) +
        " coinAmount: " + FloatText(data && data->coinAmount ? data->coinAmount->Value() : 0.0f));
    if (!data) return;
    // At most one of the two callbacks runs, and after the base's own handling of the result.
    if (isSuccess) {
        if (data->OnSuccessCallback) data->OnSuccessCallback();
    } else if (data->OnCancelCallback) {
        data->OnCancelCallback();
    }
}

void UIPopupMidEndSessionsBonusController::OnCloseButtonClicked() {
    const bool mid = BonusPanelData ? BonusPanelData->isMidSession : true;
    TessorinMeta::Log(std::string("[Popup MidEndSessionsBonus] OnCloseButtonClicked: isMidSession: ") +
                      TrueFalse(mid));
    if (_isDismissing) return;
    _isDismissing = true;
    SendOfferEvent("offer_dismissed");
    ToggleRaycastBlocker(true);
    Engine::Ref<UIPopupMidEndSessionsBonusController> self(this);
    // Held by the callback, so that OnCancelCallback can still be called when the popup has been
    // closed or destroyed meanwhile.
    auto data = BonusPanelData;
    auto done = [self, data](bool isDismissed) {
        TessorinMeta::Log(std::string("[Popup MidEndSessionsBonus] OnDismissed: isDismissed: ") +
                          TrueFalse(isDismissed));
        if (auto* live = self.Get()) {
            live->ToggleRaycastBlocker(false);
            live->ClosePanel();
        }
        // Outside the check for a live popup and independent of the answer: whoever opened the
        // offer hears of its end either way.
        if (data && data->OnCancelCallback) data->OnCancelCallback();
    };
    if (!_rewardBonus)
        done(false);
    else if (mid)
        _rewardBonus->DismissMidSessionOffer(done);
    else
        _rewardBonus->DismissEndSessionOffer(done);
}

void UIPopupMidEndSessionsBonusController::OnCoinAmountChanged(float amount) {
    UIPopupBonusPanelControllerBase::OnCoinAmountChanged(amount);
    // Comes after the base's step, so this text is the one that stays on the label.
    if (auto* label = _coinAmountLabel.Get(); label && BonusPanelData)
        label->SetText(BonusCoinLabel(BonusPanelData->coinCounter, amount));
}

} // namespace TessorinSDK
