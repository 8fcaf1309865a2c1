#pragma once

#include <functional>

namespace Gameplay {

// Interstitial placements, as the ad manager names them.
enum class InterNames { OTHER, EARLY, STANDARD, MIDGAME };

// What the board asks of the SDK's ad manager after each handled tap.
class IInterstitialAds {
public:
    virtual ~IInterstitialAds() = default;
    virtual bool IsCanShowInterstitial(InterNames placement) = 0;
    virtual void ShowInterstitialEarly(std::function<void()> callback) = 0;
    virtual void ShowInterstitialMidgame(std::function<void()> callback) = 0;
};

// The SDK facade's automation check.
class IFraudCheck {
public:
    virtual ~IFraudCheck() = default;
    virtual bool IsFraudBlocked() = 0;
    virtual void CheckFraud(std::function<void(bool)> callback) = 0;
};

// The audio-ad meta component.
class IAudioAds {
public:
    virtual ~IAudioAds() = default;
    // Both its enabled and its feature flag are on.
    virtual bool IsActive() = 0;
    virtual void OnLevelComplete(int levelIdx) = 0;
};

// The SDK's parts the puzzle calls, filled by the SDK side at start-up (not owned here).
// Until then: no ad is requested, nobody is fraud-blocked, no check runs, no audio ad hears a level.
class PlatformServices {
public:
    PlatformServices() = delete;
    static IInterstitialAds* Interstitials();
    static IFraudCheck* Fraud();
    static IAudioAds* AudioAds();
    static void SetInterstitials(IInterstitialAds* ads);
    static void SetFraud(IFraudCheck* fraud);
    static void SetAudioAds(IAudioAds* audioAds);
};

} // namespace Gameplay
