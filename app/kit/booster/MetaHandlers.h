#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Event.h"
#include "kit/booster/IMetaHandler.h"

namespace FelsorSDK::TessoMeta {

// A balance handler of the kit with no endpoint of its own; nothing in this program makes one.
class BalanceHandler : public IMetaHandler {
public:
    Engine::Event<int32_t> OnBalanceUpdated;
    bool Activated = false;

    std::string EndPoint() const override { return ""; }
    bool IsOn() const override;
    bool IsReady() const override { return _isReady; }
    float ReadyTime() const override { return _readyTime; }
    void SetReadyTime(float value) { _readyTime = value; }
    const std::string& Parameters() const override { return _parameters; }
    void GetConfig() override {}
    void UpdateScore();
    // Not implemented: reports so and does nothing.
    void Dispose();

private:
    std::string _parameters;
    bool _isReady = false;
    float _readyTime = 0.0f;
};

// The coin celebration's six numbers from the game API; nothing in this program makes one.
class CelebrationHandler : public IMetaHandler {
public:
    ~CelebrationHandler() override { *_alive = false; }

    static constexpr const char* kEndPoint = "android/celebration-configuration";

    int32_t CoinSizePercentage = 0;
    int32_t CoinUpscalingPercentage = 0;
    int32_t CoinMeanAmountForSmall = 0;
    int32_t CoinMeanAmountForMedium = 0;
    int32_t CoinMeanAmountForBig = 0;
    int32_t SinglePulseDuration = 0;

    std::string EndPoint() const override { return kEndPoint; }
    bool IsOn() const override;
    bool IsReady() const override { return _isReady; }
    float ReadyTime() const override { return _readyTime; }
    const std::string& Parameters() const override { return _parameters; }
    // Needs the SDK's API service initialized; without it the request fails.
    void GetConfig() override;
    void Dispose();

    // Six comma-separated integers in field order (blanks around each allowed, further pieces
    // ignored); an empty text gives -1 for all six; fewer than six integers: none.
    static std::optional<std::array<int32_t, 6>> ParseParameters(const std::string& text);
    // The answer's parameters text; one that does not read counts as a failed request.
    void OnConfigReceived(const std::string& parameters);
    void OnConfigFailed();

private:
    std::string _parameters;
    bool _isReady = false;
    float _readyTime = 0.0f;
    // Answers that arrive after the handler is gone are dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace FelsorSDK::TessoMeta
