/*
 * Decides, shortly after the app comes back to the foreground, whether to run the show action.
 * OnPause starts a routine that waits, then tests the enabled flag, the custom checkers and the
 * time since the last ad, in that order. The routine holds a weak handle, so destroying the object
 * during the wait ends the check quietly.
 */
#include "ads/OnResumeAds.h"

#include "Engine/Behaviour.h"
#include "Engine/Debug.h"
#include "ads/AdsCounters.h"

namespace TessorinSDK::Ads {

OnResumeAds::OnResumeAds(bool isEnabledDefault, std::function<void()> action)
    : isAdsEnabled(isEnabledDefault) {
    // An empty action leaves the do-nothing default in place.
    if (action) showAdsAction = std::move(action);
    if (isEnabledDefault) {
        isInited = true;
        isSubscribed = true;
        Log("Initialized");
    } else {
        Log("OnResume ads is DISABLED");
    }
}

OnResumeAds::~OnResumeAds() {
    *_self = nullptr;
}

void OnResumeAds::Log(const std::string& message) {
    Engine::Debug::Log("OnResumeAds: " + message);
}

void OnResumeAds::AddAdsAllowChecker(std::function<bool()> predicate) {
    Log("Add custom check");
    if (!_isAdsAllowedList) _isAdsAllowedList = std::make_unique<std::vector<std::function<bool()>>>();
    _isAdsAllowedList->push_back(std::move(predicate));
}

bool OnResumeAds::IsAdsAllowed() {
    if (!_isAdsAllowedList) return true;
    // The first refusal ends the loop; an empty function is skipped.
    for (const auto& checker : *_isAdsAllowedList)
        if (checker && !checker()) return false;
    return true;
}

void OnResumeAds::OnPause(bool isPause, Engine::Behaviour* runner) {
    if (isPause || !isSubscribed || !runner) return;
    runner->StartCoroutine(CheckShow());
}

Engine::Routine OnResumeAds::CheckShow() {
    return Check(_self);
}

Engine::Routine OnResumeAds::Check(std::weak_ptr<OnResumeAds*> weak) {
    auto wait = std::make_shared<const Engine::WaitForSeconds>(TIME_AFTER_PAUSE_DELAY);
    co_yield wait;
    // Looked up after the wait, not before it, since the destructor may have cleared the slot
    // meanwhile.
    auto slot = weak.lock();
    if (!slot || !*slot) co_return;
    OnResumeAds& self = **slot;
    if (!self.isAdsEnabled) co_return;
    if (!self.IsAdsAllowed()) {
        Log("Can't show: Not allowed by custom condition. ");
        co_return;
    }
    // The threshold carries the 0.3 s this check has already waited.
    if (AdsCounters::SecondsSinceLastAdsDisplayed() < TIME_CHECK_AFTER_INTER + 0.3f) {
        Log("Can't show: Just after another ads. ");
        co_return;
    }
    Log("Trigger try show ads");
    if (self.showAdsAction) self.showAdsAction();
}

} // namespace TessorinSDK::Ads
