/*
 * Lists the ad settings for the engine's serialization, pairing a text key with the member that
 * holds each value. One chained call does all of it: whoever holds a field registry passes it in,
 * and the registry receives each member along with its key. The values that stand before any data
 * arrives come from the initializers in the class, so nothing is set here.
 */
#include "ads/AdSettings.h"

namespace TessorinSDK {

// A setting added to the class needs an entry here as well; without one, nothing that works
// through the registry can find it.
void AdSettings::DeclareFields(Engine::FieldRegistry& fields) {
    // Each key spells its member's name exactly, including earlyInterEnabled, which departs from
    // the interEarly pattern of its neighbours. Renaming a key cuts it off from data stored under
    // the old one.
    fields.Field("enabled", enabled)
        .Field("googleAppId", googleAppId)
        .Field("bannerIdentifier", bannerIdentifier)
        .Field("isShowBannerOnInit", isShowBannerOnInit)
        .Field("interIdentifier", interIdentifier)
        .Field("multiInterIdentifiers", multiInterIdentifiers)
        .Field("interLoadTimeout", interLoadTimeout)
        .Field("interLoadRetries", interLoadRetries)
        .Field("amazonAppId", amazonAppId)
        .Field("amazonBannerSlotId", amazonBannerSlotId)
        .Field("amazonInterstitialSlotId", amazonInterstitialSlotId)
        .Field("amazonRewardedVideoSlotId", amazonRewardedVideoSlotId)
        .Field("amazonInterWidth", amazonInterWidth)
        .Field("amazonInterHeight", amazonInterHeight)
        .Field("amazonRewardedVideoWidth", amazonRewardedVideoWidth)
        .Field("amazonRewardedVideoHeight", amazonRewardedVideoHeight)
        .Field("amazonBannerWidth", amazonBannerWidth)
        .Field("amazonBannerHeight", amazonBannerHeight)
        .Field("interStandardAdbreakTime", interStandardAdbreakTime)
        .Field("interStandardAdbreakStartCount", interStandardAdbreakStartCount)
        .Field("interStandardDelay", interStandardDelay)
        .Field("interStandardDelayFirst", interStandardDelayFirst)
        .Field("interEarlyAdbreakTime", interEarlyAdbreakTime)
        .Field("interEarlyAdbreakStartCount", interEarlyAdbreakStartCount)
        .Field("interEarlyDelay", interEarlyDelay)
        .Field("earlyInterEnabled", earlyInterEnabled)
        .Field("interEarlyIsShowByTimer", interEarlyIsShowByTimer)
        .Field("interMidgameAdbreakTime", interMidgameAdbreakTime)
        .Field("interMidgameAdbreakStartCount", interMidgameAdbreakStartCount)
        .Field("interMidgameDelay", interMidgameDelay)
        .Field("interMidgameDelayFirst", interMidgameDelayFirst)
        .Field("rewardedIdentifier", rewardedIdentifier)
        .Field("isShowInterOnResume", isShowInterOnResume)
        .Field("isDynamicAdUnitsEnabled", isDynamicAdUnitsEnabled)
        .Field("isVungleFpdEnabled", isVungleFpdEnabled)
        .Field("shouldSendPostImpressionEvent", shouldSendPostImpressionEvent)
        .Field("postImpressionEventDelay", postImpressionEventDelay)
        .Field("isDynamicMidAdUnitEnabled", isDynamicMidAdUnitEnabled)
        .Field("adMobRevenueTokenSecret", adMobRevenueTokenSecret);
}

} // namespace TessorinSDK
