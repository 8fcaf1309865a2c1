#include "puzzle/resources/HealthTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Engine/Application.h"
#include "Engine/Clock.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Time.h"
#include "flow/state/Constants.h"
#include "flow/state/GameUtils.h"
#include "puzzle/resources/ResourceHandler.h"

using namespace std::chrono;
namespace Keys = Infrastructure::Constants::PlayerPrefsKeyNames;
using Infrastructure::BoolDataValueSavable;

namespace Gameplay {

namespace {

const bool g_resetRegistered = (Engine::RegisterStaticReset([] { HealthTimer::ResetStatics(); }), true);

HealthConfig& FallbackConfig() {
    static const std::shared_ptr<HealthConfig> config =
        Engine::ScriptableObject::CreateInstance<HealthConfig>();
    return *config;
}

const HealthConfig& LiveConfig() {
    HealthTimer* timer = HealthTimer::IsInitialized() ? HealthTimer::Instance() : nullptr;
    return timer && timer->_healthConfig ? *timer->_healthConfig : FallbackConfig();
}

HealthTimer::DateTime UtcNow() {
    return Engine::Clock::Current().UtcNow();
}

float SecondsBetween(HealthTimer::DateTime from, HealthTimer::DateTime to) {
    return duration<float>(to - from).count();
}

// The longest countdown that a float still counts down one second at a time (2^23 s, some 97
// days): longer ones, from a damaged store or a clock set far back, would never end.
constexpr float kLongestCountdown = 8388608.0f;

// What a time away of `remaining` seconds past the stored countdown is worth: one life per period
// begun, and the seconds then left to the next one. The same as taking a period off at a time
// while anything is left, without a step per life.
struct CatchUp {
    double lives;
    float countdown;
};

CatchUp CatchUpOn(float remaining, float period) {
    // A refill without a period owes every life at once.
    if (!(period > 0) || !std::isfinite(period)) return {std::numeric_limits<double>::infinity(), 0.0f};
    const double rest = std::fmod(static_cast<double>(remaining), static_cast<double>(period));
    const double whole = std::round((static_cast<double>(remaining) - rest) / period);
    if (rest > 0) return {whole + 1, static_cast<float>(period - rest)};
    return {whole, 0.0f};
}

} // namespace

std::string HealthDates::Format(HealthTimer::DateTime utc) {
    const auto at = floor<milliseconds>(utc);
    std::string text = Infrastructure::GameUtils::FormatUniversalSortable(floor<seconds>(at));
    const auto millis = static_cast<int>((at - floor<seconds>(at)).count());
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03d", millis);
    text[10] = 'T';
    text.insert(19, fraction);
    return text;
}

std::optional<HealthTimer::DateTime> HealthDates::Parse(const std::string& text, minutes utcOffset) {
    using Infrastructure::GameUtils;
    if (text.size() == 24 && text[10] == 'T' && text[19] == '.' && text[23] == 'Z') {
        std::string whole = text.substr(0, 19) + "Z";
        whole[10] = ' ';
        auto at = GameUtils::ParseUniversalSortable(whole);
        int millis = 0;
        for (size_t i = 20; i < 23; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            millis = millis * 10 + (text[i] - '0');
        }
        if (!at) return std::nullopt;
        return *at + milliseconds{millis};
    }
    // Written by earlier versions: the local wall time, marked as universal.
    if (auto local = GameUtils::ParseUniversalSortable(text)) return *local - utcOffset;
    return std::nullopt;
}

void HealthTimer::ResetStatics() {
    _timeForHealth = 0.0f;
    _temporaryInfinityHealth.reset();
    _infinityHealthForever.reset();
    OnHealthTimerChanged.Clear();
}

BoolDataValueSavable& HealthTimer::TemporaryInfinityHealth() {
    if (!_temporaryInfinityHealth)
        _temporaryInfinityHealth =
            std::make_unique<BoolDataValueSavable>(Keys::INFINITY_HEALTH_KEY_TEMPORARY);
    return *_temporaryInfinityHealth;
}

BoolDataValueSavable& HealthTimer::InfinityHealthForever() {
    if (!_infinityHealthForever)
        _infinityHealthForever = std::make_unique<BoolDataValueSavable>(Keys::INFINITY_HEALTH_FOREVER_KEY);
    return *_infinityHealthForever;
}

int HealthTimer::MaxHealth() {
    return LiveConfig().MaxHealthNumber();
}

int HealthTimer::HealthCount() {
    return ResourceHandler::GetResourceCount(ResourceType::Health).first;
}

float HealthTimer::HealthRestoreTime() const {
    return LiveConfig().HealthRestoreTime();
}

HealthTimer::DateTime HealthTimer::LastExitTime() {
    const DateTime now = UtcNow();
    if (!Engine::PlayerPrefs::HasKey(Keys::LAST_TIME_EXIT_KEY)) return now;
    const std::string text = Engine::PlayerPrefs::GetString(Keys::LAST_TIME_EXIT_KEY, "");
    if (auto at = HealthDates::Parse(text, Engine::Clock::Current().UtcOffset())) return *at;
    // A damaged date counts as no time away rather than stopping the refill.
    Engine::Debug::LogWarning(std::string("[HealthTimer] Stored date under ") + Keys::LAST_TIME_EXIT_KEY +
                              " is not readable: " + text);
    return now;
}

void HealthTimer::SetLastExitTime(DateTime utc) {
    Engine::PlayerPrefs::SetString(Keys::LAST_TIME_EXIT_KEY, HealthDates::Format(utc));
    Engine::PlayerPrefs::Save();
}

float HealthTimer::TemporaryInfinityTime() {
    const float stored = Engine::PlayerPrefs::GetFloat(Keys::TEMPORARY_INFINITY_TIMER_KEY, 0.0f);
    // A damaged value must not make unlimited lives last for ever.
    return stored > 0.0f && std::isfinite(stored) ? stored : 0.0f;
}

void HealthTimer::SetTemporaryInfinityTime(float seconds) {
    Engine::PlayerPrefs::SetFloat(Keys::TEMPORARY_INFINITY_TIMER_KEY, seconds > 0.0f ? seconds : 0.0f);
}

void HealthTimer::Awake() {
    if (IsInitialized() && Instance() != this) {
        Engine::Object::Destroy(GetGameObject());
        return;
    }
    Utils::Singleton<HealthTimer>::Awake();
    ResourceHandler::OnValueChanged +=
        Engine::Event<ResourceType, int>::Handler(this, &HealthTimer::StartHealthTimer);
    _subscribed = true;
}

void HealthTimer::Start() {
    TryRecalculate();
    Engine::Object::DontDestroyOnLoad(GetGameObject());
}

void HealthTimer::OnApplicationPause(bool paused) {
    if (paused)
        SaveTimers(false);
    else
        TryRecalculate();
}

void HealthTimer::OnDestroy() {
    if (!_subscribed) return;
    Utils::Singleton<HealthTimer>::OnDestroy();
    ResourceHandler::OnValueChanged -=
        Engine::Event<ResourceType, int>::Handler(this, &HealthTimer::StartHealthTimer);
    _subscribed = false;
}

void HealthTimer::AddHealth(int amount) {
    ResourceHandler::AddResource(ResourceType::Health, amount, true, {}, true, "");
}

void HealthTimer::RaiseTimerChanged(float seconds) {
    OnHealthTimerChanged.Invoke(seconds);
}

void HealthTimer::ClampStoredLives() {
    if (HealthCount() >= 0) return;
    Engine::Debug::LogWarning("[HealthTimer] Stored lives " + std::to_string(HealthCount()) +
                              " are below 0; counting from 0");
    // Not a change that starts a countdown: the catch-up that follows decides that.
    const bool recalculated = std::exchange(_isRecalculated, false);
    // The most negative count is one beyond the largest amount: then it takes two steps.
    for (int step = 0; step < 2 && HealthCount() < 0; ++step) {
        const int count = HealthCount();
        AddHealth(count == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -count);
    }
    _isRecalculated = recalculated;
}

float HealthTimer::StoredTimeForHealth() const {
    const float stored = Engine::PlayerPrefs::GetFloat(Keys::HEALTH_TIMER_KEY, 0.0f);
    // A damaged value would make a countdown that never ends.
    const float kept =
        std::isfinite(stored) ? std::clamp(stored, 0.0f, kLongestCountdown) : HealthRestoreTime();
    if (!(kept == stored))
        Engine::Debug::LogWarning(std::string("[HealthTimer] Stored seconds under ") +
                                  Keys::HEALTH_TIMER_KEY + " out of range: " + std::to_string(stored));
    return kept;
}

void HealthTimer::TryRecalculate() {
    ClampStoredLives();
    if (!Engine::PlayerPrefs::HasKey(Keys::HEALTH_TIMER_KEY)) {
        // The very first run: a full set of lives.
        AddHealth(MaxHealth());
        Engine::PlayerPrefs::SetFloat(Keys::HEALTH_TIMER_KEY, 0.0f);
        _isRecalculated = true;
        return;
    }
    if (TemporaryInfinityHealth().Value()) {
        RecalculateTemporaryInfinity();
        return;
    }
    if (HealthCount() < MaxHealth()) {
        _timeForHealth = StoredTimeForHealth();
        RecalculateHealthValue();
    } else {
        // Saving while full set a period aside; at the limit nothing is on its way.
        if (!_healthRestoreRoutine.IsRunning()) _timeForHealth = 0.0f;
        _isRecalculated = true;
    }
}

void HealthTimer::RecalculateHealthValue() {
    const float elapsed = SecondsBetween(LastExitTime(), UtcNow());
    const float remaining = elapsed - _timeForHealth;
    // No life due: what was left, or that plus the time the clock was set back.
    float countdown = std::fabs(remaining);
    if (remaining > 0 && HealthCount() < MaxHealth()) {
        const CatchUp due = CatchUpOn(remaining, HealthRestoreTime());
        const double missing = static_cast<double>(MaxHealth()) - HealthCount();
        const double lives = std::min({due.lives, missing, double{std::numeric_limits<int>::max()}});
        // Unlimited lives leave the count alone, and the countdown goes on from the same place.
        AddHealth(static_cast<int>(lives));
        countdown = due.countdown;
    }
    if (HealthCount() < MaxHealth()) {
        StopHealthRestore();
        StartHealthRestore(std::min(countdown, kLongestCountdown));
    } else {
        _timeForHealth = 0.0f;
        RaiseTimerChanged(0.0f);
    }
    _isRecalculated = true;
}

void HealthTimer::StartHealthTimer(ResourceType resourceType, int resourceCount) {
    (void)resourceCount;
    if (resourceType != ResourceType::Health || !_isRecalculated ||
        ResourceHandler::IsInfinity(ResourceType::Health))
        return;
    if (HealthCount() >= MaxHealth()) {
        ResetHealthTimer();
        return;
    }
    if (!_healthRestoreRoutine.IsRunning()) StartHealthRestore(HealthRestoreTime());
}

void HealthTimer::StartHealthRestore(float seconds) {
    _healthRestoreRoutine = StartCoroutine(HealthRestoreRoutine(seconds));
}

void HealthTimer::StopHealthRestore() {
    if (_healthRestoreRoutine) StopCoroutine(_healthRestoreRoutine);
    _healthRestoreRoutine = {};
}

Engine::Routine HealthTimer::HealthRestoreRoutine(float seconds) {
    // One shared wait: the countdown ticks every second without making anything.
    static const auto oneSecond = std::make_shared<const Engine::WaitForSecondsRealtime>(1.0f);
    _timeForHealth = seconds;
    RaiseTimerChanged(_timeForHealth);
    SaveTimers(true);
    while (_timeForHealth > 0) {
        co_yield oneSecond;
        _timeForHealth -= 1.0f;
        RaiseTimerChanged(_timeForHealth);
    }
    RestoreHealthPoint();
}

void HealthTimer::RestoreHealthPoint() {
    _healthRestoreRoutine = {};
    if (HealthCount() < MaxHealth()) AddHealth(1);
    StartHealthTimer(ResourceType::Health, HealthCount());
}

void HealthTimer::ResetHealthTimer() {
    Engine::PlayerPrefs::SetFloat(Keys::HEALTH_TIMER_KEY, 0.0f);
    StopHealthRestore();
    _timeForHealth = 0.0f;
    RaiseTimerChanged(0.0f);
    TryRecalculate();
}

void HealthTimer::SaveTimers(bool saveStorage) {
    SetLastExitTime(UtcNow());
    if (!(_timeForHealth > 0)) _timeForHealth = HealthRestoreTime();
    Engine::PlayerPrefs::SetFloat(Keys::HEALTH_TIMER_KEY, _timeForHealth);
    if (_startCountTimeInfinityHealth) {
        const float now = Engine::Time::GameTime();
        SetTemporaryInfinityTime(TemporaryInfinityTime() - (now - *_startCountTimeInfinityHealth));
        _startCountTimeInfinityHealth = now;
    }
    if (saveStorage) Engine::PlayerPrefs::Save();
}

void HealthTimer::UpdateHealthMaxValue() {
    AddHealth(MaxHealth() - HealthCount());
    ResetHealthTimer();
}

void HealthTimer::EnableTemporaryInfinityHealth(float timeInfinityHealth) {
    if (InfinityHealthForever().Value()) return;
    SetTemporaryInfinityHealth(true);
    SetTemporaryInfinityTime(TemporaryInfinityTime() + timeInfinityHealth);
    SaveTimers(true);
    RestartTemporaryInfinity();
}

void HealthTimer::SetTemporaryInfinityHealth(bool flag) {
    TemporaryInfinityHealth().SetValue(flag);
    TemporaryInfinityHealth().Save();
    ResourceHandler::SetInfinity(ResourceType::Health, flag, false);
}

void HealthTimer::RecalculateTemporaryInfinity() {
    SetTemporaryInfinityTime(TemporaryInfinityTime() - SecondsBetween(LastExitTime(), UtcNow()));
    SaveTimers(false);
    RestartTemporaryInfinity();
}

void HealthTimer::RestartTemporaryInfinity() {
    if (_temporaryInfinityHealthRoutine) StopCoroutine(_temporaryInfinityHealthRoutine);
    _temporaryInfinityHealthRoutine = StartCoroutine(TemporaryInfinityHealthRoutine());
}

Engine::Routine HealthTimer::TemporaryInfinityHealthRoutine() {
    if (_startCountTimeInfinityHealth) {
        const float now = Engine::Time::GameTime();
        SetTemporaryInfinityTime(TemporaryInfinityTime() - (now - *_startCountTimeInfinityHealth));
        _startCountTimeInfinityHealth = now;
    }
    SaveTimers(false);
    _startCountTimeInfinityHealth = Engine::Time::GameTime();
    auto wait = std::make_shared<const Engine::WaitForSeconds>(TemporaryInfinityTime());
    co_yield wait;
    SetTemporaryInfinityTime(TemporaryInfinityTime() -
                             (Engine::Time::GameTime() - *_startCountTimeInfinityHealth));
    _startCountTimeInfinityHealth.reset();
    _temporaryInfinityHealthRoutine = {};
    SetTemporaryInfinityHealth(false);
    SaveTimers(false);
    // Lives spent while they were unlimited refill from here on, not only after the next return.
    TryRecalculate();
}

void HealthTimer::SetInfinityHealth(bool flag) {
    if (flag) {
        TemporaryInfinityHealth().SetValue(false);
        // A temporary count still running would clear the permanent flag when it ends.
        if (_temporaryInfinityHealthRoutine) StopCoroutine(_temporaryInfinityHealthRoutine);
        _temporaryInfinityHealthRoutine = {};
        _startCountTimeInfinityHealth.reset();
    }
    InfinityHealthForever().SetValue(flag);
    TemporaryInfinityHealth().Save();
    InfinityHealthForever().Save();
    ResourceHandler::SetInfinity(ResourceType::Health, flag, true);
}

} // namespace Gameplay
