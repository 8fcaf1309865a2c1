#pragma once

#include <string>

namespace TessorinSDK {

// What the mediation provider keeps per impression: clicks and the free storage, in whole
// megabytes (-1 when it could not be read), at load, at the revenue or click, and after.
struct AdImpressionStats {
    int ClickCount = 0;
    std::string ImpressionId;
    int FreeSpaceLoadedMB = 0;
    int FreeSpaceHiddenMB = 0;
    int FreeSpacePostImpressionMB = 0;

    AdImpressionStats() = default;
    AdImpressionStats(int clickCount, std::string impressionId, int freeSpaceLoadedMB)
        : ClickCount(clickCount), ImpressionId(std::move(impressionId)),
          FreeSpaceLoadedMB(freeSpaceLoadedMB) {}
    bool operator==(const AdImpressionStats&) const = default;
};

} // namespace TessorinSDK
