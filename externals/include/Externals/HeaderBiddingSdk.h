#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Externals {

// The header-bidding SDK: asks bidders for a price before the mediation SDK loads an ad.
// A bid request is made for a slot and a size, then sent; its answer (a bid or an error)
// comes as AdSdkCallbacks says. What each request gets comes from the script.

enum class BidMediationNetwork { Max, Other };

struct BidNetworkInfo {
    BidMediationNetwork network = BidMediationNetwork::Max;
};

struct BidResponse {
    std::string slotId;
    int width = 0;
    int height = 0;
    std::string pricePoint;
};

struct BidError {
    int code = 0;
    std::string message;
};

class BidRequest : public std::enable_shared_from_this<BidRequest> {
public:
    enum class Kind { Banner, Video };

    static std::shared_ptr<BidRequest> Banner(int width, int height, std::string slotId,
                                              BidNetworkInfo network);
    static std::shared_ptr<BidRequest> Video(int width, int height, std::string slotId,
                                             BidNetworkInfo network);

    std::function<void(const BidResponse&)> onSuccess;
    std::function<void(const BidError&)> onFailure;
    // Sends the request; the answer comes later.
    void LoadAd();

    Kind kind = Kind::Video;
    int width = 0;
    int height = 0;
    std::string slotId;
    BidNetworkInfo network;
    int sent = 0;
};

class HeaderBiddingSdk {
public:
    static void Initialize(const std::string& appId);
    static bool IsInitialized();
    static const std::string& AppId();
    static void SetTestMode(bool enabled);
    static bool IsTestMode();
    static void SetLogging(bool enabled);
    static bool IsLogging();

    // --- the script ---
    enum class Answer { Bid, Error, Hold };
    struct Script {
        std::deque<Answer> answers; // one per sent request, then Bid
        BidError error{1, "No bid"};
    };
    static void SetScript(Script script);
    static Script& CurrentScript();
    // Answers the held requests, oldest first, with a bid (true) or an error.
    static void ReleaseHeld(bool withBid = true);
    static size_t HeldCount();
    // Every request sent, oldest first.
    static std::vector<std::shared_ptr<BidRequest>> Sent();
    static int InitializeCount();
    static void Reset();
};

} // namespace Externals
