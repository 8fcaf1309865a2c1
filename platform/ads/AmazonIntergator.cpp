/*
 * Logs its initialisation and can turn on the header-bidding SDK's test mode.
 */
#include "ads/AmazonIntergator.h"

#include "Engine/Debug.h"
#include "Externals/HeaderBiddingSdk.h"

namespace TessorinSDK::Ads {

void AmazonIntergator::Initialise() {
    Engine::Debug::Log("[AmazonIntergator] Initialise");
}

void AmazonIntergator::TestModeEnable() {
    // The mode belongs to the SDK as a whole: constructing an AdsLoaderAmazon afterwards switches
    // it off again.
    Externals::HeaderBiddingSdk::SetTestMode(true);
    Engine::Debug::Log(std::string("[AmazonIntergator] Test mode: ") +
                       (Externals::HeaderBiddingSdk::IsTestMode() ? "True" : "False"));
}

} // namespace TessorinSDK::Ads
