#pragma once

#include <string>

namespace TessorinSDK::Ads {

// Hands the player's spend of the last 7 days (the platform's `lft` text) to the video
// network's first-party data.
class VungleFpdIntegration {
public:
    bool IsReady = false;

    void SetData(const std::string& lftStr);
    static void Log(const std::string& msg);
};

} // namespace TessorinSDK::Ads
