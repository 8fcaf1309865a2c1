/*
 * Drives the coin booster's icon: a label with the time left, an arrow that bobs while a boost
 * runs and a label that blinks near its end. Start looks the booster up once and subscribes to its
 * two events; OnDestroy removes both subscriptions. State changes and re-enabling go through
 * UpdateDisplay, which rereads the booster, while the countdown ticks only refresh the text and
 * the blink. The two animations are coroutines whose handles also serve as the "already running"
 * flags, so every stop must reset them.
 */
#include "meta/booster/CoinBoosterIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "Engine/Debug.h"
#include "Engine/Time.h"
#include "core/root/TessorinMeta.h"
#include "meta/MetaService.h"

namespace TessorinSDK {

namespace {

// Seconds: one blink cycle is a fade out, a fade in and the pause, about 0.5 + 0.5 + 0.1 = 1.1 s.
constexpr float kBlinkLeg = 0.5f;
constexpr float kBlinkPause = 0.1f;
constexpr float kArrowPause = 0.2f;

} // namespace

std::string CoinBoosterIcon::FormatTime(float seconds) {
    // Written as a negated comparison so that NaN also ends up here, not in the integer conversion
    // below.
    if (!(seconds > 0.0f)) return BOOST_COINS_TEXT;
    // Whole seconds of the duration, as a time span's parts; days are dropped.
    const long long total = static_cast<long long>(std::floor(static_cast<double>(seconds)));
    // For 90061.7 s the total is 90061, less one day 3661, shown as "01:01:01". A last fraction
    // such as 0.4 s shows "00:00:00", not the resting text.
    const long long inDay = total % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", inDay / 3600, inDay / 60 % 60, inDay % 60);
    return text;
}

CoinBooster* CoinBoosterIcon::Booster() const {
    // The booster lives as long as its service: gone with it.
    return _metaService ? _booster : nullptr;
}

bool CoinBoosterIcon::IsVisible() const {
    return IsActiveAndEnabled();
}

void CoinBoosterIcon::Start() {
    // Read before anything can call SetInactiveState, which writes this position back to the
    // arrow; otherwise the arrow would jump to the zero vector.
    if (auto* arrow = _arrow.Get()) _arrowOriginalPosition = arrow->GetTransform()->GetLocalPosition();
    if (!_metaService)
        if (TessorinMeta* root = TessorinMeta::Instance()) _metaService = root->GetService<MetaService>(true);
    MetaService* service = _metaService.Get();
    _booster = service ? service->GetCoinBooster() : nullptr;
    // Set before the early return, so an icon without a booster still redraws its resting look
    // each time it is enabled.
    _started = true;
    if (!_booster) {
        Engine::Debug::LogWarning("Can't find CoinBooster");
        if (auto* label = _text.Get()) label->SetText(BOOST_COINS_TEXT);
        SetInactiveState();
        return;
    }
    _booster->OnBoostStateChanged.Add({this, &CoinBoosterIcon::OnBoostStateChanged});
    _booster->OnBoostTimeUpdate.Add({this, &CoinBoosterIcon::OnBoostTimeUpdate});
    UpdateDisplay();
}

void CoinBoosterIcon::OnEnable() {
    // Before Start the booster is not looked up yet; Start shows it.
    if (_started) UpdateDisplay();
}

// Brings the label, objects and animations in line with the booster's current state. It can be
// called repeatedly, because the animations start only when they are not already running.
void CoinBoosterIcon::UpdateDisplay() {
    CoinBooster* booster = Booster();
    if (booster && booster->IsBoostActive()) {
        if (auto* label = _text.Get()) label->SetText(FormatTime(booster->RemainingBoostTime()));
        SetActiveState();
        ApplyBlinkRule(booster->RemainingBoostTime());
        return;
    }
    if (auto* label = _text.Get()) label->SetText(BOOST_COINS_TEXT);
    SetLabelAlpha(1.0f);
    SetInactiveState();
    StopBlink();
}

// At exactly 5 s left the blink starts. When an extension lifts the time above that, the blink
// stops and the alpha goes back to 1, since the fade may have been cut off halfway.
void CoinBoosterIcon::ApplyBlinkRule(float remaining) {
    if (remaining <= BLINK_THRESHOLD) {
        if (!IsBlinking() && IsVisible())
            _blinkRoutine = StartCoroutine(BlinkEffect(Engine::Ref<CoinBoosterIcon>(this)));
    } else if (IsBlinking()) {
        StopBlink();
        SetLabelAlpha(1.0f);
    }
}

void CoinBoosterIcon::SetActiveState() {
    if (auto* object = _activeObject.Get()) object->SetActive(true);
    if (auto* object = _activeObjectArrow.Get()) object->SetActive(true);
    // Without the IsArrowMoving test each state change would add another routine, and they would
    // all write the same arrow position.
    if (IsVisible() && !IsArrowMoving() && _arrow)
        _arrowRoutine = StartCoroutine(ArrowAnimation(Engine::Ref<CoinBoosterIcon>(this)));
}

void CoinBoosterIcon::SetInactiveState() {
    if (auto* object = _activeObject.Get()) object->SetActive(false);
    if (auto* object = _activeObjectArrow.Get()) object->SetActive(false);
    StopArrow();
    // The bob can be stopped at any height, so the arrow is put back at rest once its routine no
    // longer moves it.
    if (auto* arrow = _arrow.Get()) arrow->GetTransform()->SetLocalPosition(_arrowOriginalPosition);
}

void CoinBoosterIcon::StopBlink() {
    if (_blinkRoutine) StopCoroutine(_blinkRoutine);
    _blinkRoutine = Engine::Coroutine();
}

void CoinBoosterIcon::StopArrow() {
    if (_arrowRoutine) StopCoroutine(_arrowRoutine);
    _arrowRoutine = Engine::Coroutine();
}

void CoinBoosterIcon::SetLabelAlpha(float alpha) {
    if (auto* label = _text.Get()) {
        Engine::Color color = label->GetColor();
        color.a = alpha;
        label->SetColor(color);
    }
}

// The argument is ignored because UpdateDisplay asks the booster itself. Changes that arrive while
// the icon is hidden are caught up by OnEnable.
void CoinBoosterIcon::OnBoostStateChanged(CoinBooster::BoostState) {
    if (IsVisible()) UpdateDisplay();
}

void CoinBoosterIcon::OnBoostTimeUpdate(float remaining) {
    CoinBooster* booster = Booster();
    if (!IsVisible() || !booster || !booster->IsBoostActive()) return;
    if (auto* label = _text.Get()) label->SetText(FormatTime(remaining));
    ApplyBlinkRule(remaining);
}

Engine::Routine CoinBoosterIcon::BlinkEffect(Engine::Ref<CoinBoosterIcon> self) {
    while (self) {
        // First leg fades from 1 to 0, second from 0 to 1, so a full cycle ends with the label
        // opaque.
        for (const float direction : {-1.0f, 1.0f}) {
            float alpha = direction < 0 ? 1.0f : 0.0f;
            float elapsed = 0.0f;
            while (elapsed < kBlinkLeg) {
                elapsed += Engine::Time::DeltaTime();
                // The last frame usually overshoots: 0.49 + 0.03 = 0.52 s would give 1.04, and the
                // clamp makes the leg end at exactly 0 or 1.
                const float t = std::clamp(elapsed / kBlinkLeg, 0.0f, 1.0f);
                alpha = direction < 0 ? 1.0f - t : t;
                // The icon may have been destroyed between two frames, so the reference is tested
                // after every resume and before it is used.
                if (!self) co_return;
                self->SetLabelAlpha(alpha);
                co_yield nullptr;
            }
        }
        const Engine::WaitForSeconds pause(kBlinkPause);
        co_yield pause;
    }
}

Engine::Routine CoinBoosterIcon::ArrowAnimation(Engine::Ref<CoinBoosterIcon> self) {
    // A speed of 2 gives a leg of 0.5 s; halfway through the upward leg the arrow is 5 of its 10
    // units above rest.
    const float leg = 1.0f / ARROW_MOVE_SPEED;
    // Made once: a wait yielded by value is copied to the heap at every pause.
    const auto pause = std::make_shared<const Engine::WaitForSeconds>(kArrowPause);
    while (self) {
        const Engine::Vector3 bottom = self->_arrowOriginalPosition;
        const Engine::Vector3 top = bottom + Engine::Vector3(0, ARROW_MOVE_DISTANCE, 0);
        for (const bool up : {true, false}) {
            float elapsed = 0.0f;
            while (elapsed < leg) {
                elapsed += Engine::Time::DeltaTime();
                const float t = std::clamp(elapsed / leg, 0.0f, 1.0f);
                if (!self) co_return;
                Engine::GameObject* arrow = self->_arrow.Get();
                if (!arrow) co_return;
                const Engine::Vector3 from = up ? bottom : top;
                const Engine::Vector3 to = up ? top : bottom;
                arrow->GetTransform()->SetLocalPosition(from + (to - from) * t);
                co_yield nullptr;
            }
        }
        co_yield pause;
    }
}

void CoinBoosterIcon::OnDestroy() {
    // Booster() gives null once the service is gone, which keeps the stored raw pointer from being
    // used after its owner.
    if (CoinBooster* booster = Booster()) {
        booster->OnBoostStateChanged.Remove({this, &CoinBoosterIcon::OnBoostStateChanged});
        booster->OnBoostTimeUpdate.Remove({this, &CoinBoosterIcon::OnBoostTimeUpdate});
    }
    StopBlink();
    StopArrow();
}

} // namespace TessorinSDK
