/*
 * Keeps the process-wide current clock behind a mutex, and supplies a system clock that reads the
 * host's time, UTC offset and zone name and a manual clock built from given values.
 */
#include "Engine/Clock.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>

#include <filesystem>

namespace Engine {

namespace {

struct ClockState {
    std::mutex mutex;
    std::shared_ptr<Clock> system = std::make_shared<SystemClock>();
    // Initialised from system, which must therefore stay declared above it.
    std::shared_ptr<Clock> current = system;
};

ClockState& State() {
    static ClockState state;
    return state;
}

std::string Trim(std::string text) {
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool LocalTime(std::tm& out) {
    std::time_t now = std::time(nullptr);
    // localtime_r fills the caller's buffer instead of one shared between threads.
    return localtime_r(&now, &out) != nullptr;
}

} // namespace

Clock& Clock::Current() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The lock covers only the reading of the pointer. The reference does not keep the clock
    // alive, so it should not be held across a SetCurrent.
    return *state.current;
}

void Clock::SetCurrent(std::shared_ptr<Clock> clock) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // A null clock brings back the system clock, which is how the Application destructor removes
    // its own.
    state.current = clock ? std::move(clock) : state.system;
}

Clock::TimePoint SystemClock::UtcNow() const {
    return std::chrono::system_clock::now();
}

std::chrono::minutes SystemClock::UtcOffset() const {
    std::tm local{};
    if (!LocalTime(local)) return std::chrono::minutes{0};
    // tm_gmtoff is in seconds east of UTC: 19800 becomes 330 minutes.
    return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds{local.tm_gmtoff});
}

std::string SystemClock::TimeZoneId() const {
    // Sources are tried in order, and the first usable one wins: TZ, /etc/timezone, the
    // /etc/localtime link, the abbreviation from the C library, then "UTC".
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        // A leading ':' only marks an implementation-defined zone name.
        return tz[0] == ':' && tz[1] ? std::string(tz + 1) : std::string(tz);
    }
    {
        std::ifstream file("/etc/timezone");
        std::string line;
        if (file && std::getline(file, line) && !Trim(line).empty()) return Trim(line);
    }
    {
        // Most systems link /etc/localtime into the zone database instead of writing /etc/timezone.
        std::error_code ec;
        std::string target = std::filesystem::read_symlink("/etc/localtime", ec).string();
        auto pos = target.find("zoneinfo/");
        // 9 is the length of "zoneinfo/", so "/usr/share/zoneinfo/Europe/Paris" gives
        // "Europe/Paris".
        if (!ec && pos != std::string::npos && pos + 9 < target.size()) return target.substr(pos + 9);
    }
    std::tm local{};
    if (LocalTime(local) && local.tm_zone && *local.tm_zone) return local.tm_zone;
    return "UTC";
}

ManualClock::ManualClock(TimePoint start, std::chrono::minutes offset, std::string zone)
    : _now(start), _offset(offset), _zone(std::move(zone)) {}

} // namespace Engine
