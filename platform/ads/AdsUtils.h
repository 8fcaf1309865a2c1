#pragma once

namespace TessorinSDK {

class AdsUtils {
public:
    AdsUtils() = delete;
    // The notice that no ad is ready: deliberately empty.
    static void ShowPopupAdsNotReady() {}
};

} // namespace TessorinSDK
