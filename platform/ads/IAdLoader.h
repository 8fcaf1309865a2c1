#pragma once

#include <string>

#include "Externals/MediationSdk.h"

namespace TessorinSDK::Ads {

// How the banner and rewarded units create the banner view and load their ads.
class IAdLoader {
public:
    virtual ~IAdLoader() = default;
    virtual void CreateBanner(const std::string& identifier, Externals::MediationBannerConfiguration pos) = 0;
    virtual void LoadInterstitial(const std::string& identifier) = 0;
    virtual void LoadRewardedAd(const std::string& identifier) = 0;
};

// Straight to the mediation SDK.
class AdsLoaderMaxDefault : public IAdLoader {
public:
    void CreateBanner(const std::string& identifier, Externals::MediationBannerConfiguration pos) override;
    void LoadInterstitial(const std::string& identifier) override;
    void LoadRewardedAd(const std::string& identifier) override;
};

} // namespace TessorinSDK::Ads
