/*
 * Adds play time in whole periods to a process-wide total and to a stored total for each
 * configured id. Awake loads the stored totals, and Start begins the loop that updates them. Time
 * short of a full period is not counted: 150 seconds without a break add 120.
 */
#include "flow/config/PlayTime.h"

#include "Engine/Application.h"
#include "Engine/PlayerPrefs.h"

namespace Tindalwick::Scripts::MyAnalytics {

namespace {
const bool g_resetRegistered = (PlayTime::EnsureResetRegistered(), true);
} // namespace

void PlayTime::EnsureResetRegistered() {
    static const bool registered = (Engine::RegisterStaticReset([] { playTime = 0.0f; }), true);
    (void)registered;
}

void PlayTime::Awake() {
    if (!_analyticsData) return;
    for (const auto& id : _analyticsData->PlayTimeIds())
        _currentTimeMap[id] = Engine::PlayerPrefs::GetFloat(id, 0.0f);
}

void PlayTime::Start() {
    _started = true;
    Begin();
}

void PlayTime::OnEnable() {
    // Counting stops with the object; back on, it waits a whole period again.
    if (_started) Begin();
}

void PlayTime::Begin() {
    // Stops the earlier routine first, since two running together would count each period twice.
    if (_counting) StopCoroutine(_counting);
    _counting = StartCoroutine(Counting(this));
}

Engine::Routine PlayTime::Counting(PlayTime* self) {
    static const auto wait = std::make_shared<const Engine::WaitForSeconds>(Period);
    for (;;) {
        co_yield wait;
        playTime += Period;
        for (auto& [id, seconds] : self->_currentTimeMap) {
            seconds += Period;
            Engine::PlayerPrefs::SetFloat(id, seconds);
        }
    }
}

} // namespace Tindalwick::Scripts::MyAnalytics
