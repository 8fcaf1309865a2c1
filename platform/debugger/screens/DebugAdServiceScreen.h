#pragma once

#include <map>
#include <memory>
#include <string>

#include "ads/AdType.h"
#include "debugger/screens/AutoRegisterDebugScreen.h"

namespace TessorinSDK {
class AdNetworksManager;
}

namespace TessorinSDK::Debugger {

class ToggleWidget;

// "Ads Debugger": the ad manager's state, a veto per ad type, the mediation SDK's own debugger
// and test ads.
class DebugAdServiceScreen : public AutoRegisterDebugScreen {
public:
    static constexpr const char* kAdShownResultEmpty = "____";

    DebugAdServiceScreen();

    int SortOrder() const override { return 2; }
    std::string DefaultScreenName() const override { return "Ads Debugger"; }

    // Registers the four vetoes once; later switch changes act through the map they read.
    void ToggleDisableAds();

    const std::string& AdShownResult() const { return _adShownResult; }
    bool IsSubscribedToAdsAllowChecker() const { return _isSubscribedToAdsAllowChecker; }
    bool IsAdDisabled(AdType type) const { return _isAdsDisabled->at(type); }

protected:
    void DrawScreen() override;

private:
    void DrawAdServiceInfo(AdNetworksManager& manager);
    ToggleWidget* CreateDisableAdToggle(const std::string& label, AdType type);
    std::string OnAdShown() const { return _adShownResult; }

    std::string _adShownResult = kAdShownResultEmpty;
    bool _isSubscribedToAdsAllowChecker = false;
    // Shared with the vetoes, which outlive the screen (they are never removed).
    std::shared_ptr<std::map<AdType, bool>> _isAdsDisabled;
};

} // namespace TessorinSDK::Debugger
