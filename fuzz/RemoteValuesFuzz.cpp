// Remote values as the program keeps and reads them. An input's first byte picks the use (its
// value modulo 4): 0 the stored copy of the activated values as the client reads it when made,
// then every value read as each type; 1 one value text read as each type, by the client and by
// the debugger's overrides; 2 the remote JSON of an SDK service or meta component (the second byte
// picks which) overlaid as the loader does; 3 the debugger's stored overrides (the first line is
// the stored key list, each further line "key<TAB>record") loaded and read as each type.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Serialization.h"
#include "Externals/LocalRemoteConfigClient.h"
#include "ScratchDir.h"
#include "ads/AdService.h"
#include "ads/AudioAds.h"
#include "api/APIService.h"
#include "api/ScoreStatSender.h"
#include "api/UserService.h"
#include "core/rateus/RateUs.h"
#include "core/root/TNMetaComponent.h"
#include "core/startup/CoreService.h"
#include "core/vibration/SFXEvent.h"
#include "core/vibration/VibrationEvent.h"
#include "debugger/RemoteConfigOverrideManager.h"
#include "meta/FraudDetector.h"
#include "meta/MetaService.h"
#include "meta/RewardBonus.h"

namespace fs = std::filesystem;
using Externals::LocalRemoteConfigClient;
using Externals::RemoteConfigValueError;
using TessorinSDK::Debugger::OverrideValue;
using TessorinSDK::Debugger::RemoteConfigOverrideManager;

namespace {

fs::path g_dir;

template <class Read> void Try(Read read) {
    try {
        read();
    } catch (const RemoteConfigValueError&) {
    }
}

// Each reading of a value text; what reads as a number writes back to a text that reads the same.
void ReadTextAsEachType(std::string_view text) {
    Try([&] { (void)LocalRemoteConfigClient::ParseBool(text); });
    Try([&] {
        const int64_t value = LocalRemoteConfigClient::ParseInt64(text);
        if (LocalRemoteConfigClient::ParseInt64(std::to_string(value)) != value) __builtin_trap();
    });
    Try([&] {
        const double value = LocalRemoteConfigClient::ParseDouble(text);
        if (!std::isfinite(value)) __builtin_trap();
        char buffer[64];
        auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        if (LocalRemoteConfigClient::ParseDouble(std::string_view(buffer, written.ptr - buffer)) != value)
            __builtin_trap();
    });
}

void ReadStoredActiveValues(std::string_view text) {
    for (const auto& entry : fs::directory_iterator(g_dir)) {
        std::error_code ignored;
        if (entry.path().filename() != "prefs.sqlite") fs::remove_all(entry.path(), ignored);
    }
    {
        std::ofstream out(g_dir / LocalRemoteConfigClient::kActiveValuesFile, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    LocalRemoteConfigClient client(std::map<std::string, std::string>{});
    const auto values = client.AllActiveValues();
    for (const auto& [key, value] : values) {
        if (client.GetString(key) != value) __builtin_trap();
        Try([&] { (void)client.GetBool(key); });
        Try([&] { (void)client.GetInt64(key); });
        Try([&] { (void)client.GetDouble(key); });
    }
}

const char* const kOverrideTypes[] = {"String", "Boolean", "Int32", "Int64", "Single", "Double",
                                      "bool",   "int",     "long",  "float", "double", "Decimal"};

// A stored override record stands for a value that stores and reads back as itself.
void ReadOverrideText(std::uint8_t pick, std::string_view text) {
    const std::string type = kOverrideTypes[pick % std::size(kOverrideTypes)];
    const OverrideValue value = RemoteConfigOverrideManager::ParseOverrideValue(type, std::string(text));
    static const char* const kinds[] = {"String", "Boolean", "Int32", "Int64", "Single", "Double"};
    const OverrideValue again = RemoteConfigOverrideManager::ParseOverrideValue(
        kinds[value.index()], RemoteConfigOverrideManager::TextOf(value));
    if (again != value) __builtin_trap();
}

template <class T> void ReadOverride(const std::string& key) {
    T value{};
    (void)RemoteConfigOverrideManager::TryGetOverride<T>(key, value);
}

void LoadStoredOverrides(std::string_view text) {
    size_t lineEnd = text.find('\n');
    Engine::PlayerPrefs::SetString(RemoteConfigOverrideManager::OVERRIDE_KEYS_KEY,
                                   std::string(text.substr(0, lineEnd)));
    while (lineEnd != std::string_view::npos) {
        const size_t start = lineEnd + 1;
        lineEnd = text.find('\n', start);
        const std::string_view line =
            text.substr(start, lineEnd == std::string_view::npos ? lineEnd : lineEnd - start);
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        Engine::PlayerPrefs::SetString(RemoteConfigOverrideManager::OVERRIDE_PREFIX +
                                           std::string(line.substr(0, tab)),
                                       std::string(line.substr(tab + 1)));
    }
    RemoteConfigOverrideManager::Initialize();
    for (const auto& key : RemoteConfigOverrideManager::GetLocalOverrideKeys()) {
        ReadOverride<std::string>(key);
        ReadOverride<bool>(key);
        ReadOverride<int32_t>(key);
        ReadOverride<int64_t>(key);
        ReadOverride<float>(key);
        ReadOverride<double>(key);
    }
}

// The settings JSON a service or component ends with overlays onto fresh ones to the same JSON.
template <class T> void CheckSettles(const Engine::Serializable& settings) {
    const std::string json = Engine::JsonUtility::ToJson(settings);
    T fresh;
    try {
        Engine::JsonUtility::FromJsonOverwrite(json, fresh);
    } catch (const Engine::JsonOverlayError&) {
        __builtin_trap();
    }
    if (Engine::JsonUtility::ToJson(fresh) != json) __builtin_trap();
}

template <class S> void OverlayService(const std::string& json) {
    S service;
    service.UpdateFromRemoteConfig(json);
}

// As the service loader treats a meta component's remote JSON.
template <class C> void OverlayComponent(const std::string& json) {
    C component;
    TessorinSDK::MetaComponentConfig gate;
    try {
        Engine::JsonUtility::FromJsonOverwrite(json, gate);
    } catch (const std::exception&) {
        gate.enabled = true;
    }
    if (!gate.enabled) {
        try {
            Engine::JsonUtility::FromJsonOverwrite(json, component);
        } catch (const std::exception&) {
        }
    } else {
        TessorinSDK::detail::OverlayHandlerConfig(json, component);
    }
    CheckSettles<C>(component);
}

void OverlayRemoteJson(std::uint8_t pick, std::string_view text) {
    using namespace TessorinSDK;
    const std::string json(text);
    switch (pick % 13) {
    case 0: {
        CoreService core;
        core.UpdateFromRemoteConfig(json);
        CheckSettles<CoreSettings>(core.Settings());
        break;
    }
    case 1:
        OverlayService<APIService>(json);
        break;
    case 2:
        OverlayService<UserService>(json);
        break;
    case 3:
        OverlayService<MetaService>(json);
        break;
    case 4:
        OverlayService<AdService>(json);
        break;
    case 5:
        OverlayComponent<FraudDetector>(json);
        break;
    case 6:
        OverlayComponent<RewardBonus>(json);
        break;
    case 7:
        OverlayComponent<ScoreStatSender>(json);
        break;
    case 8:
        OverlayComponent<RateUs>(json);
        break;
    case 9:
        OverlayComponent<AudioAds>(json);
        break;
    case 10:
        OverlayComponent<VibrationEvent>(json);
        break;
    case 11:
        OverlayComponent<SFXEvent>(json);
        break;
    default:
        OverlayComponent<Template>(json);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetStderrEnabled(false);
    g_dir = MakeScratchDir("remote_values_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const int use = data[0] % 4;
    // A new application per input: stored state and the override store start empty.
    Engine::ApplicationOptions options;
    if (use == 0) options.dataDir = g_dir;
    Engine::Application app(options);
    switch (use) {
    case 0:
        ReadStoredActiveValues(text);
        break;
    case 1:
        ReadTextAsEachType(text);
        ReadOverrideText(data[1], text);
        break;
    case 2:
        OverlayRemoteJson(data[1], text);
        break;
    default:
        LoadStoredOverrides(text);
        break;
    }
    return 0;
}
