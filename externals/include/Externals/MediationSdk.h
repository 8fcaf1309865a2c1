#pragma once

#include <any>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Math.h"
#include "Externals/AdSdkCallbacks.h"

namespace Externals {

class MediationAdCard;

// The ad-mediation SDK: one process-wide instance that initialises with ad units, loads and
// shows interstitial and rewarded ads, keeps one banner per unit and reports every step as
// an event carrying the ad's info. No network runs here: loads fill or fail as the script
// says, on a later frame (or from a worker thread, see AdSdkCallbacks). A shown interstitial
// or rewarded ad is a full-screen card with a countdown and a close button; headless it
// closes by itself once its countdown ends.

struct MediationAdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat; // "INTER", "REWARDED", "BANNER", "MREC"
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    std::string CreativeIdentifier;
    double Revenue = 0.0;
    std::string RevenuePrecision;
};
using MediationAdInfoPtr = std::shared_ptr<const MediationAdInfo>;

struct MediationErrorInfo {
    int Code = 0;
    std::string Message;
};

struct MediationReward {
    std::string Label;
    int Amount = 0;
};

enum class MediationBannerPosition { TopCenter, BottomCenter, Centered };

struct MediationBannerConfiguration {
    MediationBannerPosition position = MediationBannerPosition::BottomCenter;
};

using MediationAdEvent = AdSdkEvent<const std::string&, const MediationAdInfoPtr&>;
using MediationErrorEvent = AdSdkEvent<const std::string&, const MediationErrorInfo&>;
using MediationDisplayErrorEvent =
    AdSdkEvent<const std::string&, const MediationErrorInfo&, const MediationAdInfoPtr&>;
using MediationRewardEvent =
    AdSdkEvent<const std::string&, const MediationReward&, const MediationAdInfoPtr&>;

struct MediationFullScreenEvents {
    MediationAdEvent OnAdLoadedEvent;
    MediationErrorEvent OnAdLoadFailedEvent;
    MediationDisplayErrorEvent OnAdDisplayFailedEvent;
    MediationAdEvent OnAdDisplayedEvent;
    MediationAdEvent OnAdClickedEvent;
    MediationAdEvent OnAdHiddenEvent;
    MediationAdEvent OnAdRevenuePaidEvent;
    MediationRewardEvent OnAdReceivedRewardEvent; // rewarded ads only
};

struct MediationViewEvents {
    MediationAdEvent OnAdLoadedEvent;
    MediationErrorEvent OnAdLoadFailedEvent;
    MediationAdEvent OnAdClickedEvent;
    MediationAdEvent OnAdRevenuePaidEvent;
    MediationAdEvent OnAdExpandedEvent;
    MediationAdEvent OnAdCollapsedEvent;
};

class MediationSdk {
public:
    // --- what the program calls ---
    static MediationFullScreenEvents& Interstitial();
    static MediationFullScreenEvents& Rewarded();
    static MediationViewEvents& Banner();
    static MediationViewEvents& MRec();
    static AdSdkEvent<>& OnSdkInitializedEvent();

    // Without units the SDK takes every unit it is later asked for.
    static void InitializeSdk(std::vector<std::string> adUnitIds = {});
    static bool IsInitialized();
    static void SetUserId(const std::string& userId);
    static void SetDoNotSell(bool doNotSell);
    static void SetHasUserConsent(bool hasConsent);
    static void SetVerboseLogging(bool enabled);
    // Opens the SDK's debugging view (a card) unless it is open.
    static void ShowMediationDebugger();
    static MediationAdCard* DebuggerCard();
    static void SetExtraParameter(const std::string& key, const std::string& value);

    static void SetInterstitialExtraParameter(const std::string& unit, const std::string& key,
                                              const std::string& value);
    static void SetInterstitialLocalExtraParameter(const std::string& unit, const std::string& key,
                                                   std::any value);
    static void LoadInterstitial(const std::string& unit);
    static bool IsInterstitialReady(const std::string& unit);
    static void ShowInterstitial(const std::string& unit, const std::string& placement = "",
                                 const std::string& customData = "");

    static void SetRewardedAdLocalExtraParameter(const std::string& unit, const std::string& key,
                                                 std::any value);
    static void LoadRewardedAd(const std::string& unit);
    static bool IsRewardedAdReady(const std::string& unit);
    static void ShowRewardedAd(const std::string& unit, const std::string& placement = "",
                               const std::string& customData = "");

    static void SetBannerLocalExtraParameter(const std::string& unit, const std::string& key, std::any value);
    static void CreateBanner(const std::string& unit, MediationBannerConfiguration configuration);
    static void SetBannerBackgroundColor(const std::string& unit, Engine::Color color);
    static void SetBannerWidth(const std::string& unit, float width);
    static void SetBannerPlacement(const std::string& unit, const std::string& placement);
    static void ShowBanner(const std::string& unit);
    static void HideBanner(const std::string& unit);
    static void DestroyBanner(const std::string& unit);
    // In density-independent points.
    static float GetAdaptiveBannerHeight(float width);

    // --- the script ---
    struct LoadAnswer {
        enum class Kind { Fill, Fail, Never };
        Kind kind = Kind::Fill;
        MediationErrorInfo error{204, "No fill"};
        std::string networkName = "LocalNetwork";
        std::string creativeIdentifier{}; // empty: a new one per load
        double revenue = 0.001;
    };
    // What a shown full-screen ad does.
    struct ShowAnswer {
        bool displayFails = false;
        MediationErrorInfo displayError{-23, "Failed to display ad"};
        // The countdown of the card, in real seconds.
        float countdownSeconds = 5.0f;
        // Rewarded: the reward comes when the countdown ends (before the close); false: never.
        bool rewardOnCountdown = true;
        // The ad closes when its countdown ends; by default only headless (in a window the
        // player closes it).
        std::optional<bool> closesAfterCountdown;
        // The ad never closes (the hidden event never comes).
        bool neverCloses = false;
    };
    struct Script {
        bool initNeverAnswers = false;
        // Per unit, answers used one per load before the default.
        std::map<std::string, std::deque<LoadAnswer>> loads;
        LoadAnswer defaultLoad;
        ShowAnswer show;
    };
    static void SetScript(Script script);
    static Script& CurrentScript();

    struct Shown {
        std::string unit;
        std::string format;
        std::string placement;
        std::string customData;
        float secondsLeft = 0.0f;
        bool rewarded = false; // the reward event has come
    };
    // The full-screen ad on screen.
    static std::optional<Shown> ShownAd();
    // The player presses the card's close button, or taps the ad.
    static void CloseShownAd();
    static void ClickShownAd();
    // A rewarded ad on screen grants its reward now (before or without its close).
    static void GrantReward();
    // The card's countdown has run: the reward, when the script gives one then.
    static void GrantRewardOnCountdown();
    // A paid impression of the banner of `unit` (banner revenue, counted by the ad layer).
    static void PayBanner(const std::string& unit, double revenue = 0.0005);
    static void ClickBanner(const std::string& unit);

    // What the program asked for, in order.
    struct Recorded {
        std::vector<std::string> calls; // "LoadInterstitial(unit)", "ShowInterstitial(unit,placement)" ...
        std::optional<std::vector<std::string>> initializedWith;
        std::map<std::string, std::string> extraParameters;
        // unit -> key -> value
        std::map<std::string, std::map<std::string, std::string>> interstitialExtraParameters;
        std::map<std::string, std::map<std::string, std::any>> interstitialLocalExtras;
        std::map<std::string, std::map<std::string, std::any>> rewardedLocalExtras;
        std::map<std::string, std::map<std::string, std::any>> bannerLocalExtras;
        std::optional<std::string> userId;
        std::optional<bool> doNotSell;
        std::optional<bool> hasUserConsent;
        std::optional<bool> verboseLogging;
        struct BannerView {
            MediationBannerConfiguration configuration;
            std::optional<Engine::Color> background;
            float width = 0.0f;
            std::string placement;
            bool showing = false;
            bool destroyed = false;
        };
        std::map<std::string, BannerView> banners;
    };
    static const Recorded& Calls();
    // How many calls of `name` (the text before the parenthesis) were made.
    static int CallCount(const std::string& name);
    static void Reset();
};

} // namespace Externals
