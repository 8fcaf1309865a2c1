#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace Engine {

// The wall clock, injected so tests can move it (refills, timers, cool-downs).
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint UtcNow() const = 0;
    // Offset of local time from UTC.
    virtual std::chrono::minutes UtcOffset() const = 0;
    virtual std::string TimeZoneId() const = 0;
    // Local wall time expressed on the same time-point type (UTC + offset).
    TimePoint Now() const { return UtcNow() + UtcOffset(); }

    static Clock& Current();
    // Replaces the process clock; nullptr restores the system clock.
    static void SetCurrent(std::shared_ptr<Clock> clock);
};

class SystemClock final : public Clock {
public:
    TimePoint UtcNow() const override;
    std::chrono::minutes UtcOffset() const override;
    std::string TimeZoneId() const override;
};

// A clock that moves only when told.
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start = TimePoint{std::chrono::seconds{1767225600}},
                         std::chrono::minutes offset = std::chrono::minutes{0}, std::string zone = "UTC");
    TimePoint UtcNow() const override { return _now; }
    std::chrono::minutes UtcOffset() const override { return _offset; }
    std::string TimeZoneId() const override { return _zone; }

    void Set(TimePoint utc) { _now = utc; }
    void Advance(std::chrono::system_clock::duration by) { _now += by; }
    void SetUtcOffset(std::chrono::minutes offset) { _offset = offset; }
    void SetTimeZoneId(std::string zone) { _zone = std::move(zone); }

private:
    TimePoint _now;
    std::chrono::minutes _offset;
    std::string _zone;
};

} // namespace Engine
