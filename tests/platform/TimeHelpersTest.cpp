#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Clock.h"
#include "Engine/Time.h"
#include "api/time/TimeHelpers.h"

namespace {

using namespace std::chrono_literals;
using TessorinSDK::DurationComparer;
using TessorinSDK::ElapsedTimeTracker;
using TessorinSDK::TimeUtils;

TEST(TimeUtils, DurationTable) {
    struct Case {
        const char* from;
        const char* to;
        std::chrono::system_clock::duration expected;
    };
    const Case cases[] = {
        {"2025-03-01T12:00:00Z", "2025-03-01T12:00:00Z", 0s},
        {"2025-03-01T12:00:00Z", "2025-03-01T13:30:15Z", 1h + 30min + 15s},
        {"2025-03-01T13:00:00Z", "2025-03-01T12:00:00Z", -1h},
        {"2025-03-01T12:00:00.25Z", "2025-03-01T12:00:01.5Z", 1250ms},
        {"2025-03-01T12:00:00.1234567Z", "2025-03-01T12:00:00.1234568Z", 100ns},
        {"2025-03-01T12:00:00+02:00", "2025-03-01T12:00:00Z", 2h},
        {"2025-03-01T12:00:00-0130", "2025-03-01T13:30:00Z", 0s},
        {"2025-03-01T12:00:00", "2025-03-01T12:00:00Z", 0s},   // no zone reads as UTC
        {"2024-02-28T00:00:00Z", "2024-03-01T00:00:00Z", 48h}, // leap day
        {"2025-03-01", "2025-03-02T06:00Z", 30h},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeUtils::GetDuration(c.from, c.to), c.expected) << c.from << " -> " << c.to;
    }
}

TEST(TimeUtils, UnreadableTextsAreErrorsOrNoValue) {
    const char* bad[] = {"",
                         "yesterday",
                         "2025-13-01T00:00:00Z",
                         "2025-02-29T00:00:00Z",
                         "2025-03-01T24:00:00Z",
                         "2025-03-01T12:00:00Zjunk",
                         "2025-3-1"};
    for (const char* text : bad) {
        EXPECT_THROW(TimeUtils::GetDuration(text, "2025-03-01T00:00:00Z"), std::invalid_argument) << text;
        EXPECT_EQ(TimeUtils::GetDurationSafe(text, "2025-03-01T00:00:00Z"), std::nullopt) << text;
    }
}

TEST(TimeUtils, SafeDurationTable) {
    using Opt = std::optional<std::string>;
    struct Case {
        Opt from;
        Opt to;
        std::optional<std::chrono::system_clock::duration> expected;
    };
    const Case cases[] = {
        {"2025-03-01T12:00:00Z", "2025-03-01T12:00:00Z", std::chrono::system_clock::duration::zero()},
        {"2025-03-01T12:00:00Z", "2025-03-01T12:00:05Z", 5s},
        {"2025-03-01T12:00:05Z", "2025-03-01T12:00:00Z", std::nullopt}, // from later than to
        {std::nullopt, "2025-03-01T12:00:00Z", std::nullopt},
        {"2025-03-01T12:00:00Z", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeUtils::GetDurationSafe(c.from, c.to), c.expected);

    testing::internal::CaptureStdout();
    TimeUtils::GetDurationSafe("", "2025-03-01T12:00:00Z");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: One or both timestamps are null or empty.\n");
}

TEST(DurationComparer, Table) {
    EXPECT_EQ(DurationComparer::CompareDurations(1s, 2s), -1);
    EXPECT_EQ(DurationComparer::CompareDurations(2s, 2000ms), 0);
    EXPECT_EQ(DurationComparer::CompareDurations(3s, 2s), 1);
    EXPECT_EQ(DurationComparer::CompareDurations(-1s, 0s), -1);
}

TEST(ElapsedTimeTracker, FollowsTheWallClockNotTheGameClock) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::ApplicationOptions options;
    options.clock = clock;
    Engine::Application app(options);
    app.Start();
    ElapsedTimeTracker tracker;
    EXPECT_EQ(tracker.GetElapsedTime(), std::chrono::system_clock::duration::zero());

    Engine::Time::SetTimeScale(0.0f);
    clock->Advance(90s);
    app.RunFrames(10, 0.02f);
    EXPECT_EQ(tracker.GetElapsedTime(), 90s);

    tracker.Start();
    clock->Advance(5s);
    EXPECT_EQ(tracker.GetElapsedTime(), 5s);
}

} // namespace
