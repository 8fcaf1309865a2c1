#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Externals/AdSdkCallbacks.h"

namespace Externals {

// The second ad network's SDK: initialises once, loads interstitial, rewarded and app-open ads
// with a completion callback, and reports each loaded ad's life (paid, impression, click,
// full-screen content opened, closed or failed) on the ad object. Answers come as AdSdkCallbacks
// says; what a load gives comes from the script. A shown app-open ad is a full-screen card with a
// countdown and a close button; headless it closes by itself once its countdown ends.

struct NetworkAdError {
    int code = 0;
    std::string message;
    const std::string& GetMessage() const { return message; }
};

enum class NetworkAdPrecision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
// "Unknown", "Estimated", "PublisherProvided" or "Precise".
std::string PrecisionName(NetworkAdPrecision precision);

// A paid event's value: an integer in micros of the currency.
struct NetworkAdValue {
    int64_t Value = 0;
    std::string CurrencyCode = "USD";
    NetworkAdPrecision Precision = NetworkAdPrecision::Unknown;
};

// What the network answered a load with: its response id and the adapter that served the ad
// (empty when the response names none).
struct NetworkResponseInfo {
    std::string ResponseId;
    std::string AdSourceName;
};

struct NetworkAdRequest {};

class NetworkFullScreenAd : public std::enable_shared_from_this<NetworkFullScreenAd> {
public:
    enum class Format { Interstitial, Rewarded, AppOpen };

    NetworkFullScreenAd(Format format, std::string unit, NetworkResponseInfo response = {})
        : _format(format), _unit(std::move(unit)), _response(std::move(response)) {}

    AdSdkEvent<const NetworkAdValue&> OnAdPaid;
    AdSdkEvent<> OnAdImpressionRecorded;
    AdSdkEvent<> OnAdClicked;
    AdSdkEvent<> OnAdFullScreenContentOpened;
    AdSdkEvent<> OnAdFullScreenContentClosed;
    AdSdkEvent<const NetworkAdError&> OnAdFullScreenContentFailed;

    Format GetFormat() const { return _format; }
    const std::string& AdUnitId() const { return _unit; }
    const NetworkResponseInfo& GetResponseInfo() const { return _response; }
    bool CanShowAd() const { return !_destroyed && !_shown; }
    bool IsDestroyed() const { return _destroyed; }
    void Destroy();
    // An app-open ad: opens its card and reports as the script's show answer says.
    void Show();
    bool WasShown() const { return _shown; }

    // --- the script: the ad's events, delivered as the SDK delivers ---
    void Pay(NetworkAdValue value);
    void RecordImpression();
    void Click();
    void Open();
    void Close();
    void FailToOpen(NetworkAdError error);

private:
    template <class F> void Emit(F raise);

    Format _format;
    std::string _unit;
    NetworkResponseInfo _response;
    bool _destroyed = false;
    bool _shown = false;
};

using NetworkAdPtr = std::shared_ptr<NetworkFullScreenAd>;
using NetworkLoadCallback = std::function<void(NetworkAdPtr, std::optional<NetworkAdError>)>;

class NetworkAdsSdk {
public:
    struct InitializationStatus {
        bool ready = true;
    };

    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static bool IsInitialized();
    static void LoadInterstitial(const std::string& unit, const NetworkAdRequest& request,
                                 NetworkLoadCallback callback);
    static void LoadRewarded(const std::string& unit, const NetworkAdRequest& request,
                             NetworkLoadCallback callback);
    static void LoadAppOpen(const std::string& unit, const NetworkAdRequest& request,
                            NetworkLoadCallback callback);

    // --- the script ---
    struct LoadAnswer {
        bool fills = true;
        // A failure without an error object (the callback gets neither ad nor error).
        bool withoutError = false;
        NetworkAdError error{3, "No fill."};
        // The callback never comes.
        bool never = false;
        // Frames before the answer (on top of the one every answer waits).
        int delayFrames = 0;
        // Empty: a new one per load.
        std::string responseId{};
        std::string adSourceName = "LocalNetwork";
    };
    // What a shown app-open ad does.
    struct ShowAnswer {
        bool fails = false;
        NetworkAdError error{1, "The ad could not be shown."};
        // The paid event at the show; none pays nothing.
        std::optional<NetworkAdValue> paid = NetworkAdValue{1200, "USD", NetworkAdPrecision::Precise};
        float countdownSeconds = 3.0f;
        // The card closes when its countdown ends; by default only headless.
        std::optional<bool> closesAfterCountdown;
        bool neverCloses = false;
    };
    struct Script {
        bool initNeverAnswers = false;
        std::deque<LoadAnswer> interstitialLoads; // one per load, then fill
        std::deque<LoadAnswer> rewardedLoads;
        std::deque<LoadAnswer> appOpenLoads;
        ShowAnswer appOpenShow;
    };
    static void SetScript(Script script);
    static Script& CurrentScript();

    static int InitializeCount();
    // Every ad handed out, oldest first.
    static std::vector<NetworkAdPtr> LoadedAds();
    // Loads asked for, as "interstitial:<unit>", "rewarded:<unit>" or "app_open:<unit>".
    static std::vector<std::string> Loads();
    // The app-open ad on screen, or none; the player closes it with the card's button.
    static NetworkAdPtr ShownAppOpenAd();
    static void CloseShownAppOpenAd();
    static void Reset();
};

} // namespace Externals
