#pragma once

#include <string>
#include <vector>

namespace TessorinSDK {

// The ad settings the providers and loaders read, under the ad settings' own field names and
// with their class defaults. The providers hold the live object and read it at each use.
struct AdProviderSettings {
    std::string bannerIdentifier;
    std::string interIdentifier;
    std::vector<std::string> multiInterIdentifiers;
    std::string rewardedIdentifier;
    float interLoadTimeout = 4.0f;
    int interLoadRetries = 3;
    std::string amazonAppId;
    std::string amazonBannerSlotId;
    std::string amazonInterstitialSlotId;
    std::string amazonRewardedVideoSlotId;
    int amazonInterWidth = 0;
    int amazonInterHeight = 0;
    bool isDynamicAdUnitsEnabled = false;
    bool shouldSendPostImpressionEvent = false;
};

} // namespace TessorinSDK
