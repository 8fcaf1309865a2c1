#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Clock.h"

namespace TessorinSDK::Ads {

// The ads' small helpers: the stored ads switch, the time the app last went to the background,
// and answers that belong to another mobile platform.
class AdsUtils {
public:
    static constexpr const char* adsEnabledPlayerPrefString = "ALLINONE_ADS_ENABLED";
    static constexpr const char* DATETIME_FORMAT = "yyyyMMddHHmmss";
    static constexpr const char* KEY_SESSION_END_TIME = "adnetwSessionEndTime";

    AdsUtils() = delete;

    // The stored switch, read once per process; absent means enabled. A stored value other than
    // 1 is rewritten as 0, so only an explicit 1 enables.
    static bool AdsEnabled();
    // Stores 1 or 0; the next read still goes to the store once.
    static void SetAdsEnabled(bool enabled);

    // Stores now (UTC) as the session end and saves the store.
    static void OnSessionEnd();
    // Seconds from the stored session end to now, rounded half to even; 0 when nothing readable
    // is stored, negative when it lies in the future.
    static int32_t SecondsSinceLastSessionEnd();
    // Whole seconds since 2017-01-01 00:00:00 UTC.
    static int64_t CurrentTime();

    // The notice that no ad is ready: deliberately empty.
    static void ShowPopupAdsNotReady() {}
    // Keeps a scene object named "MaxSdkCallbacks" across scene loads.
    static void FindAndProtectMaxSdkCallbacks();

    // Answers of another mobile platform: constant here.
    static bool IsAteAppliable() { return false; }
    static bool IsIphoneXorNewer() { return false; }
    static std::vector<std::string> GetNewIphoneDevicesList() { return {}; }
    static void AudienceApplyLDU() {}

    // "yyyyMMddHHmmss" of a UTC time, and its exact reading (nothing for another text).
    static std::string FormatSessionTime(Engine::Clock::TimePoint utc);
    static std::optional<Engine::Clock::TimePoint> ParseSessionTime(const std::string& text);

private:
    struct Cache {
        bool _isAdsEnabled = true;
        bool _isAdsEnabledSet = false;
    };
    static Cache& State();
};

} // namespace TessorinSDK::Ads

namespace TessorinSDK {
using Ads::AdsUtils;
} // namespace TessorinSDK
