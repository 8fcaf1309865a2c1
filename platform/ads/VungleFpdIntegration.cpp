#include "ads/VungleFpdIntegration.h"

#include <charconv>
#include <cmath>

#include "Engine/Debug.h"
#include "Externals/AdNetworkSettings.h"

namespace TessorinSDK::Ads {

namespace {

constexpr const char* kBlank = " \t\r\n\v\f";

// The whole text as a number in the device's (invariant) number format, surrounding blanks allowed.
bool TryParse(const std::string& text, double& value) {
    const auto first = text.find_first_not_of(kBlank);
    if (first == std::string::npos) return false;
    const auto last = text.find_last_not_of(kBlank);
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin == '+') ++begin;
    const auto [rest, error] = std::from_chars(begin, end, value);
    return error == std::errc() && rest == end && std::isfinite(value);
}

} // namespace

void VungleFpdIntegration::SetData(const std::string& lftStr) {
    double spend = 0.0;
    if (TryParse(lftStr, spend)) {
        try {
            Externals::VideoNetworkFpd::SetTotalSpendLast7DaysUsd(spend);
        } catch (...) {
            // The network's own failure; the spend is only a hint.
        }
    }
    IsReady = true;
}

void VungleFpdIntegration::Log(const std::string& msg) {
    Engine::Debug::Log("[VungleFpd]: " + msg);
}

} // namespace TessorinSDK::Ads
