/*
 * Checks the replaceable current clock, the manual clock that tests can steer, and the system
 * clock's view of the process time zone. The current clock is shared by the whole process, so the
 * test that replaces it also restores it. Time zone tests change the TZ variable through a scoped
 * helper, which puts the old value back before the next zone is tried.
 */
#include "Engine/Clock.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Engine::Clock;
using Engine::ManualClock;
using Engine::SystemClock;

namespace {

// Sets TZ for one test and puts the previous value back.
class ScopedTz {
public:
    explicit ScopedTz(const char* value) {
        // Copied into a string, because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", value, 1);
        // Makes the C library read the changed TZ.
        tzset();
    }
    ~ScopedTz() {
        if (_old)
            setenv("TZ", _old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty means that TZ was not set at all, which the destructor restores by unsetting it rather
    // than by setting an empty value.
    std::optional<std::string> _old;
};

TEST(ClockTest, CurrentIsTheSystemClockUntilReplacedAndNullRestoresIt) {
    EXPECT_NE(dynamic_cast<SystemClock*>(&Clock::Current()), nullptr);

    auto manual = std::make_shared<ManualClock>();
    Clock::SetCurrent(manual);
    EXPECT_EQ(&Clock::Current(), manual.get());
    manual->Advance(90s);
    // A new ManualClock starts at a fixed time, so it can serve as the reference for the 90 s
    // advance.
    EXPECT_EQ(Clock::Current().UtcNow(), ManualClock().UtcNow() + 90s);

    Clock::SetCurrent(nullptr);
    EXPECT_NE(dynamic_cast<SystemClock*>(&Clock::Current()), nullptr);
}

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
    ManualClock clock;
    EXPECT_EQ(clock.UtcNow().time_since_epoch(), 1767225600s); // 2026-01-01T00:00:00Z
    EXPECT_EQ(clock.UtcOffset(), 0min);
    EXPECT_EQ(clock.TimeZoneId(), "UTC");

    clock.Advance(36h);
    clock.SetUtcOffset(-330min);
    clock.SetTimeZoneId("Test/Zone");
    EXPECT_EQ(clock.UtcNow().time_since_epoch(), 1767225600s + 36h);
    // Local time is UTC plus the offset, here five and a half hours behind.
    EXPECT_EQ(clock.Now(), clock.UtcNow() - 330min);
    EXPECT_EQ(clock.TimeZoneId(), "Test/Zone");

    const Clock::TimePoint when{1000s};
    clock.Set(when);
    EXPECT_EQ(clock.UtcNow(), when);

    ManualClock custom(when, 120min, "Custom");
    EXPECT_EQ(custom.Now(), when + 120min);
    EXPECT_EQ(custom.TimeZoneId(), "Custom");
}

TEST(ClockTest, SystemClockFollowsTheProcessTimeZone) {
    struct Case {
        const char* tz;
        std::chrono::minutes offset;
        std::string id;
    };
    // POSIX zone strings without daylight rules, so the offset is the same all year.
    const std::vector<Case> cases = {
        {"UTC0", 0min, "UTC0"},
        {"EST5", -300min, "EST5"},
        {"<+0530>-5:30", 330min, "<+0530>-5:30"},
        {"<-0930>9:30", -570min, "<-0930>9:30"},
    };
    SystemClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        ScopedTz tz(c.tz);
        EXPECT_EQ(clock.UtcOffset(), c.offset);
        EXPECT_EQ(clock.TimeZoneId(), c.id);
        // Local time must be UTC shifted by the offset, not a second reading of the same instant.
        auto diff = clock.Now() - clock.UtcNow();
        // The two readings happen at slightly different instants, hence a tolerance instead of
        // equality.
        EXPECT_LT(std::chrono::abs(diff - c.offset), 1min);
    }
    // The id comes without the leading colon. The offset is not checked, since Paris changes it
    // with daylight saving.
    ScopedTz named(":Europe/Paris");
    EXPECT_EQ(clock.TimeZoneId(), "Europe/Paris");
}

TEST(ClockTest, SystemClockReadsTheWallClock) {
    SystemClock clock;
    auto before = std::chrono::system_clock::now();
    auto now = clock.UtcNow();
    auto after = std::chrono::system_clock::now();
    // Readings taken on either side bracket the clock's value without assuming how long the call
    // takes.
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

} // namespace
