/*
 * Renames a file to a free name in the same directory, made from its old name, a reason and a UTC
 * time stamp, and returns the new path or an error text.
 */
#include "Engine/SetAside.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include "Engine/Clock.h"

namespace Engine {

std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file, std::string_view why,
                                                  std::string& error) {
    const std::time_t now = std::chrono::system_clock::to_time_t(Clock::Current().UtcNow());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = file.string() + "." + std::string(why) + "-" + stamp;

    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        // The first try has no number, then come -2, -3 and so on up to -999.
        std::filesystem::path target = n == 1 ? base : base + "-" + std::to_string(n);
        // Taken names are skipped because rename can replace an existing file.
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(file, target, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
        return target;
    }
    error = "no free name beside it";
    return std::nullopt;
}

} // namespace Engine
