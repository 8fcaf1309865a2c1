#pragma once

namespace TessorinSDK {

// What start-up and the ad manager ask of app-open ads: whether one is pending for the cold
// start or on screen. The app-open ads' configuration (`AppOpenAds`) answers it from its live
// handler; without one both read false.
class IAppOpenAds {
public:
    virtual ~IAppOpenAds() = default;

    // True while an app-open ad is on screen.
    virtual bool IsShowing() const = 0;
    // True while the cold-start app-open ad is still awaited.
    virtual bool IsWaitingColdStart() const = 0;
};

} // namespace TessorinSDK
