#include "puzzle/resources/RewardVideo.h"

#include "Engine/Application.h"

namespace Gameplay {

namespace {
const bool g_resetRegistered =
    (Engine::RegisterStaticReset([] { RewardVideo::ShowRewardHook = nullptr; }), true);
} // namespace

void RewardVideo::ShowReward(Infrastructure::RewardType type, Callback callback) {
    if (ShowRewardHook) {
        ShowRewardHook(type, std::move(callback));
        return;
    }
    // No reward service yet: no video is shown.
    if (callback) callback(false);
}

} // namespace Gameplay
