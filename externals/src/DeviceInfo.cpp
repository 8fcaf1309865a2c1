#include "Externals/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <utility>

#include "Engine/Application.h"

namespace Externals {

namespace {

std::string LanguageName(const char* locale) {
    if (!locale || !*locale) return "Unknown";
    const std::string code = std::string(locale).substr(0, 2);
    static const std::pair<const char*, const char*> kNames[] = {
        {"en", "English"},    {"de", "German"},  {"fr", "French"},   {"es", "Spanish"},   {"it", "Italian"},
        {"pt", "Portuguese"}, {"ru", "Russian"}, {"ja", "Japanese"}, {"ko", "Korean"},    {"zh", "Chinese"},
        {"nl", "Dutch"},      {"pl", "Polish"},  {"tr", "Turkish"},  {"uk", "Ukrainian"}, {"sv", "Swedish"},
    };
    for (const auto& [prefix, name] : kNames)
        if (code == prefix) return name;
    return "Unknown";
}

std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return line;
}

DeviceInfo::Facts ReadMachine() {
    DeviceInfo::Facts facts;
    utsname names{};
    if (uname(&names) == 0) {
        facts.operatingSystem = std::string(names.sysname) + " " + names.release;
        facts.operatingSystemFamily = names.sysname;
    }
    const char* locale = std::getenv("LC_ALL");
    if (!locale || !*locale) locale = std::getenv("LANG");
    facts.systemLanguage = LanguageName(locale);
    facts.deviceModel = FirstLine("/sys/class/dmi/id/product_name");
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) facts.deviceName = host;
    facts.deviceUniqueIdentifier = FirstLine("/etc/machine-id");
    // Frames are drawn by the engine's own rasterizer, whatever card the machine has.
    facts.graphicsDeviceName = "Software rasterizer";
    return facts;
}

struct State {
    std::mutex mutex;
    std::optional<DeviceInfo::Facts> facts;
};

State& Shared() {
    static State state;
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        std::lock_guard guard(state.mutex);
                                        state.facts.reset();
                                    }),
                                    true);
    (void)registered;
    return state;
}

} // namespace

DeviceInfo::Facts DeviceInfo::Current() {
    auto& state = Shared();
    std::lock_guard guard(state.mutex);
    if (!state.facts) state.facts = ReadMachine();
    return *state.facts;
}

void DeviceInfo::Set(Facts facts) {
    auto& state = Shared();
    std::lock_guard guard(state.mutex);
    state.facts = std::move(facts);
}

} // namespace Externals
