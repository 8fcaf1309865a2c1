/*
 * Loads ad units one at a time in the order of adUnitIds until one succeeds, and picks a ready one
 * to show. StartDynamicLoading opens a cycle, LoadNextAdUnit starts a unit together with its
 * timeout, and the outcome comes back through OnAdLoaded or OnAdLoadFailed. A success ends the
 * cycle; a failure schedules the next unit after a growing delay. currentAdUnitId ties answers to
 * the current attempt. The waiting coroutines run on the runner and hold the loader weakly, so a
 * shared_ptr has to own it.
 */
#include "ads/DynamicAdLoader.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "Engine/Behaviour.h"
#include "Engine/Debug.h"

namespace TessorinSDK {

DynamicAdLoader::DynamicAdLoader(std::vector<std::string> ids, std::shared_ptr<const AdSettings> s,
                                 Engine::Behaviour* r, bool rewarded)
    : adUnitIds(std::move(ids)), runner(r), settings(std::move(s)), isRewarded(rewarded) {
    // Later code reads settings without a null test, so a missing object is replaced by the
    // defaults.
    if (!settings) settings = std::make_shared<AdSettings>();
    InitializeAdUnitStatus();
}

void DynamicAdLoader::InitializeAdUnitStatus() {
    adUnitStatusMap.clear();
    adUnitFailureCount.clear();
    for (const auto& unit : adUnitIds) {
        adUnitStatusMap[unit] = AdUnitLoadStatus::NotLoaded;
        adUnitFailureCount[unit] = 0;
    }
}

void DynamicAdLoader::SetActions(LoadAction load, ReadyTest isReady, ShowAction show,
                                 LoadFailedCallback onLoadFailed) {
    loadAction = std::move(load);
    isReadyAction = std::move(isReady);
    showAction = std::move(show);
    onLoadFailedCallback = std::move(onLoadFailed);
}

AdUnitLoadStatus DynamicAdLoader::StatusOf(const std::string& adUnitId) const {
    auto it = adUnitStatusMap.find(adUnitId);
    return it == adUnitStatusMap.end() ? AdUnitLoadStatus::NotLoaded : it->second;
}

int DynamicAdLoader::FailureCountOf(const std::string& adUnitId) const {
    auto it = adUnitFailureCount.find(adUnitId);
    return it == adUnitFailureCount.end() ? 0 : it->second;
}

float DynamicAdLoader::NextRetryDelay() const {
    // The wait doubles with each failure in a row, whichever unit failed: after 0, 1 and 3 earlier
    // failures it is 1, 2 and 8 times kFirstRetryDelay, up to kMaxRetryDelay. Capping the exponent
    // at 20 keeps the power finite.
    const float delay = kFirstRetryDelay * std::pow(2.0f, static_cast<float>(std::min(_failuresInARow, 20)));
    return std::min(delay, kMaxRetryDelay);
}

// The last unit stays eligible however often it fails, so a cycle keeps something to try. With
// interLoadRetries 2 and units A, B, C, A drops out after its second failure while C goes on. The
// index must be within adUnitIds.
bool DynamicAdLoader::IsEligible(int index) const {
    const auto& unit = adUnitIds[static_cast<size_t>(index)];
    return index == static_cast<int>(adUnitIds.size()) - 1 ||
           FailureCountOf(unit) < settings->interLoadRetries;
}

// Returns the first eligible unit from startIndex on that is neither loading nor loaded, or -1. A
// failed unit it picks is set back to NotLoaded; a negative start counts as 0.
int DynamicAdLoader::FindNextAdUnitToLoad(int startIndex) {
    for (int i = std::max(0, startIndex); i < static_cast<int>(adUnitIds.size()); ++i) {
        if (!IsEligible(i)) continue;
        auto& status = adUnitStatusMap[adUnitIds[static_cast<size_t>(i)]];
        if (status == AdUnitLoadStatus::NotLoaded || status == AdUnitLoadStatus::Failed) {
            status = AdUnitLoadStatus::NotLoaded;
            return i;
        }
    }
    return -1;
}

bool DynamicAdLoader::HasAnyLoadedAdUnit() const {
    return std::any_of(adUnitStatusMap.begin(), adUnitStatusMap.end(),
                       [](const auto& entry) { return entry.second == AdUnitLoadStatus::Loaded; });
}

void DynamicAdLoader::EndCycle(bool result) {
    isDynamicLoading = false;
    // Taken first: the callback may start the next cycle.
    auto callback = std::move(onLoadResult);
    onLoadResult = nullptr;
    // The state is cleared before the callback runs, so a cycle started inside it is not wiped
    // afterwards.
    currentAdUnitId.clear();
    _currentIndex = -1;
    if (callback) callback(result);
}

void DynamicAdLoader::LoadNextAdUnit(int startIndex) {
    int index = FindNextAdUnitToLoad(startIndex);
    // Wraps to the front: with three units, a failure of the last gives startIndex 3, which finds
    // nothing, and the search starts again at 0.
    if (index < 0 && startIndex > 0) index = FindNextAdUnitToLoad(0);
    if (index < 0) {
        // Nothing is left to load, so the cycle reports whether an earlier load is still held. An
        // empty unit list ends here with false.
        EndCycle(HasAnyLoadedAdUnit());
        return;
    }
    const std::string unit = adUnitIds[static_cast<size_t>(index)];
    // Unit, index and status are set before loadAction, because a load that answers at once is
    // checked against them.
    currentAdUnitId = unit;
    _currentIndex = index;
    adUnitStatusMap[unit] = AdUnitLoadStatus::Loading;
    StopTimeout();
    if (auto* r = runner.Get())
        _timeout = r->StartCoroutine(LoadTimeoutRoutine(weak_from_this(), unit, settings->interLoadTimeout));
    if (!loadAction) return;
    try {
        loadAction(unit);
    } catch (...) {
        // The network's load call failed: a failed load of that unit.
        OnAdLoadFailed(unit, Engine::ExceptionMessage(std::current_exception()));
    }
}

// The id is taken by value because the coroutine outlives the call that started it. The weak
// pointer keeps a pending wait from holding the loader alive.
Engine::Routine DynamicAdLoader::LoadTimeoutRoutine(std::weak_ptr<DynamicAdLoader> weak, std::string adUnitId,
                                                    float seconds) {
    auto wait = std::make_shared<const Engine::WaitForSeconds>(seconds);
    co_yield wait;
    auto self = weak.lock();
    if (!self) co_return;
    // The handle is dropped first, so the StopTimeout inside OnAdLoadFailed does not try to stop
    // this running coroutine.
    self->_timeout = Engine::Coroutine();
    // The attempt may have ended or moved to another unit during the wait; then the timeout has no
    // effect.
    if (self->currentAdUnitId == adUnitId && self->StatusOf(adUnitId) == AdUnitLoadStatus::Loading)
        self->OnAdLoadFailed(adUnitId, "Load timeout");
}

Engine::Routine DynamicAdLoader::LoadNextAdUnitAfterDelay(std::weak_ptr<DynamicAdLoader> weak, int startIndex,
                                                          float seconds) {
    auto wait = std::make_shared<const Engine::WaitForSeconds>(seconds);
    co_yield wait;
    auto self = weak.lock();
    if (!self) co_return;
    // Cleared before the next load, so a failure reported straight from it cannot stop the
    // coroutine it is running in.
    self->_retry = Engine::Coroutine();
    self->LoadNextAdUnit(startIndex);
}

void DynamicAdLoader::StopTimeout() {
    if (!_timeout) return;
    if (auto* r = runner.Get()) r->StopCoroutine(_timeout);
    _timeout = Engine::Coroutine();
}

void DynamicAdLoader::StopRetry() {
    if (!_retry) return;
    if (auto* r = runner.Get()) r->StopCoroutine(_retry);
    _retry = Engine::Coroutine();
}

void DynamicAdLoader::OnAdLoaded(const std::string& adUnitId) {
    // Answers for a unit other than the current one are ignored, as are those that come after the
    // cycle has ended.
    if (adUnitId != currentAdUnitId || adUnitId.empty()) return;
    StopTimeout();
    adUnitStatusMap[adUnitId] = AdUnitLoadStatus::Loaded;
    // Resets the shared delay only; the unit's own failure count remains until
    // InitializeAdUnitStatus.
    _failuresInARow = 0;
    EndCycle(true);
}

void DynamicAdLoader::OnAdLoadFailed(const std::string& adUnitId, const std::string& message) {
    if (adUnitId != currentAdUnitId || adUnitId.empty()) return;
    StopTimeout();
    ++adUnitFailureCount[adUnitId];
    adUnitStatusMap[adUnitId] = AdUnitLoadStatus::Failed;
    if (onLoadFailedCallback) onLoadFailedCallback(adUnitId, message);
    // Read before the increment, so the first failure waits kFirstRetryDelay and the second twice
    // that, within the limit.
    const float delay = NextRetryDelay();
    ++_failuresInARow;
    const int next = _currentIndex + 1;
    StopRetry();
    if (auto* r = runner.Get()) {
        _retry = r->StartCoroutine(LoadNextAdUnitAfterDelay(weak_from_this(), next, delay));
    } else {
        Engine::Debug::LogError("DynamicAdLoader: no runner for the next load");
        isDynamicLoading = false;
        onLoadResult = nullptr;
    }
}

// Makes failed units loadable again for a new cycle; those that have used up their retries stay
// Failed.
void DynamicAdLoader::ResetFailedStatesForRetry() {
    for (int i = 0; i < static_cast<int>(adUnitIds.size()); ++i) {
        auto& status = adUnitStatusMap[adUnitIds[static_cast<size_t>(i)]];
        if (status == AdUnitLoadStatus::Failed && IsEligible(i)) status = AdUnitLoadStatus::NotLoaded;
    }
}

void DynamicAdLoader::StartDynamicLoading(std::function<void(bool)> onResult) {
    // While a cycle runs, another call is dropped and its onResult is not called.
    if (isDynamicLoading) return;
    if (IsAnyAdReady()) {
        // With an ad ready, the result is delivered before this call returns and no load starts.
        if (onResult) onResult(true);
        return;
    }
    ResetFailedStatesForRetry();
    isDynamicLoading = true;
    onLoadResult = std::move(onResult);
    LoadNextAdUnit(0);
}

bool DynamicAdLoader::IsAnyAdReady() {
    return !GetReadyAdUnitId().empty();
}

// The first match in adUnitIds order wins, so earlier units have priority. A unit must be marked
// Loaded and also pass the network's own test; a test that throws counts as not ready and the
// search goes on.
std::string DynamicAdLoader::GetReadyAdUnitId() {
    if (!isReadyAction) return {};
    for (const auto& unit : adUnitIds) {
        if (StatusOf(unit) != AdUnitLoadStatus::Loaded) continue;
        bool ready = false;
        try {
            ready = isReadyAction(unit);
        } catch (...) {
            Engine::Debug::LogError("DynamicAdLoader: the readiness test of " + unit +
                                    " failed: " + Engine::ExceptionMessage(std::current_exception()));
        }
        if (ready) return unit;
    }
    return {};
}

void DynamicAdLoader::ShowReadyAd(const std::string& fallbackAdUnitId) {
    std::string unit = GetReadyAdUnitId();
    // The fallback is shown without a readiness test; if it is empty too, nothing happens.
    if (unit.empty()) unit = fallbackAdUnitId;
    if (unit.empty() || !showAction) return;
    showAction(unit);
}

void DynamicAdLoader::OnAdDisplayFailed(const std::string& adUnitId, const std::string&) {
    // The ad can no longer be shown from this unit, so it becomes loadable before the new cycle
    // looks for one.
    adUnitStatusMap[adUnitId] = AdUnitLoadStatus::NotLoaded;
    StartDynamicLoading([](bool) {});
}

void DynamicAdLoader::OnAdHidden(const std::string& adUnitId) {
    // A shown ad is used up. Marking the unit NotLoaded first keeps the ready test from counting
    // it and lets the cycle load it again.
    adUnitStatusMap[adUnitId] = AdUnitLoadStatus::NotLoaded;
    StartDynamicLoading([](bool) {});
}

// Pending waits are stopped first, so that neither can act on the fresh state. Clearing the
// failure counts brings back units that had used up their retries; a waiting onLoadResult is
// discarded without a call.
void DynamicAdLoader::Reset() {
    StopTimeout();
    StopRetry();
    isDynamicLoading = false;
    onLoadResult = nullptr;
    currentAdUnitId.clear();
    _currentIndex = -1;
    _failuresInARow = 0;
    InitializeAdUnitStatus();
}

} // namespace TessorinSDK
