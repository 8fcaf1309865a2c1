#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Serialization.h"
#include "ads/AdImpressionStats.h"

namespace TessorinSDK {

// The settings every part of the ad layer reads. The ad service holds the live object; remote
// configuration overlays it on the asset's defaults, keyed by the field names. Ids without a
// value are empty texts.
class AdSettings : public Engine::Serializable {
public:
    bool enabled = true;
    std::string googleAppId;
    std::string bannerIdentifier;
    bool isShowBannerOnInit = false;
    std::string interIdentifier;
    // Interstitial units in the order they are tried: high tier, medium tier, regular.
    std::vector<std::string> multiInterIdentifiers;
    // Seconds the multi-unit loader waits for one unit.
    float interLoadTimeout = 4.0f;
    // Load failures after which a unit other than the last is skipped.
    int32_t interLoadRetries = 3;
    std::string amazonAppId;
    std::string amazonBannerSlotId;
    std::string amazonInterstitialSlotId;
    std::string amazonRewardedVideoSlotId;
    int32_t amazonInterWidth = 0;
    int32_t amazonInterHeight = 0;
    int32_t amazonRewardedVideoWidth = 0;
    int32_t amazonRewardedVideoHeight = 0;
    int32_t amazonBannerWidth = 0;
    int32_t amazonBannerHeight = 0;
    float interStandardAdbreakTime = 0.0f;
    int32_t interStandardAdbreakStartCount = 0;
    int32_t interStandardDelay = 0;
    int32_t interStandardDelayFirst = 0;
    float interEarlyAdbreakTime = 0.0f;
    int32_t interEarlyAdbreakStartCount = 0;
    int32_t interEarlyDelay = 0;
    bool earlyInterEnabled = false;
    bool interEarlyIsShowByTimer = false;
    float interMidgameAdbreakTime = 0.0f;
    int32_t interMidgameAdbreakStartCount = 0;
    int32_t interMidgameDelay = 0;
    int32_t interMidgameDelayFirst = 0;
    std::string rewardedIdentifier;
    bool isShowInterOnResume = false;
    bool isDynamicAdUnitsEnabled = false;
    bool isVungleFpdEnabled = false;
    bool shouldSendPostImpressionEvent = false;
    float postImpressionEventDelay = 0.0f;
    // The medium interstitial tier joins the unit list.
    bool isDynamicMidAdUnitEnabled = false;
    // Mixed into the token of app-open revenue reports; only configuration supplies it.
    std::string adMobRevenueTokenSecret;

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

} // namespace TessorinSDK
