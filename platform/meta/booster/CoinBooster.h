#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Clock.h"
#include "Engine/Event.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"

namespace TessorinSDK {

class APIService;
class MetaService;

// The platform's timed coin boost, bought with a rewarded video: it counts down in game time,
// survives a restart through the preference store and reports its start and end to the
// platform's event tracker. It multiplies nothing itself; callers ask for the multiplier.
class CoinBooster : public std::enable_shared_from_this<CoinBooster> {
public:
    enum class BoostState : int32_t { Active = 0, Inactive = 1 };

    static constexpr const char* BOOST_ACTIVE_KEY = "CoinBooster_IsActive";
    // The end as UTC text in the invariant culture ("2026-01-01T00:00:18.0000000Z"), so neither
    // a locale change nor a clock change moves it.
    static constexpr const char* BOOST_END_TIME_KEY = "CoinBooster_EndTime";
    // A key of this booster's own: the kit's booster keeps its id under "CoinBooster_SessionId".
    static constexpr const char* COIN_BOOSTER_SESSION_ID_KEY = "PlatformCoinBooster_SessionId";

    CoinBooster() = default;
    ~CoinBooster();
    CoinBooster(const CoinBooster&) = delete;
    CoinBooster& operator=(const CoinBooster&) = delete;

    void Initialize(MetaService* metaService, std::shared_ptr<APIService> apiService);
    // Starts a boost, or extends the running one by one full duration under a new session id.
    void StartBoost();
    void StopBoost();
    float GetCoinMultiplier() const;
    float CoinMultiplier() const { return GetCoinMultiplier(); }
    // baseCoins times the multiplier, formed in single precision, rounded half to even.
    int CalculateBoostedCoins(int baseCoins) const;
    // Stores the state with a fresh end time and stops the countdown.
    void Cleanup();

    BoostState boostState() const { return _boostState; }
    bool IsBoostActive() const { return _isBoostActive; }
    float RemainingBoostTime() const { return _remainingBoostTime; }
    bool IsTimerRunning() const { return _boostTimer.IsRunning(); }

    // Remaining seconds after each countdown tick.
    Engine::Event<float> OnBoostTimeUpdate;
    // The state after a change; a fresh start raises it twice, an extension once.
    Engine::Event<BoostState> OnBoostStateChanged;

    // The stored end's text form and its reading; nothing for any other text.
    static std::string FormatEndTime(Engine::Clock::TimePoint utc);
    static std::optional<Engine::Clock::TimePoint> ParseEndTime(const std::string& text);

    void RestoreBoostState();
    void SaveBoostState();
    void StartBoostTimer();
    void UpdateBoostState();
    void NotifyBoostStateChanged();
    void NotifyBoostTimeUpdate();

private:
    Engine::Behaviour* FindHost() const;
    void StopTimer();
    void SetState(BoostState state);
    static Engine::Routine Countdown(std::weak_ptr<CoinBooster> self);

    bool _isBoostActive = false;
    float _remainingBoostTime = 0.0f;
    Engine::Coroutine _boostTimer;
    // The countdown is stopped on the host it was started on.
    Engine::Ref<Engine::Behaviour> _timerHost;
    BoostState _boostState = BoostState::Inactive;
    MetaService* _metaService = nullptr;
    std::shared_ptr<APIService> _apiService;
};

} // namespace TessorinSDK
