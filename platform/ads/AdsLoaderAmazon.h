#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Object.h"
#include "Engine/Routine.h"

#include "Externals/HeaderBiddingSdk.h"
#include "ads/IAdLoader.h"

namespace Engine {
class Behaviour;
}

namespace TessorinSDK::Ads {

// Puts a header bid in front of every banner creation and of the first interstitial and
// rewarded loads; a bid error never holds the ad back.
// The rewarded unit asks again at once after each failed load. With a routine runner, a
// rewarded load that follows failed loads of its unit waits first: 0.1 s after one failure,
// doubling with each further failure in a row up to 30 s, and none once a load succeeds.
// Every load asked for still goes to the SDK, in order.
class AdsLoaderAmazon : public IAdLoader {
public:
    static constexpr float kFirstRetryDelay = 0.1f;
    static constexpr float kMaxRetryDelay = 30.0f;

    AdsLoaderAmazon(std::string amazonAppId, std::string amazonBannerSlotId,
                    std::string amazonInterstitialSlotId, std::string amazonRewardedVideoSlotId,
                    Engine::Behaviour* runner = nullptr);
    ~AdsLoaderAmazon() override;
    AdsLoaderAmazon(const AdsLoaderAmazon&) = delete;
    AdsLoaderAmazon& operator=(const AdsLoaderAmazon&) = delete;

    void CreateBanner(const std::string& identifier, Externals::MediationBannerConfiguration pos) override;
    void LoadInterstitial(const std::string& identifier) override;
    void LoadRewardedAd(const std::string& identifier) override;
    static void Log(const std::string& msg);

    std::string AmazonAppId;
    std::string AmazonBannerSlotId;
    std::string AmazonInterstitialSlotId;
    std::string AmazonRewardedVideoSlotId;
    Externals::BidNetworkInfo networkInfo{Externals::BidMediationNetwork::Max};
    bool isFirstLoadInter = true;
    bool isFirstLoadRewarded = true;
    std::shared_ptr<Externals::BidRequest> interstitialVideoAdRequest;
    std::shared_ptr<Externals::BidRequest> rewardedVideoAdRequest;
    int RemoteBannerWidth = 320;
    int RemoteBannerHeight = 50;
    int RemoteInterWidth = 320;
    int RemoteInterHeight = 480;
    int RemoteRewWidth = 320;
    int RemoteRewHeight = 480;
    std::shared_ptr<Externals::BidRequest> bannerAdRequest;

    // The wait before the next rewarded load of `identifier`.
    float RewardedRetryDelay(const std::string& identifier) const;

private:
    void LoadRewardedNow(const std::string& identifier);
    static Engine::Routine DelayedRewardedLoad(std::weak_ptr<bool> alive, AdsLoaderAmazon* self,
                                               std::string identifier, float seconds);

    Engine::Ref<Engine::Behaviour> _runner;
    std::map<std::string, int> _rewardedFailuresInARow;
    std::vector<std::function<void()>> _unsubscribe;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace TessorinSDK::Ads
