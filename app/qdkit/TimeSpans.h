#pragma once

#include "kit/core/TimeSpans.h"

// The utility kit's time spans: the kit's own classes under the utility kit's names.
namespace QDKit {

using TimeSpan = FelsorSDK::Time::TimeSpan;
using DurationComparer = FelsorSDK::Time::DurationComparer;
using ElapsedTimeTracker = FelsorSDK::Time::ElapsedTimer;
using TimeUtils = FelsorSDK::Time::TimeUtils;

} // namespace QDKit
