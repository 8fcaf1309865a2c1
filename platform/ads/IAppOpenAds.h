#pragma once

namespace TessorinSDK {

// What start-up asks of app-open ads: whether one is pending for the cold start or on screen.
// The app-open-ad component fills it; without a live handler both read false.
class IAppOpenAds {
public:
    virtual ~IAppOpenAds() = default;

    // True while an app-open ad is on screen.
    virtual bool IsShowing() const = 0;
    // True while the cold-start app-open ad is still awaited.
    virtual bool IsWaitingColdStart() const = 0;

    // No app-open ads: nothing pending, nothing showing.
    static IAppOpenAds& None();
};

class NoAppOpenAds final : public IAppOpenAds {
public:
    bool IsShowing() const override { return false; }
    bool IsWaitingColdStart() const override { return false; }
};

inline IAppOpenAds& IAppOpenAds::None() {
    static NoAppOpenAds none;
    return none;
}

} // namespace TessorinSDK
