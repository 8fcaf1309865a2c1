#pragma once

namespace TessorinSDK {

// The kind of an ad unit.
enum class AdUnitType { none = 0, banner = 1, interstitial = 2, rewarded_video = 3 };

} // namespace TessorinSDK
