// The kit's stored remote-value overrides as the kit reads them at start-up. The input is the text
// stored under "rc_overrides_json": it is loaded and indexed, every entry is read through each typed
// getter and the resolver, and the state is saved; what a save writes loads and saves back to itself.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "Externals/LocalRemoteConfigClient.h"
#include "kit/remoteconfig/RcOverridesController.h"

using namespace FelsorSDK::RemoteConfigOverride;

namespace {

// The service holds a value for some keys, so both the override and the service's reading run.
std::map<std::string, std::string> ServiceValues() {
    return {{"speed", "2"}, {"flag", "no"}, {"cfg", R"({"a":1,"b":{"c":[1,2]}})"}, {"word", "abc"}};
}

void ReadEveryWay(const std::string& key) {
    (void)RcOverridesController::HasOverride(key);
    (void)RcOverridesController::GetEntryType(key);
    (void)RcOverridesController::GetString(key, "d");
    (void)RcOverridesController::GetBool(key, true);
    (void)RcOverridesController::GetLong(key, 7);
    (void)RcOverridesController::GetInt(key, 7);
    (void)RcOverridesController::GetDouble(key, 0.5);
    (void)RcOverridesController::GetJson(key, "{}");
    bool flag;
    int32_t number;
    float ratio;
    std::string text;
    (void)RcOverridesResolver::TryGetValue(key, flag);
    (void)RcOverridesResolver::TryGetValue(key, number);
    (void)RcOverridesResolver::TryGetValue(key, ratio);
    (void)RcOverridesResolver::TryGetValue(key, text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A new application per input: a memory-only store and the override store not yet loaded.
    Engine::Application app;
    Externals::RemoteConfigClient::SetDefault(
        std::make_shared<Externals::LocalRemoteConfigClient>(ServiceValues()));
    const std::string stored(reinterpret_cast<const char*>(data), size);
    Engine::PlayerPrefs::SetString(RcOverridesStorage::PlayerPrefsKey, stored);

    RcOverridesController::Init();
    RcOverrideState& state = RcOverridesController::CurrentState();
    for (const auto& entry : state.entries)
        if (entry.key) ReadEveryWay(*entry.key);
    ReadEveryWay("absent");

    RcOverridesStorage::Save(state);
    const std::string saved = Engine::PlayerPrefs::GetString(RcOverridesStorage::PlayerPrefsKey);
    RcOverrideState again = RcOverridesStorage::Load();
    RcOverridesStorage::Save(again);
    if (Engine::PlayerPrefs::GetString(RcOverridesStorage::PlayerPrefsKey) != saved) __builtin_trap();
    return 0;
}
