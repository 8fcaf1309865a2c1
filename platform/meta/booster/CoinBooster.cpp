/*
 * Keeps a timed coin multiplier running and carries it over restarts through PlayerPrefs. While
 * running, the boost is a count of remaining seconds that a coroutine lowers once a second; when
 * saved, it becomes an absolute UTC end time, so time spent away counts against it. Initialize
 * restores that state and restarts the countdown, StartBoost begins or extends it, and StopBoost
 * ends it. The active flag and the remaining time must be set before StartBoostTimer, which does
 * nothing without them.
 */
#include "meta/booster/CoinBooster.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>

#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "api/APIService.h"
#include "api/EventTracker.h"
#include "core/ids/Uuid.h"
#include "core/root/TessorinMeta.h"
#include "meta/MetaService.h"
#include "meta/MetaServiceManager.h"

namespace TessorinSDK {

namespace {

using Engine::PlayerPrefs;
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

void Log(const std::string& message, const std::string& level = "log") {
    TessorinMeta::Log(message, level);
}

// Reads exactly `count` digits at `at`.
bool Digits(const std::string& text, size_t& at, size_t count, int64_t& value) {
    // The position moves on success alone, so a failed read leaves it at the start of the number.
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    at += count;
    return true;
}

bool Take(const std::string& text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

TessorinApi::EventTracker* Tracker(const std::shared_ptr<APIService>& api) {
    return api ? api->EventTracker() : nullptr;
}

} // namespace

CoinBooster::~CoinBooster() {
    StopTimer();
}

std::string CoinBooster::FormatEndTime(Engine::Clock::TimePoint utc) {
    using namespace std::chrono;
    // Rounds down to midnight, which leaves a time of day that is not negative even for points
    // before the epoch.
    const auto day = floor<days>(utc);
    const year_month_day date{day};
    // One tick is 100 nanoseconds, hence the seven fraction digits: half a second is written as
    // ".5000000".
    const auto ticks = duration_cast<Ticks>(utc - day);
    const hh_mm_ss<Ticks> time{ticks};
    char text[48];
    std::snprintf(
        text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%07lldZ", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<long long>(time.hours().count()), static_cast<long long>(time.minutes().count()),
        static_cast<long long>(time.seconds().count()), static_cast<long long>(time.subseconds().count()));
    return text;
}

std::optional<Engine::Clock::TimePoint> CoinBooster::ParseEndTime(const std::string& text) {
    using namespace std::chrono;
    size_t at = 0;
    int64_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!Digits(text, at, 4, y) || !Take(text, at, '-') || !Digits(text, at, 2, mo) || !Take(text, at, '-') ||
        !Digits(text, at, 2, d) || !Take(text, at, 'T') || !Digits(text, at, 2, h) || !Take(text, at, ':') ||
        !Digits(text, at, 2, mi) || !Take(text, at, ':') || !Digits(text, at, 2, s))
        return std::nullopt;
    int64_t ticks = 0;
    if (Take(text, at, '.')) {
        int digits = 0;
        // Stops after seven digits; an eighth stays unread and fails the check for 'Z' below.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 7) {
            ticks = ticks * 10 + (text[at++] - '0');
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        // Scales a short fraction up to ticks: ".5" reads as 5 and is multiplied by ten six times,
        // giving 5000000 ticks, or half a second.
        for (; digits < 7; ++digits)
            ticks *= 10;
    }
    // Only UTC is ever written: a text without the zone is not ours.
    if (!Take(text, at, 'Z') || at != text.size()) return std::nullopt;
    const year_month_day date{year(static_cast<int>(y)), month(static_cast<unsigned>(mo)),
                              day(static_cast<unsigned>(d))};
    // The digit checks accept impossible values such as month 13 or hour 24; they are turned away
    // here. A leap second, 60, is refused as well.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return Engine::Clock::TimePoint(sys_days(date)) + hours(h) + minutes(mi) + seconds(s) +
           duration_cast<Engine::Clock::TimePoint::duration>(Ticks(ticks));
}

void CoinBooster::Initialize(MetaService* metaService, std::shared_ptr<APIService> apiService) {
    _metaService = metaService;
    _apiService = std::move(apiService);
    RestoreBoostState();
    // Restoring does not start the countdown itself, so a boost that survived is picked up here.
    if (_isBoostActive && _remainingBoostTime > 0.0f) StartBoostTimer();
}

void CoinBooster::RestoreBoostState() {
    _isBoostActive = PlayerPrefs::GetInt(BOOST_ACTIVE_KEY, 0) == 1;
    _remainingBoostTime = 0.0f;
    if (_isBoostActive) {
        const std::string stored = PlayerPrefs::GetString(BOOST_END_TIME_KEY, "");
        const auto end = ParseEndTime(stored);
        const auto now = Engine::Clock::Current().UtcNow();
        // An end exactly equal to now counts as passed.
        if (end && now < *end) {
            _remainingBoostTime = static_cast<float>(
                std::chrono::duration_cast<std::chrono::duration<double>>(*end - now).count());
        } else {
            // A passed end, and an end that cannot be read, end the boost without an end event.
            _isBoostActive = false;
            PlayerPrefs::DeleteKey(BOOST_ACTIVE_KEY);
            PlayerPrefs::DeleteKey(BOOST_END_TIME_KEY);
        }
    }
    UpdateBoostState();
}

void CoinBooster::SaveBoostState() {
    PlayerPrefs::SetInt(BOOST_ACTIVE_KEY, _isBoostActive ? 1 : 0);
    if (_isBoostActive) {
        const auto remaining = std::chrono::duration_cast<Engine::Clock::TimePoint::duration>(
            std::chrono::duration<double>(static_cast<double>(_remainingBoostTime)));
        // Stores the moment of the end, not the seconds left, and RestoreBoostState subtracts the
        // current time from it. Saved with 600 seconds left and restored 200 seconds later, the
        // boost has 400 left.
        PlayerPrefs::SetString(BOOST_END_TIME_KEY,
                               FormatEndTime(Engine::Clock::Current().UtcNow() + remaining));
    } else {
        PlayerPrefs::DeleteKey(BOOST_END_TIME_KEY);
    }
    PlayerPrefs::Save();
}

void CoinBooster::StartBoost() {
    const MetaSettings* settings = _metaService ? _metaService->Settings() : nullptr;
    if (!settings) {
        Log("[CoinBooster] MetaService or Settings is not available", "warning");
        return;
    }
    const float duration = settings->CoinBoosterDurationMinutes * 60.0f;
    if (_isBoostActive) {
        // A running boost is lengthened, not restarted: with 600 seconds left and a duration of 30
        // minutes, 600 + 1800 gives 2400.
        _remainingBoostTime += duration;
    } else {
        _isBoostActive = true;
        _remainingBoostTime = duration;
    }
    StartBoostTimer();
    // An extension gets a new id too, so the end event carries the id of the latest start. The
    // start event reports the whole remaining time, not just the part added.
    const std::string sessionId = NewUuid();
    if (auto* tracker = Tracker(_apiService)) tracker->CoinsBoosterStart(sessionId, _remainingBoostTime);
    PlayerPrefs::SetString(COIN_BOOSTER_SESSION_ID_KEY, sessionId);
    SetState(BoostState::Active);
    // Comes after the session id is set, so the Save inside covers the id as well.
    SaveBoostState();
    // When a boost is extended the state is already Active and SetState stays silent; this call is
    // what tells listeners about the extension.
    NotifyBoostStateChanged();
}

void CoinBooster::StopBoost() {
    // Repeated calls end here, so one boost sends one end event.
    if (!_isBoostActive) return;
    _isBoostActive = false;
    _remainingBoostTime = 0.0f;
    StopTimer();
    SetState(BoostState::Inactive);
    SaveBoostState();
    NotifyBoostStateChanged();
    // The id has to be read before its key is deleted below.
    if (auto* tracker = Tracker(_apiService))
        tracker->CoinsBoosterEnd(PlayerPrefs::GetString(COIN_BOOSTER_SESSION_ID_KEY, ""));
    PlayerPrefs::DeleteKey(COIN_BOOSTER_SESSION_ID_KEY);
}

float CoinBooster::GetCoinMultiplier() const {
    if (!_metaService) return 1.0f;
    if (_isBoostActive) return _metaService->Settings()->CoinBoosterMultiplier;
    return 1.0f;
}

int CoinBooster::CalculateBoostedCoins(int baseCoins) const {
    // The default rounding mode rounds halves to even.
    const float boosted = std::nearbyintf(static_cast<float>(baseCoins) * GetCoinMultiplier());
    // Converting a float outside the int range is undefined, so both ends are clamped first. The
    // negated comparisons also catch NaN, which yields INT_MIN here.
    if (!(boosted > static_cast<float>(INT_MIN))) return INT_MIN;
    if (!(boosted < static_cast<float>(INT_MAX))) return INT_MAX;
    return static_cast<int>(boosted);
}

void CoinBooster::Cleanup() {
    SaveBoostState();
    StopTimer();
}

Engine::Behaviour* CoinBooster::FindHost() const {
    // The service's own manager is preferred; the SDK's root object is the fallback and may itself
    // be null.
    if (_metaService)
        if (Engine::GameObject* object = _metaService->serviceObject.Get())
            if (auto* manager = object->GetComponent<MetaServiceManager>()) return manager;
    return TessorinMeta::Instance();
}

void CoinBooster::StopTimer() {
    if (!_boostTimer) return;
    // The coroutine has to be stopped on the host that started it, which is why that host is
    // remembered: FindHost could give another one by now. If the host is gone, just the handle is
    // dropped.
    if (Engine::Behaviour* host = _timerHost.Get()) host->StopCoroutine(_boostTimer);
    _boostTimer = Engine::Coroutine();
    _timerHost = Engine::Ref<Engine::Behaviour>();
}

void CoinBooster::StartBoostTimer() {
    if (!_isBoostActive || _remainingBoostTime <= 0.0f) return;
    Engine::Behaviour* host = FindHost();
    if (!host) {
        Log("[CoinBooster] StartBoostTimer: No coroutine runner available", "warning");
        return;
    }
    // Stopping the old countdown keeps two from lowering the same time. It happens after the host
    // check, so without a host a running timer is left alone.
    StopTimer();
    _timerHost = Engine::Ref<Engine::Behaviour>(host);
    // The routine gets a weak pointer and does not keep the booster alive. This needs a booster
    // owned by a shared_ptr; otherwise the pointer is empty and the countdown ends at its first
    // check.
    _boostTimer = host->StartCoroutine(Countdown(weak_from_this()));
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(_remainingBoostTime));
    Log(std::string("[CoinBooster] StartBoostTimer: Timer started, remaining time: ") + seconds);
}

Engine::Routine CoinBooster::Countdown(std::weak_ptr<CoinBooster> self) {
    while (true) {
        {
            // The strong pointer lives in this inner block so that it is released before the wait;
            // held across the yield, it would keep the booster alive for that second.
            auto booster = self.lock();
            if (!booster || !booster->_isBoostActive || booster->_remainingBoostTime <= 0.0f) co_return;
        }
        const Engine::WaitForSeconds second(1.0f);
        co_yield second;
        auto booster = self.lock();
        if (!booster) co_return;
        booster->_remainingBoostTime -= 1.0f;
        // Sent before the end check, so listeners also get the last step, whose value can be below
        // zero: 0.5 left becomes -0.5.
        booster->NotifyBoostTimeUpdate();
        if (booster->_remainingBoostTime <= 0.0f) {
            // This routine ends here: the stop must not stop it from inside.
            booster->_boostTimer = Engine::Coroutine();
            booster->_timerHost = Engine::Ref<Engine::Behaviour>();
            booster->StopBoost();
            co_return;
        }
    }
}

void CoinBooster::SetState(BoostState state) {
    // Setting the same state again raises no event; NotifyBoostStateChanged is the way to raise it
    // regardless.
    if (_boostState == state) return;
    _boostState = state;
    OnBoostStateChanged(state);
}

void CoinBooster::UpdateBoostState() {
    SetState(_isBoostActive ? BoostState::Active : BoostState::Inactive);
}

void CoinBooster::NotifyBoostStateChanged() {
    OnBoostStateChanged(_boostState);
}

void CoinBooster::NotifyBoostTimeUpdate() {
    OnBoostTimeUpdate(_remainingBoostTime);
}

} // namespace TessorinSDK
