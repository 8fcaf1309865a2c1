#pragma once

#include <string>

#include "kit/core/TimeSpans.h"

namespace FelsorSDK::Utils {

// Clock texts of spans: hours are not wrapped at a day (90061 s gives "25:01:01").
struct TimeUtils {
    static std::string FormatHHMMSS(int totalSeconds);
    static std::string FormatHHMMSS(Time::TimeSpan span);
    // "mm:ss" under an hour, else as FormatHHMMSS.
    static std::string FormatCompact(int totalSeconds);
};

} // namespace FelsorSDK::Utils
