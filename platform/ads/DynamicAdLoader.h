#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "ads/AdSettings.h"

namespace Engine {
class Behaviour;
}

namespace TessorinSDK {

enum class AdUnitLoadStatus { NotLoaded = 0, Loading = 1, Loaded = 2, Failed = 3 };

// Loads interstitials over an ordered list of units (the last is the fallback), one unit at a
// time, each with a time-out; a unit other than the last is skipped after too many failures.
// After each failure the next load waits; the wait doubles with every failure in a row
// (0.1 s, 0.2 s, 0.4 s ... up to 30 s) and falls back to 0.1 s once a unit loads, so a network
// that never fills is asked ever more slowly rather than ten times a second for good.
class DynamicAdLoader : public std::enable_shared_from_this<DynamicAdLoader> {
public:
    static constexpr float kFirstRetryDelay = 0.1f;
    static constexpr float kMaxRetryDelay = 30.0f;

    using LoadAction = std::function<void(const std::string&)>;
    using ReadyTest = std::function<bool(const std::string&)>;
    using ShowAction = std::function<void(const std::string&)>;
    using LoadFailedCallback = std::function<void(const std::string&, const std::string&)>;

    // `runner` runs the time-out and retry routines.
    DynamicAdLoader(std::vector<std::string> adUnitIds, std::shared_ptr<const AdSettings> settings,
                    Engine::Behaviour* runner, bool isRewarded);

    void SetActions(LoadAction load, ReadyTest isReady, ShowAction show, LoadFailedCallback onLoadFailed);
    // A loading cycle; `onResult` is dropped when a cycle already runs.
    void StartDynamicLoading(std::function<void(bool)> onResult);
    bool IsAnyAdReady();
    // Empty when no unit is ready.
    std::string GetReadyAdUnitId();
    void ShowReadyAd(const std::string& fallbackAdUnitId);
    void OnAdLoaded(const std::string& adUnitId);
    void OnAdLoadFailed(const std::string& adUnitId, const std::string& message);
    void OnAdDisplayFailed(const std::string& adUnitId, const std::string& message);
    void OnAdHidden(const std::string& adUnitId);
    void Reset();

    bool IsLoading() const { return isDynamicLoading; }
    const std::string& CurrentAdUnitId() const { return currentAdUnitId; }
    const std::vector<std::string>& AdUnitIds() const { return adUnitIds; }
    AdUnitLoadStatus StatusOf(const std::string& adUnitId) const;
    int FailureCountOf(const std::string& adUnitId) const;
    // The wait before the load that follows the next failure.
    float NextRetryDelay() const;

private:
    void InitializeAdUnitStatus();
    int FindNextAdUnitToLoad(int startIndex);
    void LoadNextAdUnit(int startIndex);
    bool HasAnyLoadedAdUnit() const;
    void ResetFailedStatesForRetry();
    bool IsEligible(int index) const;
    void StopTimeout();
    void StopRetry();
    void EndCycle(bool result);
    static Engine::Routine LoadTimeoutRoutine(std::weak_ptr<DynamicAdLoader> weak, std::string adUnitId,
                                              float seconds);
    static Engine::Routine LoadNextAdUnitAfterDelay(std::weak_ptr<DynamicAdLoader> weak, int startIndex,
                                                    float seconds);

    std::vector<std::string> adUnitIds;
    bool isDynamicLoading = false;
    std::function<void(bool)> onLoadResult;
    std::string currentAdUnitId;
    int _currentIndex = -1;
    Engine::Ref<Engine::Behaviour> runner;
    std::shared_ptr<const AdSettings> settings;
    bool isRewarded = false;
    std::map<std::string, AdUnitLoadStatus> adUnitStatusMap;
    std::map<std::string, int> adUnitFailureCount;
    LoadAction loadAction;
    ReadyTest isReadyAction;
    ShowAction showAction;
    LoadFailedCallback onLoadFailedCallback;
    Engine::Coroutine _timeout;
    Engine::Coroutine _retry;
    // Failures since the last load that succeeded.
    int _failuresInARow = 0;
};

} // namespace TessorinSDK
