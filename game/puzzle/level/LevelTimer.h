/*
 * Declares the level countdown: public template values set its length and alert point, private
 * flags record how far it has run. Construct supplies the pause manager, Awake prepares the
 * window, and time moves only after StartTimer.
 */
#pragma once

#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Injection.h"
#include "flow/state/DataValueSavable.h"
#include "flow/state/PauseManager.h"

namespace Gameplay {

class IGameWindow;

// Counts the level's time down once play has started and reports the time-out once.
class LevelTimer : public Engine::Behaviour, public Engine::IInjectable {
public:
    // Raised from Update when the time runs out, and again if AddTime reopens the countdown and it
    // runs out once more.
    Engine::Event<> OnTimeIsOut;

    // Template data.
    float _maxTime = 180.0f;
    // The limit is inclusive: with 10, the alert begins at exactly 10 left.
    float _alertTime = 10.0f;
    bool _disableTimer = false;

    LevelTimer() = default;
    LevelTimer(const LevelTimer& other);

    void InjectFrom(Engine::DiContainer& container) override;
    void Construct(std::shared_ptr<Infrastructure::PauseManager> pauseManager);

    float MaxTime() const { return _maxTime; }
    float CurrentTime() const { return _currentTime; }
    bool TimeIsOut() const { return _timeIsOut; }
    bool TimerStarted() const { return _timerStarted; }
    bool IsAlert() const { return _alert; }

    void SetMaxTime(float maxTime);
    void StartTimer() { _timerStarted = true; }
    void AddTime(float additionalTime);
    void RefreshTimerView();
    void FreezeTimerView();
    void UnfreezeTimerView();

    // "m:ss" of the remaining seconds rounded to milliseconds; hours are dropped.
    static std::string FormatTime(float seconds);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Hidden();

    // Held apart from _maxTime: writing that field directly leaves this one as it was, while
    // SetMaxTime sets both.
    float _currentTime = 180.0f;
    bool _timeIsOut = false;
    bool _alert = false;
    bool _timerStarted = false;
    // Set only once Awake has added the freeze handlers.
    bool _subscribed = false;
    std::shared_ptr<Infrastructure::PauseManager> _pauseManager;
    Infrastructure::BoolDataValueSavable _timerOff{"TimerOff"};
};

} // namespace Gameplay
