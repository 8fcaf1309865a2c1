/*
 * Maps language codes to their English names, which also serve as the column names matched and
 * written by the CSV code.
 */
#include "kit/localization/SystemLanguage.h"

namespace FelsorSDK::Localization {

namespace {
// The position is the code: index 10 is "English" and 43 is "Unknown". Inserting or reordering
// names would shift the codes after that point.
constexpr const char* kNames[] = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Hindi",
    "Unknown",
};
} // namespace

// Codes outside the table come back as digits, so 44 gives "44" and -1 gives "-1".
std::string SystemLanguageName(SystemLanguage language) {
    const auto code = static_cast<int32_t>(language);
    if (code < 0 || code >= static_cast<int32_t>(std::size(kNames))) return std::to_string(code);
    return kNames[code];
}

} // namespace FelsorSDK::Localization
