#pragma once

#include <cstdint>
#include <string>

#include "Engine/Clock.h"

namespace TessorinSDK::Ads {

// One named ad-event counter: a session value kept in memory, and a total, a daily and a
// short-time value kept in the preference store under K, K + "_d" and K + "_st". The daily value
// restarts on a new local day; the short-time value after the app spent 3 minutes or more in the
// background.
class AdsCounter {
public:
    // One stored integer, read once and written through on every change.
    class CounterSaveable {
    public:
        explicit CounterSaveable(std::string key);
        int32_t Value();
        void SetValue(int32_t value);
        void Load();
        void Add(int32_t toAdd);

    private:
        std::string _key;
        bool _isCached = false;
        int32_t _counter = 0;
    };

    // Loads the stored values, then runs the daily check and the short-time check.
    explicit AdsCounter(std::string key);

    void Add();

    int32_t ValueSession() const { return _valueSession; }
    int32_t ValueTotal() { return valueTotal.Value(); }
    int32_t ValueDaily() { return valueDaily.Value(); }
    int32_t ValueShortTime() { return valueShortTime.Value(); }
    // What the show rules limit by: the short-time value.
    int32_t ValueCounterForRestrictions() { return valueShortTime.Value(); }
    Engine::Clock::TimePoint LastEventTimeInSessionUTC() const { return _lastEventTimeInSessionUTC; }
    float SecondsSinceLastEvent() const;
    const std::string& Key() const { return key; }

    // A resume runs both resets again.
    void OnPause(bool pause);
    void CheckReset();
    static void Log(const std::string& message);
    // The daily test: another day, and the reset hour of the day reached.
    static bool CheckResetCounters(int daySet, int dayNow, int hourReset, int hourNow);
    void Dispose() { isSubscribed = false; }

    // The local calendar's day of the year (1 to 366) and hour, on the engine's clock.
    static int LocalDayOfYear();
    static int LocalHour();

private:
    void CheckAndResetByDaily();
    void CheckAndResetBySessionTime();

    bool isSubscribed = false;
    int32_t _valueSession = 0;
    Engine::Clock::TimePoint _lastEventTimeInSessionUTC{};
    std::string key;
    std::string keyDaylyCounterLastResetDay;
    int _resetTimeHourOfDay = -1;
    int _resetOnMinutesBetweenSessions = 3;
    CounterSaveable valueTotal;
    CounterSaveable valueDaily;
    CounterSaveable valueShortTime;
};

} // namespace TessorinSDK::Ads
