/*
 * Turns the seconds to the next life into label text. Timer events, enabling and language changes
 * all go through RefreshTimer, which remembers the seconds and picks the text, and Show then
 * writes it. The event subscriptions last from Awake to OnDestroy, not just while the object is
 * enabled.
 */
#include "puzzle/resources/HealthTimerView.h"

#include <cmath>
#include <cstdio>

#include "kit/core/Helper.h"
#include "kit/localization/LanguageController.h"
#include "puzzle/resources/HealthTimer.h"
#include "puzzle/resources/ResourceHandler.h"

namespace Gameplay {

namespace {
constexpr const char* kFullTerm = "FULL";
}

std::string HealthTimerView::FormatCountdown(float seconds) {
    // A time span keeps whole milliseconds; its minutes and seconds are cut, not rounded.
    const long long millis = std::llround(static_cast<double>(seconds) * 1000.0);
    // For 3725.5 seconds, 3725500 ms make 62 minutes, cut to 2 by the remainder, and 5 seconds:
    // "02:05".
    const long long minutes = (millis / 60000) % 60;
    const long long wholeSeconds = (millis / 1000) % 60;
    char text[8];
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, wholeSeconds);
    return text;
}

void HealthTimerView::Awake() {
    HealthTimer::OnHealthTimerChanged += Engine::Delegate<void(float)>(this, &HealthTimerView::RefreshTimer);
    FelsorSDK::Localization::LanguageController::onLanguageChanged +=
        Engine::Action(this, &HealthTimerView::OnLanguageChanged);
    _subscribed = true;
}

void HealthTimerView::OnEnable() {
    // Shows the current value at once instead of waiting for the next timer event.
    RefreshTimer(HealthTimer::TimeForHealth());
}

void HealthTimerView::OnDestroy() {
    if (!_subscribed) return;
    HealthTimer::OnHealthTimerChanged -= Engine::Delegate<void(float)>(this, &HealthTimerView::RefreshTimer);
    FelsorSDK::Localization::LanguageController::onLanguageChanged -=
        Engine::Action(this, &HealthTimerView::OnLanguageChanged);
    _subscribed = false;
}

void HealthTimerView::RefreshTimer(float timeForHealth) {
    _timeForHealth = timeForHealth;
    // Checked first, because unlimited lives blank the text whatever seconds are left.
    if (ResourceHandler::IsInfinity(ResourceType::Health))
        Show(std::string());
    else if (!(timeForHealth > 0))
        Show(Utils::Helper::TryGetLocalize(kFullTerm));
    else
        Show(FormatCountdown(timeForHealth));
}

void HealthTimerView::OnLanguageChanged() {
    // Digits need no translation, so a running countdown is left to its next tick.
    if (!(_timeForHealth > 0)) RefreshTimer(_timeForHealth);
}

void HealthTimerView::Show(const std::string& text) {
    // Unchanged text leaves the label (and its layout) alone.
    if (_timerText && _timerText->GetText() != text) _timerText->SetText(text);
}

} // namespace Gameplay
