/*
 * Checks how a language name is derived from locale settings, in two tables. The first feeds whole
 * sets of environment variables through a lookup function, so the real environment of the process
 * is neither read nor changed. It covers which variable wins. The second passes single locale
 * names and covers how one name is mapped.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Externals/DeviceInfo.h"

namespace {

using Externals::DeviceInfo;

std::string LanguageOf(const std::map<std::string, std::string>& environment) {
    // An unset variable gives null and an empty one gives "", so the code under test can tell them
    // apart. The pointers lead into the caller's map and are valid as long as it is.
    return DeviceInfo::LanguageFromEnvironment([&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

// The messages language as the C library picks it: LC_ALL, LC_MESSAGES, LANG, the first that is
// set; LANGUAGE's list first unless that locale is C (or POSIX).
TEST(DeviceInfoLanguage, EnvironmentIsReadAsTheCLibraryDoes) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::string language;
    };
    // Three sets of rows need care. Empty LC_ALL and LC_MESSAGES count as unset, so LANG decides.
    // "C.UTF-8" does not switch LANGUAGE off as plain "C" does. A LANGUAGE list with nothing known
    // in it, such as "eo", gives "Unknown" and does not fall back to LANG's German.
    const std::vector<Case> cases = {
        {{}, "Unknown"},
        {{{"LANG", "de_DE.UTF-8"}}, "German"},
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "it_IT"}, {"LANG", "de_DE"}}, "French"},
        {{{"LC_MESSAGES", "it_IT.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "Italian"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "de_DE"}}, "German"},
        {{{"LC_ALL", "C"}, {"LANG", "de_DE"}}, "Unknown"},
        {{{"LC_MESSAGES", "POSIX"}, {"LANG", "de_DE"}}, "Unknown"},
        // LANGUAGE comes first, unless the locale is C or none is set.
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr"}}, "French"},
        {{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "pt_BR:fr"}}, "Portuguese"},
        {{{"LC_ALL", "C"}, {"LANG", "de_DE"}, {"LANGUAGE", "fr"}}, "Unknown"},
        {{{"LC_ALL", "POSIX"}, {"LANGUAGE", "fr"}}, "Unknown"},
        {{{"LANGUAGE", "fr"}}, "Unknown"},
        {{{"LANG", "de_DE"}, {"LANGUAGE", ""}}, "German"},
        // The list: empty entries and unknown languages are passed over; a C entry ends it.
        {{{"LANG", "de_DE"}, {"LANGUAGE", "::eo:sv_SE:fr"}}, "Swedish"},
        {{{"LANG", "de_DE"}, {"LANGUAGE", "eo:C:fr"}}, "Unknown"},
        {{{"LANG", "de_DE"}, {"LANGUAGE", "eo"}}, "Unknown"},
        {{{"LANG", "C.UTF-8"}}, "Unknown"},
    };
    for (const auto& c : cases) {
        // Lists the variables of the row, so that a failure shows which one it was.
        std::string described;
        for (const auto& [name, value] : c.environment)
            described += name + "=" + value + " ";
        EXPECT_EQ(LanguageOf(c.environment), c.language) << described;
    }
}

TEST(DeviceInfoLanguage, LocaleNamesMapByTheirLanguageCode) {
    // The code before "_", "-", "." or "@" decides, in either case: "EN_gb" is English. It must
    // match as a whole, so "english" is unknown. Chinese alone also looks at the region or script:
    // "zh_SG" is simplified, "zh_HK" traditional, bare "zh" neither.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"en_US.UTF-8", "English"},
        {"EN_gb", "English"},
        {"es", "Spanish"},
        {"ru_RU.KOI8-R", "Russian"},
        {"uk_UA@euro", "Ukrainian"},
        {"be_BY", "Belarusian"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"nn_NO", "Norwegian"},
        {"sr_RS@latin", "SerboCroatian"},
        {"hr_HR", "SerboCroatian"},
        {"iw_IL", "Hebrew"},
        {"he_IL", "Hebrew"},
        {"hi_IN", "Hindi"},
        {"pt-BR", "Portuguese"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh-Hans", "ChineseSimplified"},
        {"zh_TW.Big5", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh-Hant-TW", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"zh.UTF-8", "Chinese"},
        {"eo", "Unknown"},
        {"english", "Unknown"},
        {"", "Unknown"},
        {"_US", "Unknown"},
        {"C.UTF-8", "Unknown"},
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(DeviceInfo::LanguageOfLocale(locale), language) << locale;
}

} // namespace
