#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Externals {

// The video network's first-party-data setting: the player's spend of the last 7 days.
class VideoNetworkFpd {
public:
    // In US dollars. Throws std::runtime_error when a test scripts a failure.
    static void SetTotalSpendLast7DaysUsd(double spend);
    static std::optional<double> TotalSpendLast7DaysUsd();
    static int SetCount();
    static void SetFailing(bool failing);
    static void Reset();
};

// The audience network's data-processing options.
class AudienceNetworkSettings {
public:
    struct Options {
        std::vector<std::string> options;
        std::optional<int> country;
        std::optional<int> state;
    };
    static void SetDataProcessingOptions(std::vector<std::string> options);
    static void SetDataProcessingOptions(std::vector<std::string> options, int country, int state);
    static std::optional<Options> Current();
    static void Reset();
};

} // namespace Externals
