#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kit/localization/SystemLanguage.h"

namespace FelsorSDK::Localization {

// Texts of one language, key to text, in row order.
using LanguageTexts = std::vector<std::pair<std::string, std::string>>;
// Every language of the table in header order.
using Translations = std::vector<std::pair<SystemLanguage, LanguageTexts>>;

// Reads the translation table, a CSV text resource: a header naming one language per cell
// after the first, then one row per key. Writes it back as an editor tool.
class LocalizationSerializer {
public:
    LocalizationSerializer() = delete;

    static constexpr const char* pathLangCsvResources = "QDLocalization/langs";

    // The table of the resource "QDLocalization/langs"; an error and no languages without it.
    static Translations LoadTranslations();
    // The same from a text.
    static Translations LoadTranslationCsv(const std::string& csv);
    // One line's cells: quotes open and close quoted parts, "" stands for one quote.
    static std::vector<std::string> ReadCsvLine(const std::string& line);
    // The code whose name matches ignoring case; Unknown when none does.
    static SystemLanguage GetSystemLanguageFromString(const std::string& name);

    // The CSV text of `translations` (missing texts are added to it empty), also written to
    // pathLangCsv().
    static std::string SerealizeToCsv(Translations& translations);
    static std::filesystem::path pathLangCsv();
    static void CheckDirectory();
    static bool SaveTranslation(const std::string& csv);

private:
    static void CsvAdd(std::string& csv, const std::string& value);
    static void CsvNextLine(std::string& csv);
};

} // namespace FelsorSDK::Localization
