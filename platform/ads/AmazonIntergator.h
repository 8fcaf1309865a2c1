#pragma once

#include <memory>

#include "ads/AdSettings.h"

namespace TessorinSDK::Ads {

// Can switch the header-bidding SDK to test mode; nothing in the game creates it.
class AmazonIntergator {
public:
    static constexpr bool IS_TEST_MODE = false;

    explicit AmazonIntergator(std::shared_ptr<const AdSettings> settings) : settings(std::move(settings)) {}
    void Initialise();
    void TestModeEnable();
    void Dispose() {}

    std::shared_ptr<const AdSettings> settings;
};

} // namespace TessorinSDK::Ads
