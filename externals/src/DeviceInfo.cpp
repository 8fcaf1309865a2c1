#include "Externals/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <utility>

#include "Engine/Application.h"
#include "Externals/DeviceProfile.h"

namespace Externals {

namespace {

// ISO 639 codes (with the old and grouped ones glibc locales still use) and the English name
// the kit's language numbering gives each. Chinese goes by territory or script below.
constexpr std::pair<const char*, const char*> kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"no", "Norwegian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},
};

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsCLocale(const std::string& name) {
    return name == "C" || name == "POSIX";
}

} // namespace

std::string DeviceInfo::LanguageOfLocale(const std::string& name) {
    // language[_territory][.codeset][@modifier]; a '-' is taken as '_' as well.
    const size_t languageEnd = name.find_first_of("_-.@");
    const std::string language = Lower(name.substr(0, languageEnd));
    if (language.empty()) return "Unknown";
    if (language == "zh") {
        std::string rest;
        if (languageEnd != std::string::npos && (name[languageEnd] == '_' || name[languageEnd] == '-'))
            rest = Lower(
                name.substr(languageEnd + 1, name.find_first_of(".@", languageEnd + 1) - languageEnd - 1));
        if (rest == "cn" || rest == "sg" || rest.rfind("hans", 0) == 0) return "ChineseSimplified";
        if (rest == "tw" || rest == "hk" || rest == "mo" || rest.rfind("hant", 0) == 0)
            return "ChineseTraditional";
        return "Chinese";
    }
    for (const auto& [code, english] : kLanguages)
        if (language == code) return english;
    return "Unknown";
}

std::string DeviceInfo::LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    auto value = [&](const char* variable) {
        const char* text = getenv(variable);
        return std::string(text ? text : "");
    };
    // The messages category as the C library resolves it; POSIX is the C locale.
    std::string locale = value("LC_ALL");
    if (locale.empty()) locale = value("LC_MESSAGES");
    if (locale.empty()) locale = value("LANG");
    if (locale.empty() || IsCLocale(locale)) return "Unknown";
    // LANGUAGE is a list of preferences, taken over the locale when it is not C: the first that
    // names a known language wins; a C entry, or none known, means untranslated.
    const std::string languages = value("LANGUAGE");
    if (languages.empty()) return LanguageOfLocale(locale);
    size_t start = 0;
    while (start <= languages.size()) {
        const size_t end = std::min(languages.find(':', start), languages.size());
        const std::string entry = languages.substr(start, end - start);
        start = end + 1;
        if (entry.empty()) continue;
        if (IsCLocale(entry)) break;
        if (std::string name = LanguageOfLocale(entry); name != "Unknown") return name;
    }
    return "Unknown";
}

namespace {

std::string RegionCode(const char* locale) {
    if (!locale) return "";
    const std::string text(locale);
    const auto underscore = text.find('_');
    if (underscore == std::string::npos || underscore + 3 > text.size()) return "";
    std::string region = text.substr(underscore + 1, 2);
    for (char c : region)
        if (c < 'A' || c > 'Z') return "";
    return region;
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
    facts.systemLanguage =
        DeviceInfo::LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
    const char* locale = std::getenv("LC_ALL");
    if (!locale || !*locale) locale = std::getenv("LANG");
    facts.regionCode = RegionCode(locale);
    facts.deviceModel = FirstLine("/sys/class/dmi/id/product_name");
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) facts.deviceName = host;
    facts.deviceUniqueIdentifier = FirstLine("/etc/machine-id");
    // Frames are drawn by the engine's own rasterizer, whatever card the machine has.
    facts.graphicsDeviceName = "Software rasterizer";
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
    std::string release = "4.4";
    for (const auto& [from, name] : kReleases)
        if (level >= from) release = name;
    return release;
}

struct State {
    std::mutex mutex;
    std::optional<DeviceInfo::Facts> facts;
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
        fromMachine = state.fromMachine;
    }
    // The profile is read at each call, so one loaded after the first read still counts.
    if (fromMachine) facts.apiLevel = ProfileApiLevel();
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
