#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Routine.h"

namespace Engine {
class Behaviour;
}

namespace TessorinSDK::Ads {

// Tries an interstitial when the player comes back to the app, unless another ad has just been
// on screen or a custom condition refuses; the show action's own rules still decide.
class OnResumeAds {
public:
    static constexpr float TIME_AFTER_PAUSE_DELAY = 0.3f;
    static constexpr float TIME_CHECK_AFTER_INTER = 3.0f;

    OnResumeAds(bool isEnabledDefault, std::function<void()> showAdsAction);
    ~OnResumeAds();
    OnResumeAds(const OnResumeAds&) = delete;
    OnResumeAds& operator=(const OnResumeAds&) = delete;

    // A resume starts one check on `runner`; a pause does nothing.
    void OnPause(bool isPause, Engine::Behaviour* runner);
    Engine::Routine CheckShow();
    void AddAdsAllowChecker(std::function<bool()> predicate);
    bool IsAdsAllowed();
    void Dispose() { isSubscribed = false; }
    static void Log(const std::string& message);

    bool isAdsEnabled = false;
    std::function<void()> showAdsAction = [] {};
    bool isInited = false;
    bool isSubscribed = false;

private:
    static Engine::Routine Check(std::weak_ptr<OnResumeAds*> self);

    std::unique_ptr<std::vector<std::function<bool()>>> _isAdsAllowedList;
    std::shared_ptr<OnResumeAds*> _self = std::make_shared<OnResumeAds*>(this);
};

} // namespace TessorinSDK::Ads
