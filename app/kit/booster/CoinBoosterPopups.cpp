/*
 * Sells a coin boost for a rewarded video, then shows how long it will run. The offer opens only
 * while the handler says the booster is on; accepting it asks for the video and hides the popup at
 * once, so the reward arrives later through a callback. A reward adds the boost to the handler
 * first and opens the confirmation second, because the confirmation reads its time left from
 * there. Both popups reach the kit through the host links, and each publishes its visibility in a
 * static flag shared by its type.
 */
#include "kit/booster/CoinBoosterPopups.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "Engine/Application.h"
#include "Engine/Routine.h"
#include "ads/AdService.h"
#include "core/root/TessorinMeta.h"
#include "kit/booster/CoinBoosterButton.h"
#include "kit/booster/CoinBoosterHandler.h"
#include "kit/booster/TessoMeta.h"
#include "kit/core/Coroutines.h"

namespace FelsorSDK::TessoMeta {

namespace {

// The function-local static makes registration happen once, however many views wake. The comma
// expression exists only to give the static a value after the call.
void EnsureStaticsReset() {
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        BoosterViewHost::Links() = {};
                                        CoinBoosterPopup::IsActive = false;
                                        CoinBoosterPopup::IsBeenSeen = false;
                                        CoinBoosterPopup::OnOpen.Clear();
                                        CoinBoosterPopup::OnBoosterAccepted.Clear();
                                        CoinBoosterPopup::OnBoosterRejected.Clear();
                                        CoinBoosterConfirmationPopup::IsActive = false;
                                        CoinBoosterConfirmationPopup::OnOpen.Clear();
                                        CoinBoosterConfirmationPopup::OnClose.Clear();
                                        CoinBoosterButton::ForcedOff = false;
                                    }),
                                    true);
    (void)registered;
}

// Swaps the first occurrence only and returns the text unchanged when the placeholder is absent.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

} // namespace

// ---- the host links ----

BoosterViewHost& BoosterViewHost::Links() {
    static BoosterViewHost links;
    EnsureStaticsReset();
    return links;
}

bool BoosterViewHost::KitEnabled() {
    const auto& links = Links();
    return links.kitEnabled ? links.kitEnabled() : TessoMeta::KitEnabled();
}

// Callers must handle null: an injected link may return none, and so does a missing root.
CoinBoosterHandler* BoosterViewHost::Handler() {
    const auto& links = Links();
    if (links.handler) return links.handler();
    TessoMeta* root = TessoMeta::instance();
    return root ? root->GetCoinBoosterHandler() : nullptr;
}

void BoosterViewHost::ShowBoosterPopup() {
    const auto& links = Links();
    if (links.showBoosterPopup) {
        links.showBoosterPopup();
    } else if (TessoMeta* root = TessoMeta::instance()) {
        root->ShowBoosterPopup();
    }
}

void BoosterViewHost::ShowConfirmationPopup() {
    const auto& links = Links();
    if (links.showConfirmationPopup)
        links.showConfirmationPopup();
    else
        TessoMeta::ShowConfirmationPopup();
}

TessorinSDK::AdService* BoosterViewHost::FindAdService() {
    // The root's accessor would make a root; the views only read one that is there.
    auto* root = Engine::GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>(true);
    return root ? root->GetService<TessorinSDK::AdService>(false) : nullptr;
}

// Rounds down, so 59.9 gives 59; zero and negative input both give 0.
long WholeSecondsLeft(float seconds) {
    return seconds > 0.0f ? static_cast<long>(std::floor(seconds)) : 0;
}

// Minutes are not split into hours: 125 gives "2:05" and 3600 gives "60:00". The clamp comes
// before the division because a negative remainder would print its own sign.
void FormatTimeLeft(long wholeSeconds, char (&text)[kTimeLeftTextSize]) {
    if (wholeSeconds < 0) wholeSeconds = 0;
    std::snprintf(text, sizeof(text), "%ld:%02ld", wholeSeconds / 60, wholeSeconds % 60);
}

std::string FormatTimeLeft(float seconds) {
    char text[kTimeLeftTextSize];
    FormatTimeLeft(WholeSecondsLeft(seconds), text);
    return text;
}

// ---- the offer ----

void CoinBoosterPopup::Awake() {
    EnsureStaticsReset();
    // A service assigned before waking is kept; the lookup only fills a gap and may itself find
    // none.
    if (!adService) adService = BoosterViewHost::FindAdService();
    if (auto* close = _closeButtonComp.Get())
        close->onClick.Add(Engine::Delegate<void()>(this, &CoinBoosterPopup::OnRejected));
}

void CoinBoosterPopup::OnDestroy() {
    // The flag is shared by the type, so only a popup that raised it lowers it. One destroyed
    // while hidden leaves another's flag alone.
    if (std::exchange(_shown, false)) IsActive = false;
    if (auto* close = _closeButtonComp.Get())
        close->onClick.Remove(Engine::Delegate<void()>(this, &CoinBoosterPopup::OnRejected));
}

void CoinBoosterPopup::Play(const char* state) {
    if (auto* animator = _animator.Get()) animator->Play(state);
}

// Whole minutes win and the rest is dropped: 300 gives "5 minutes" and 150 gives "2 minutes".
// Below a minute the seconds are padded to two digits, so 5 gives "05 seconds".
std::string CoinBoosterPopup::OfferText(int32_t boosterDuration) {
    const int32_t minutes = boosterDuration / 60;
    std::string duration;
    if (minutes >= 1) {
        duration = std::to_string(minutes) + " minutes";
    } else {
        char seconds[16];
        std::snprintf(seconds, sizeof(seconds), "%02d", static_cast<int>(boosterDuration % 60));
        duration = std::string(seconds) + " seconds";
    }
    return Replace(DESC, "{0}", duration);
}

void CoinBoosterPopup::SetText() {
    CoinBoosterHandler* handler = BoosterViewHost::Handler();
    if (auto* label = _descriptionText.Get())
        label->SetText(OfferText(handler ? handler->BoosterDuration : 0));
}

void CoinBoosterPopup::Show() {
    CoinBoosterHandler* handler = BoosterViewHost::Handler();
    // Leaves before any state changes, so a refused show raises no flag, plays no clip and fires
    // no event.
    if (!handler || !handler->IsOn()) return;
    SetText();
    // Flags are set before the event, so a listener of OnOpen already sees the popup as active.
    IsActive = true;
    _shown = true;
    IsBeenSeen = true;
    Play(kShowState);
    OnOpen.Invoke();
}

void CoinBoosterPopup::Hide() {
    Play(kHideState);
    IsActive = false;
    _shown = false;
}

// Hides whatever the video's outcome; with no ad service the answer has already come back as
// unrewarded by then.
void CoinBoosterPopup::Confirm() {
    ShowRewardedAds();
    Hide();
}

void CoinBoosterPopup::ShowRewardedAds() {
    _isShowingAds = true;
    // The answer can outlive the popup, so it holds a reference that can turn up empty instead of
    // a bare this.
    Engine::Ref<CoinBoosterPopup> self(this);
    auto answer = [self](bool rewarded) {
        CoinBoosterPopup* popup = self.Get();
        // A reward earned is paid even when the popup went away meanwhile.
        if (rewarded) {
            // Both branches add the boost, open the confirmation and announce it. Keep them in
            // step when the payment changes.
            if (popup)
                popup->GrantReward();
            else if (CoinBoosterHandler* handler = BoosterViewHost::Handler()) {
                handler->AddBoosterData();
                BoosterViewHost::ShowConfirmationPopup();
                OnBoosterAccepted.Invoke();
            }
        }
        // Looked up again because the listeners run by the grant may have destroyed the popup.
        if ((popup = self.Get())) popup->_isShowingAds = false;
    };
    if (TessorinSDK::AdService* ads = adService.Get())
        ads->ShowRewarded(kRewardedPlacement, answer);
    else
        answer(false);
}

void CoinBoosterPopup::GrantReward() {
    // The boost must exist before the confirmation opens, or its countdown would start from zero.
    if (CoinBoosterHandler* handler = BoosterViewHost::Handler()) handler->AddBoosterData();
    BoosterViewHost::ShowConfirmationPopup();
    OnBoosterAccepted.Invoke();
}

// Only announces the refusal; hiding is done by a second listener on the same button.
void CoinBoosterPopup::OnRejected() {
    OnBoosterRejected.Invoke();
}

// Asks the window itself, not IsActive, so it follows what the hierarchy really has switched on.
bool CoinBoosterPopup::IsActiveOnScene() const {
    const Engine::GameObject* window = _window.Get();
    return window && window->ActiveInHierarchy();
}

// ---- the confirmation ----

void CoinBoosterConfirmationPopup::Awake() {
    EnsureStaticsReset();
    // Gives the delayed Invoke in Show a method to find under that name.
    DefineMethod("Hide", [this] { Hide(); });
}

void CoinBoosterConfirmationPopup::OnDestroy() {
    if (std::exchange(_shown, false)) IsActive = false;
}

void CoinBoosterConfirmationPopup::Play(const char* state) {
    if (auto* animator = _animator.Get()) animator->Play(state);
}

void CoinBoosterConfirmationPopup::Show(std::function<void()> callback, float hideAfter) {
    IsActive = true;
    _shown = true;
    Play(kShowState);
    OnOpen.Invoke();
    // Timed from this call, not from the hide itself: with hideAfter at 3 the callback is due at
    // 3.5 seconds, even if Hide is called earlier.
    if (callback) Coroutines::ActionDelayed(std::move(callback), hideAfter + kCallbackDelayAfterHide);
    // Stays at zero without a handler or a running boost, and the label then reads "0:00".
    float remaining = 0.0f;
    if (CoinBoosterHandler* handler = BoosterViewHost::Handler())
        if (const auto& data = handler->CoinBoosterDataValue())
            remaining = data->TimeToExpire(handler->Now());
    if (GetGameObject()->ActiveInHierarchy()) {
        StartCoroutine(Countdown(this, remaining));
    } else if (auto* label = _timerText.Get()) {
        // No routine runs on an inactive object: the label shows the time left as it stands.
        label->SetText(FormatTimeLeft(remaining));
    }
    // Due on an inactive object too, so the popup never stays marked as shown.
    Invoke("Hide", hideAfter);
}

Engine::Routine CoinBoosterConfirmationPopup::Countdown(CoinBoosterConfirmationPopup* self, float remaining) {
    const auto second = std::make_shared<const Engine::WaitForSeconds>(1.0f);
    while (true) {
        Engine::UI::Text* label = self->_timerText.Get();
        if (remaining <= 0.0f) {
            if (label) label->SetText("0:00");
            co_return;
        }
        if (label) label->SetText(FormatTimeLeft(remaining));
        co_yield second;
        remaining -= 1.0f;
    }
}

void CoinBoosterConfirmationPopup::Hide() {
    Play(kHideState);
    // Ends the countdown, which would otherwise go on writing to the label of a hidden popup.
    StopAllCoroutines();
    IsActive = false;
    _shown = false;
    // Comes last, so listeners find the flags already lowered and may open something else.
    OnClose.Invoke();
}

} // namespace FelsorSDK::TessoMeta
