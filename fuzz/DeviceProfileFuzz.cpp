// The device profile file and every stand-in that reads its section: the remote-configuration
// service's values ("remoteConfig", read as each typed value), the internet checks' endpoints,
// reachability and echo answers ("internet"), the hosted services' status ("hostedServices") and
// the device's other apps ("android").
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Externals/AndroidRuntime.h"
#include "Externals/DeviceProfile.h"
#include "Externals/HostedDependencies.h"
#include "Externals/LocalRemoteConfigClient.h"
#include "Externals/Ping.h"
#include "Externals/Reachability.h"
#include "ScratchDir.h"
#include "core/startup/InternetDetector.h"

namespace fs = std::filesystem;

namespace {
fs::path g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetStderrEnabled(false);
    g_dir = MakeScratchDir("device_profile_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = g_dir / "profile.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // A new application per input: it forgets the profile and what the stand-ins recorded.
    Engine::Application app;
    std::string error;
    if (!Externals::DeviceProfile::Load(file, &error)) {
        if (Externals::DeviceProfile::IsLoaded() || error.empty()) __builtin_trap();
        return 0;
    }

    Externals::LocalRemoteConfigClient client;
    for (const auto& [key, text] : client.ServiceValues()) {
        try {
            (void)Externals::LocalRemoteConfigClient::ParseBool(text);
        } catch (const Externals::RemoteConfigValueError&) {
        }
        try {
            (void)Externals::LocalRemoteConfigClient::ParseInt64(text);
        } catch (const Externals::RemoteConfigValueError&) {
        }
        try {
            if (!std::isfinite(Externals::LocalRemoteConfigClient::ParseDouble(text))) __builtin_trap();
        } catch (const Externals::RemoteConfigValueError&) {
        }
    }

    (void)TessorinSDK::InternetDetector::HttpProbeUrls();
    for (const auto& host : TessorinSDK::InternetDetector::IcmpHosts())
        Externals::Ping ping(host);
    (void)Externals::Reachability::IsReachable();
    (void)Externals::AndroidRuntime::Current().GetLaunchIntentForPackage("com.other.app");
    Externals::HostedDependencies::CheckAndFix([](const std::string&) {});
    app.Step(0.02f);
    return 0;
}
