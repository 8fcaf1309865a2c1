#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Event.h"
#include "Engine/Routine.h"
#include "flow/state/DataValueSavable.h"
#include "kit/core/Singleton.h"
#include "puzzle/resources/HealthConfig.h"
#include "puzzle/resources/ResourceType.h"

namespace Gameplay {

// The one live lives refill of the process: refills `Health` one life per period up to the
// limit, catches up on the time spent in the background or closed, counts the seconds to the
// next life, and switches the temporary and the permanent unlimited lives.
//
// Stored: "HealthTimer" (seconds to the next life; absent before the very first run),
// "LastExitTime" (universal time), "TemporaryInfinityTimer" (seconds) and the flags
// "BoolDataValue InfinityHealthTemporary" and "BoolDataValue InfinityHealthForever".
class HealthTimer : public Utils::Singleton<HealthTimer> {
public:
    using DateTime = std::chrono::system_clock::time_point;

    // The seconds to the next life changed.
    static inline Engine::Event<float> OnHealthTimerChanged;
    static Infrastructure::BoolDataValueSavable& TemporaryInfinityHealth();
    static Infrastructure::BoolDataValueSavable& InfinityHealthForever();

    // Scene data.
    std::shared_ptr<HealthConfig> _healthConfig;

    // Seconds left until the next life.
    static float TimeForHealth() { return _timeForHealth; }
    // The live instance's limit (the config's default without an instance).
    static int MaxHealth();
    static int HealthCount();

    // When the refill last saved; now when nothing is stored. Written as universal time;
    // the older form, the local wall time marked as universal, is read with today's offset.
    static DateTime LastExitTime();
    static void SetLastExitTime(DateTime utc);
    // Never below 0.
    static float TemporaryInfinityTime();
    static void SetTemporaryInfinityTime(float seconds);

    // Brings the count to the limit (also down to it) after the limit changed.
    void UpdateHealthMaxValue();
    // Adds seconds of unlimited lives (game time); nothing while they are permanent.
    void EnableTemporaryInfinityHealth(float timeInfinityHealth);
    void SetInfinityHealth(bool flag);

    static void ResetStatics();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    float HealthRestoreTime() const;
    // Lives below 0 are damaged data: they count from 0.
    void ClampStoredLives();
    // The stored seconds to the next life, within what a countdown can count down.
    float StoredTimeForHealth() const;
    void TryRecalculate();
    void RecalculateHealthValue();
    void StartHealthTimer(ResourceType resourceType, int resourceCount);
    void StartHealthRestore(float seconds);
    void StopHealthRestore();
    Engine::Routine HealthRestoreRoutine(float seconds);
    void RestoreHealthPoint();
    void ResetHealthTimer();
    void SaveTimers(bool saveStorage);
    void SetTemporaryInfinityHealth(bool flag);
    void RecalculateTemporaryInfinity();
    void RestartTemporaryInfinity();
    Engine::Routine TemporaryInfinityHealthRoutine();
    static void AddHealth(int amount);
    static void RaiseTimerChanged(float seconds);

    Engine::Coroutine _healthRestoreRoutine;
    Engine::Coroutine _temporaryInfinityHealthRoutine;
    bool _isRecalculated = false;
    bool _subscribed = false;
    std::optional<float> _startCountTimeInfinityHealth;

    static inline float _timeForHealth = 0.0f;
    static inline std::unique_ptr<Infrastructure::BoolDataValueSavable> _temporaryInfinityHealth;
    static inline std::unique_ptr<Infrastructure::BoolDataValueSavable> _infinityHealthForever;
};

// The refill's stored dates: universal time "yyyy-MM-ddTHH:mm:ss.fffZ", or the older
// "yyyy-MM-dd HH:mm:ssZ" that held the local wall time.
struct HealthDates {
    static std::string Format(HealthTimer::DateTime utc);
    // The older form is taken as local time at `utcOffset`; nothing when neither form matches.
    static std::optional<HealthTimer::DateTime> Parse(const std::string& text,
                                                      std::chrono::minutes utcOffset);
};

} // namespace Gameplay
