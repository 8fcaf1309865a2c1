/*
 * Runs a countdown that begins with StartTimer and shows it in the game window as text, an alert
 * and a freeze look. Update moves the time each frame unless the timer is disabled, switched off
 * by its saved flag, paused or already out. The window is looked up at each use and may be null,
 * in which case the time still runs.
 */
#include "puzzle/level/LevelTimer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Engine/Time.h"
#include "puzzle/level/GameWindowLink.h"

namespace Gameplay {

namespace {
using Handler = Engine::Delegate<void()>;

// .NET-style custom number text: "0" or "00" of a value that may be negative.
std::string Padded(int64_t value, int width) {
    // The sign is taken off first so that the zeros go between it and the digits: -5 at width 2
    // gives "-05".
    std::string digits = std::to_string(std::llabs(value));
    while (static_cast<int>(digits.size()) < width)
        digits.insert(digits.begin(), '0');
    return value < 0 ? "-" + digits : digits;
}
} // namespace

// Takes over the settings and the remaining time only; the copy begins unstarted, with no pause
// manager and no subscription.
LevelTimer::LevelTimer(const LevelTimer& other)
    : Engine::Behaviour(other), _maxTime(other._maxTime), _alertTime(other._alertTime),
      _disableTimer(other._disableTimer), _currentTime(other._currentTime) {}

void LevelTimer::InjectFrom(Engine::DiContainer& container) {
    Construct(container.Resolve<Infrastructure::PauseManager>());
}

// Has to run before Awake, which subscribes to the manager only if one is set.
void LevelTimer::Construct(std::shared_ptr<Infrastructure::PauseManager> pauseManager) {
    _pauseManager = std::move(pauseManager);
}

bool LevelTimer::Hidden() {
    return _disableTimer || _timerOff.Value();
}

void LevelTimer::Awake() {
    if (_pauseManager) _pauseManager->SetFrozen(false);
    IGameWindow* window = GameWindowLink::Window();
    if (Hidden()) {
        if (window) window->HideTimer();
        // Leaving here keeps _subscribed false, so a hidden timer gets no freeze calls and
        // OnDestroy has nothing to remove.
        return;
    }
    if (window) {
        window->ShowTimer();
        window->StopAlert();
    }
    RefreshTimerView();
    if (_pauseManager) {
        _pauseManager->OnTimeFreezeEvent += Handler(this, &LevelTimer::FreezeTimerView);
        _pauseManager->OnTimeUnfreezeEvent += Handler(this, &LevelTimer::UnfreezeTimerView);
        _subscribed = true;
    }
}

void LevelTimer::OnDestroy() {
    // The pause manager outlives the level.
    if (_subscribed && _pauseManager) {
        _pauseManager->OnTimeFreezeEvent -= Handler(this, &LevelTimer::FreezeTimerView);
        _pauseManager->OnTimeUnfreezeEvent -= Handler(this, &LevelTimer::UnfreezeTimerView);
    }
}

void LevelTimer::Update() {
    if (_disableTimer || _timeIsOut || !_timerStarted) return;
    if (_pauseManager && _pauseManager->IsPaused()) return;
    if (_timerOff.Value()) return;

    // _alert keeps StartAlert from being called again on every frame below the limit.
    if (_currentTime <= _alertTime && !_alert) {
        _alert = true;
        if (IGameWindow* window = GameWindowLink::Window()) window->StartAlert();
    }
    // The flags are settled before the event, so a listener that calls AddTime clears _timeIsOut
    // for good and the countdown goes on.
    if (_currentTime <= 0.0f) {
        _currentTime = 0.0f;
        _timeIsOut = true;
        _alert = false;
        if (IGameWindow* window = GameWindowLink::Window()) window->StopAlert();
        OnTimeIsOut.Invoke();
    }
    _currentTime -= Engine::Time::DeltaTime();
    RefreshTimerView();
}

void LevelTimer::SetMaxTime(float maxTime) {
    _maxTime = maxTime;
    _currentTime = maxTime;
}

void LevelTimer::AddTime(float additionalTime) {
    _timeIsOut = false;
    _currentTime += additionalTime;
}

std::string LevelTimer::FormatTime(float seconds) {
    // 125.4 gives 125400 ms, then 2 minutes and 5 seconds, "2:05". Part seconds are cut off, so
    // 59.9 reads "0:59".
    const int64_t ms = std::llround(static_cast<double>(seconds) * 1000.0);
    const int64_t minutes = (ms / 60000) % 60;
    const int64_t secs = (ms / 1000) % 60;
    return Padded(minutes, 1) + ":" + Padded(secs, 2);
}

void LevelTimer::RefreshTimerView() {
    if (IGameWindow* window = GameWindowLink::Window()) window->SetTimerText(FormatTime(_currentTime));
}

void LevelTimer::FreezeTimerView() {
    if (IGameWindow* window = GameWindowLink::Window()) window->EnableFreeze(true);
}

void LevelTimer::UnfreezeTimerView() {
    if (IGameWindow* window = GameWindowLink::Window()) window->EnableFreeze(false);
}

} // namespace Gameplay
