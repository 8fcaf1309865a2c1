/*
 * Passes each call straight to the mediation SDK without a bid; AdsLoaderAmazon creates its
 * banners through it once a bid is answered.
 */
#include "ads/IAdLoader.h"

namespace TessorinSDK::Ads {

using Externals::MediationSdk;

void AdsLoaderMaxDefault::CreateBanner(const std::string& identifier,
                                       Externals::MediationBannerConfiguration pos) {
    MediationSdk::CreateBanner(identifier, pos);
    MediationSdk::SetBannerBackgroundColor(identifier, Engine::Color(0, 0, 0, 1));
    // Fixed here, so AdsLoaderAmazon's RemoteBannerWidth changes only the size asked for in the
    // bid.
    MediationSdk::SetBannerWidth(identifier, 320.0f);
}

void AdsLoaderMaxDefault::LoadInterstitial(const std::string& identifier) {
    MediationSdk::LoadInterstitial(identifier);
}

void AdsLoaderMaxDefault::LoadRewardedAd(const std::string& identifier) {
    MediationSdk::LoadRewardedAd(identifier);
}

} // namespace TessorinSDK::Ads
