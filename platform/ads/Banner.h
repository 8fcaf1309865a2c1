#pragma once

#include <functional>
#include <string>

#include "Externals/MediationSdk.h"
#include "ads/AdStatus.h"

namespace TessorinSDK {
class AdNetworksManager;
}

namespace TessorinSDK::Ads {

// The banner unit of the mediation SDK: keeps its load and show state and puts it on screen only
// while its allow condition holds. The SDK loads and refreshes the banner by itself once created.
class Banner {
public:
    using AdCallback = std::function<void(const std::string&, const Externals::MediationAdInfoPtr&)>;

    Banner() = default;
    ~Banner();
    Banner(const Banner&) = delete;
    Banner& operator=(const Banner&) = delete;

    AdStatus Status = AdStatus::NOT_INITIALIZED;
    std::string Identifier;
    std::function<void(const std::string&, Externals::MediationBannerConfiguration)> actionCreateBanner =
        [this](const std::string& unit, Externals::MediationBannerConfiguration configuration) {
            CreateBanner(unit, configuration);
        };
    std::function<void(bool)> actionOverlay = [](bool) {};
    std::function<bool()> IsAllowed = [] { return true; };
    AdCallback OnAdClicked;
    // Declared for the manager's wiring; the banner never raises them.
    AdCallback OnAdHidden;
    AdCallback OnAdDisplayed;
    std::function<void()> OnAdDisplayFailed;
    std::function<void()> OnAdLoadFailed;
    std::function<void()> OnAdLoaded;
    std::function<void(bool)> OnBannerShow;
    bool isSubscribed = false;

    Banner& WithCustomCreateAction(
        std::function<void(const std::string&, Externals::MediationBannerConfiguration)> action);
    Banner& WithBannerOverlay(std::function<void(bool)> action);
    Banner& WitCustomCondition(std::function<bool()> condition);

    // A blank id creates nothing: the banner then stays NOT_INITIALIZED for good.
    void Init(const std::string& identifier, bool isShowOnInit, AdNetworksManager* manager);
    void Show(const std::string& placement);
    void Hide();
    void OnPause(bool isPause);
    void Dispose();
    void CreateBanner(const std::string& identifier, Externals::MediationBannerConfiguration configuration);
    // Unit ids compare without regard to letter case.
    static bool IsSameUnit(const std::string& a, const std::string& b);

    void OnBannerAdLoadedEvent(const std::string& adUnitId, const Externals::MediationAdInfoPtr& adInfo);
    void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const Externals::MediationErrorInfo& error);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const Externals::MediationAdInfoPtr& adInfo);
    void OnBannerAdExpandedEvent(const std::string& adUnitId, const Externals::MediationAdInfoPtr& adInfo);
    void OnBannerAdCollapsedEvent(const std::string& adUnitId, const Externals::MediationAdInfoPtr& adInfo);

    bool ShowOnLoad() const { return _showOnLoad; }

private:
    void SubscribeEvents();
    void UnsubscribeEvents();

    bool _showOnLoad = false;
    AdNetworksManager* _manager = nullptr;
    int _tokens[5] = {};
};

} // namespace TessorinSDK::Ads
