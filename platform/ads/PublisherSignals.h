#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Routine.h"
#include "Externals/PublisherSignalsSdk.h"
#include "core/root/TNMetaComponent.h"

namespace TessorinSDK {

class UserService;
class InmobiHandler;

// Configuration of the engagement figures handed to the bidding SDK.
class Inmobi : public TNMetaComponentScriptableObject {
public:
    Inmobi() { componentName = "Inmobi"; }

    bool enabled = true;
    // Carried in the configuration; the handler does not read it.
    std::string accountId;
    // Seconds the start waits for the bidding SDK before the component reports itself ready;
    // the handler keeps polling and starts its signals when the SDK comes.
    float sdkWaitLimitInSec = 10.0f;

    InmobiHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;
};

enum class PublisherSignalType : uint8_t { None = 0, Banner = 1, Interstitial = 2, Rewarded = 3 };

class IPublisherSignal {
public:
    virtual ~IPublisherSignal() = default;
    virtual PublisherSignalType SignalType() const = 0;
    virtual void SetSignalType(PublisherSignalType type) = 0;
    virtual int ImpressionDepth() const = 0;
    virtual void SetImpressionDepth(int value) = 0;
    virtual int SessionDepth() const = 0;
    virtual void SetSessionDepth(int value) = 0;
    virtual double CTR() const = 0;
    virtual void SetCTR(double value) = 0;
    virtual double AverageClearingPrice() const = 0;
    virtual void SetAverageClearingPrice(double value) = 0;
    virtual int Clicks() const = 0;
    virtual void SetClicks(int value) = 0;
    virtual const std::deque<double>& BidValues() const = 0;
    virtual void Init() = 0;
    virtual void Put() = 0;
};

// A type's figures, stored under "counter__{figure}_signal{type}" and pushed after each paid impression.
class BasePublisherSignal : public IPublisherSignal {
public:
    ~BasePublisherSignal() override = default;

    PublisherSignalType SignalType() const override { return _signalType; }
    void SetSignalType(PublisherSignalType type) override { _signalType = type; }
    int ImpressionDepth() const override { return _impressionDepth; }
    void SetImpressionDepth(int value) override;
    int SessionDepth() const override { return _sessionDepth; }
    void SetSessionDepth(int value) override { _sessionDepth = value; }
    double CTR() const override;
    void SetCTR(double value) override;
    double AverageClearingPrice() const override;
    void SetAverageClearingPrice(double value) override;
    int Clicks() const override { return _clicks; }
    void SetClicks(int value) override;
    const std::deque<double>& BidValues() const override { return _bidValues; }
    void AddBidValue(double value) { _bidValues.push_back(value); }
    void Init() override;
    void Put() override;
    virtual void Dispose() {}

    bool hasConsent = false;

    // "counter__ImpressionDepth_signalBanner" and the like.
    static std::string Key(const std::string& figure, PublisherSignalType type);

protected:
    // The paid-impression step: impression depth + 1, the revenue into the queue, the push.
    void OnPaidImpression(double revenue);

    PublisherSignalType _signalType = PublisherSignalType::None;
    int _impressionDepth = 0;
    int _sessionDepth = 0;
    int _clicks = 0;
    double _ctr = 0.0;
    std::deque<double> _bidValues;
    std::vector<int> _tokens;
};

class BannerPublisherSignal : public BasePublisherSignal {
public:
    void Init() override;
    void Dispose() override;
};

class InterstitialPublisherSignal : public BasePublisherSignal {
public:
    void Init() override;
    void Dispose() override;
};

class RewardedPublisherSignal : public BasePublisherSignal {
public:
    void Init() override;
    void Dispose() override;
};

// A ring of the last `Capacity` values.
class FixedSizeQueue {
public:
    explicit FixedSizeQueue(int capacity = 5);
    const int Capacity;
    void Add(double value);
    double Average() const;
    std::string ToString() const;

private:
    std::vector<double> _buffer;
    int _index = 0;
    int _count = 0;
};

namespace PublisherSignalUtils {
// "ban", "int", "rew", or "" for any other type.
std::string GetSuffix(PublisherSignalType type);
void Log(const std::string& message);
void LogDictionary(const Externals::PublisherSignalMap& signals);
} // namespace PublisherSignalUtils

class InmobiHandler : public TNMetaComponentT<Inmobi> {
public:
    static constexpr int INMOBI_CONSENT_VENDOR_ID = 333;

    // Set in the handler's template.
    std::shared_ptr<UserService> _userService;

    bool HasConsent = false;
    std::shared_ptr<BannerPublisherSignal> bannerSignal;
    std::shared_ptr<InterstitialPublisherSignal> interSignal;
    std::shared_ptr<RewardedPublisherSignal> rewardedSignal;
    std::vector<BasePublisherSignal*> signals;

    void Initialize() override;

protected:
    void OnDestroy() override;

private:
    Engine::Routine StartupRoutine();
    void StartSignals();
    void Load();
    void OnConsentChanged();

    bool _reported = false;
    bool _subscribedToConsent = false;
};

} // namespace TessorinSDK
