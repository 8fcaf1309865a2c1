#include "api/ScoreSenderUtils.h"

#include "Engine/Clock.h"

namespace TessorinSDK {

int32_t ScoreSenderUtils::DatetimeToTimestamp(TimePoint) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        Engine::Clock::Current().UtcNow().time_since_epoch());
    return static_cast<int32_t>(seconds.count());
}

} // namespace TessorinSDK
