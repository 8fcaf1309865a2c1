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

// The second ad network's SDK: initialises once, loads interstitial and rewarded ads with a
// completion callback, and reports each loaded ad's life (paid, impression, click, full-screen
// content opened, closed or failed) on the ad object. Answers come as AdSdkCallbacks says;
// what a load gives comes from the script.

struct NetworkAdError {
    int code = 0;
    std::string message;
    const std::string& GetMessage() const { return message; }
};

// A paid event's value: an integer in micros of the currency.
struct NetworkAdValue {
    int64_t Value = 0;
    std::string CurrencyCode = "USD";
};

struct NetworkAdRequest {};

class NetworkFullScreenAd : public std::enable_shared_from_this<NetworkFullScreenAd> {
public:
    enum class Format { Interstitial, Rewarded };

    NetworkFullScreenAd(Format format, std::string unit) : _format(format), _unit(std::move(unit)) {}

    AdSdkEvent<const NetworkAdValue&> OnAdPaid;
    AdSdkEvent<> OnAdImpressionRecorded;
    AdSdkEvent<> OnAdClicked;
    AdSdkEvent<> OnAdFullScreenContentOpened;
    AdSdkEvent<> OnAdFullScreenContentClosed;
    AdSdkEvent<const NetworkAdError&> OnAdFullScreenContentFailed;

    Format GetFormat() const { return _format; }
    const std::string& AdUnitId() const { return _unit; }
    bool CanShowAd() const { return !_destroyed && !_shown; }
    bool IsDestroyed() const { return _destroyed; }
    void Destroy() { _destroyed = true; }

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

    // --- the script ---
    struct LoadAnswer {
        bool fills = true;
        // A failure without an error object (the callback gets neither ad nor error).
        bool withoutError = false;
        NetworkAdError error{3, "No fill."};
    };
    struct Script {
        bool initNeverAnswers = false;
        std::deque<LoadAnswer> interstitialLoads; // one per load, then fill
        std::deque<LoadAnswer> rewardedLoads;
    };
    static void SetScript(Script script);
    static Script& CurrentScript();

    static int InitializeCount();
    // Every ad handed out, oldest first.
    static std::vector<NetworkAdPtr> LoadedAds();
    // Loads asked for, as "interstitial:<unit>" or "rewarded:<unit>".
    static std::vector<std::string> Loads();
    static void Reset();
};

} // namespace Externals
