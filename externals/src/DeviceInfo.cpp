/*
 * Reports facts about the device, read from the Linux host on first use or supplied through Set.
 * Host facts are cached, but their API level is looked up in the device profile at each Current
 * call. When a level is present, the operating system text is rewritten in Android's form. The
 * mutex guards the cached facts together with the flag that tells where they came from.
 */
#include "Externals/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <utility>

#include "Engine/Application.h"
#include "Externals/DeviceProfile.h"

namespace Externals {

namespace {

std::string LanguageName(const char* locale) {
    if (!locale || !*locale) return "Unknown";
    // The first two characters decide, so "de_DE.UTF-8" becomes "de" and gives German, while "C"
    // matches no row and gives "Unknown".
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

// A file that cannot be opened gives an empty string, so the device model is then blank.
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
    // LC_ALL overrides LANG, and a variable set to nothing counts as unset.
    if (!locale || !*locale) locale = std::getenv("LANG");
    facts.systemLanguage = LanguageName(locale);
    facts.deviceModel = FirstLine("/sys/class/dmi/id/product_name");
    char host[256] = {};
    // gethostname may leave a name it cuts short without a terminator. Offering one byte less than
    // the zeroed buffer keeps a zero at the end.
    if (gethostname(host, sizeof host - 1) == 0) facts.deviceName = host;
    return facts;
}

std::optional<int> ProfileApiLevel() {
    auto device = DeviceProfile::Section("device");
    if (!device || !device->is_object()) return std::nullopt;
    auto it = device->find("apiLevel");
    if (it == device->end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int>();
}

// The release a level shipped with; levels past the table read as the newest known.
std::string AndroidRelease(int level) {
    static const std::pair<int, const char*> kReleases[] = {
        {21, "5.0"}, {22, "5.1"}, {23, "6.0"}, {24, "7.0"}, {25, "7.1"}, {26, "8.0"}, {27, "8.1"}, {28, "9"},
        {29, "10"},  {30, "11"},  {31, "12"},  {32, "12"},  {33, "13"},  {34, "14"},  {35, "15"},
    };
    // The rows must stay in ascending order because the last one that fits wins: level 33 ends at
    // "13", level 36 passes every row and ends at "15", and level 19 fits none and keeps "4.4".
    std::string release = "4.4";
    for (const auto& [from, name] : kReleases)
        if (level >= from) release = name;
    return release;
}

struct State {
    std::mutex mutex;
    std::optional<DeviceInfo::Facts> facts;
    // Lets Current take the API level from the profile. Facts given to Set keep their own level,
    // even when they have none.
    bool fromMachine = false;
};

State& Shared() {
    static State state;
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        std::lock_guard guard(state.mutex);
                                        state.facts.reset();
                                        state.fromMachine = false;
                                    }),
                                    true);
    (void)registered;
    return state;
}

} // namespace

DeviceInfo::Facts DeviceInfo::Current() {
    auto& state = Shared();
    DeviceInfo::Facts facts;
    bool fromMachine = false;
    {
        std::lock_guard guard(state.mutex);
        if (!state.facts) {
            state.facts = ReadMachine();
            state.fromMachine = true;
        }
        facts = *state.facts;
        // Copied out with the facts, so the profile lookup, which takes a lock of its own, runs
        // after this one is released.
        fromMachine = state.fromMachine;
    }
    // The profile is read at each call, so one loaded after the first read still counts.
    if (fromMachine) facts.apiLevel = ProfileApiLevel();
    // Changes the local copy alone, so the cache keeps the host's own text. Level 33 gives
    // "Android OS 13 / API-33 (LOCAL.33)"; the operating system family is not changed.
    if (facts.apiLevel)
        facts.operatingSystem = "Android OS " + AndroidRelease(*facts.apiLevel) + " / API-" +
                                std::to_string(*facts.apiLevel) + " (LOCAL." +
                                std::to_string(*facts.apiLevel) + ")";
    return facts;
}

void DeviceInfo::Set(Facts facts) {
    auto& state = Shared();
    std::lock_guard guard(state.mutex);
    state.facts = std::move(facts);
    state.fromMachine = false;
}

} // namespace Externals
