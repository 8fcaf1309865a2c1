#pragma once

namespace TessorinSDK {

// What a rewarded show answers its caller.
enum class RewardedVideoResponce { NO_REWARD = 0, REWARD = 1, NOT_READY = 2, ERROR = 3 };

} // namespace TessorinSDK
