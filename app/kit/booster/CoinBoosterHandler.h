#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/booster/IMetaHandler.h"

namespace TessorinSDK {
class APIService;
}

namespace FelsorSDK::TessoMeta {

// A running boost. Every time argument is the unscaled real-time clock.
class CoinBoosterData {
public:
    static constexpr float ExpiringPeriod = 10.0f;

    CoinBoosterData(float startTime, float duration, float value)
        : _startTime(startTime), _duration(duration), _value(value) {}

    float Elapsed(float t) const { return t - _compensationOffset - _startTime; }
    bool IsExpired(float t) const { return _duration <= Elapsed(t); }
    bool IsExpiring(float t) const { return Elapsed(t) >= _duration - ExpiringPeriod && !IsExpired(t); }
    float TimeToExpire(float t) const;
    void Compensate(float timeInAds) { _compensationOffset += timeInAds; }

    float Duration() const { return _duration; }
    float MultiplierValue() const { return _value; }

private:
    float _startTime;
    float _duration;
    float _value;
    float _compensationOffset = 0.0f;
};

// The kit's own coin booster: its configuration from the game API, the boost's clock (held while
// full-screen ads show) and the start and end reports. Main thread only.
class CoinBoosterHandler : public IMetaHandler {
public:
    static constexpr const char* COIN_BOOSTER_SESSION_ID_KEY = "CoinBooster_SessionId";
    static constexpr const char* kEndPoint = "android/coins-booster-configuration";
    static constexpr float BoostMultiplier = 1.5f;

    // What the handler reaches outside itself; each left empty uses the SDK root's services
    // (the clock: unscaled real time since start-up).
    struct Links {
        std::function<float()> clock;
        // Answers with the reply's parameters text, or with none on a failed request.
        std::function<void(const std::string& endPoint, std::function<void(std::optional<std::string>)>)>
            fetch;
        std::function<void(const std::string& sessionId, float duration)> reportStart;
        std::function<void(const std::string& sessionId)> reportEnd;
        std::function<std::string()> newSessionId;
    };

    CoinBoosterHandler();
    explicit CoinBoosterHandler(Links links);
    ~CoinBoosterHandler() override;
    CoinBoosterHandler(const CoinBoosterHandler&) = delete;
    CoinBoosterHandler& operator=(const CoinBoosterHandler&) = delete;

    void Setup();
    void GetConfig() override;
    void AddBoosterData();
    void ResetBoosterData();
    void Dispose();
    // Detaches the four ad hooks; the host calls it when it is destroyed.
    void UnsubscribeFromMaxAdsEvents();

    void OnAdsDisplayed();
    void OnAdHidden();

    std::string EndPoint() const override { return kEndPoint; }
    bool IsOn() const override { return _isReady && BoosterDuration > 0 && BoosterPopUpTime > 0; }
    bool IsReady() const override { return _isReady; }
    float ReadyTime() const override { return _readyTime; }
    const std::string& Parameters() const override { return _parameters; }
    const std::optional<CoinBoosterData>& CoinBoosterDataValue() const { return _coinBoosterData; }
    const std::string& SessionId() const { return _sessionId; }
    float Now() const;

    int32_t BoosterPopUpTime = 0;
    int32_t BoosterDuration = 0;
    bool IsPausedForAds = false;

    // "a,b" with optional blanks: the two numbers; an empty text gives -1 for both.
    struct ParsedParameters {
        int32_t popUpTime;
        int32_t duration;
    };
    static std::optional<ParsedParameters> ParseParameters(const std::string& text);

private:
    void OnConfig(const std::string* parameters);
    void SubscribeAdEvents();
    void UnsubscribeAdEvents();

    Links _links;
    std::string _parameters;
    bool _isReady = false;
    float _readyTime = 0.0f;
    TessorinSDK::APIService* apiService = nullptr;
    std::optional<CoinBoosterData> _coinBoosterData;
    std::string _sessionId;
    float _adStartedTime = 0.0f;
    // A boost granted inside a rewarded video's close sees that video's hidden without its displayed.
    bool _adShowing = false;
    int _adTokens[4] = {0, 0, 0, 0};
    // Answers that arrive after the handler is gone are dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace FelsorSDK::TessoMeta
