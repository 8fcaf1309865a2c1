// The platform event queue's inputs: the stored queue and the event schema files. An input's first
// byte picks the use (its value modulo 2): 0 the rest is the stored queue text, loaded by a new
// analytics object that then logs an event; 1 the rest is one schema file, loaded beside a valid
// one, and an event of each loaded schema is logged with values of every kind under its parameters.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Resources.h"
#include "Engine/ScriptableObject.h"
#include "ScratchDir.h"
#include "core/analytics/Analytics.h"

using TessorinSDK::Analytics;
using TessorinSDK::PlatformEventData;
using TessorinSDK::PlatformValue;

namespace {

std::filesystem::path g_dir;

const PlatformValue kValues[] = {std::monostate{},
                                 true,
                                 int32_t{-3},
                                 int64_t{1} << 40,
                                 2.5,
                                 std::string("42"),
                                 std::string(" true "),
                                 TessorinSDK::PlatformTimestamp{1714566896, 500},
                                 TessorinSDK::PlatformDuration{-90, -5}};

void LoadStoredQueue(std::string_view text) {
    Engine::PlayerPrefs::SetString(Analytics::QUEUE_PREFS_KEY, std::string(text));
    auto analytics = Engine::ScriptableObject::CreateInstance<Analytics>();
    analytics->Initialize(nullptr);
    analytics->LogEvent("after_load", PlatformEventData{{"n", int32_t{1}}}, false);
}

void LoadSchema(std::string_view text) {
    std::ofstream(g_dir / "input.json", std::ios::binary | std::ios::trunc) << text;
    std::ofstream(g_dir / "valid.json", std::ios::trunc)
        << R"({"event_name":"valid","event_type":"t","parameters":[{"parameter":"a","type":"int"}]})";
    auto analytics = Engine::ScriptableObject::CreateInstance<Analytics>();
    analytics->_eventSchemaJsonFiles = {"input", "valid"};
    analytics->Initialize(nullptr);
    for (const auto& [name, schema] : analytics->EventSchemas()) {
        PlatformEventData data;
        size_t i = 0;
        for (const auto& parameter : schema.parameters)
            data.emplace_back(parameter.parameter, kValues[i++ % std::size(kValues)]);
        analytics->LogEvent(name, data, false);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetStderrEnabled(false);
    g_dir = MakeScratchDir("event_queue_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Engine::Application app;
    Engine::Resources::SetRoot(g_dir);
    if (data[0] % 2 == 0)
        LoadStoredQueue(text);
    else
        LoadSchema(text);
    Engine::Resources::SetRoot({});
    return 0;
}
