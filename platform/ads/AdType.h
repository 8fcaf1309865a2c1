/*
 * Tells the ad formats apart in ad events and allow checks.
 */
#pragma once

namespace TessorinSDK {

enum class AdType { Interstitial = 0, Rewarded = 1, Banner = 2, Audio = 3 };

} // namespace TessorinSDK
