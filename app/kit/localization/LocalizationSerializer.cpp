/*
 * Converts between CSV text and per-language lists of key and text pairs. Reading first joins line
 * breaks inside quotes, then splits lines, then cells, and files the cells under the languages of
 * the header. Writing collects the distinct languages and keys, emits a row per key and stores the
 * result in the writable data folder. The two directions share their quoting rules, so a change to
 * CsvAdd or CsvNextLine has to match ReadCsvLine.
 */
#include "kit/localization/LocalizationSerializer.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Resources.h"

namespace FelsorSDK::Localization {

namespace {

// Stands in for a doubled quote while a line is scanned, so a cell must not contain this sequence
// itself.
constexpr const char* kQuotesPlaceholder = "#%quotes%";

// The search resumes behind the inserted text. Doubling quotes depends on this: a"b becomes a""b
// and ends, where searching the new text again would never finish. `from` must not be empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Both strings must end together, so "Serbo" does not match "SerboCroatian". The casts matter
// because tolower is undefined for negative char values.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

} // namespace

Translations LocalizationSerializer::LoadTranslations() {
    std::optional<std::string> text;
    if (Engine::Resources::Resolve(pathLangCsvResources))
        text = Engine::Resources::LoadText(pathLangCsvResources);
    if (!text) {
        Engine::Debug::LogError("Can't load langs.csv!");
        // Blank lines parse to a header without cells, which gives a result with no languages.
        text = "\n\n\n";
    }
    return LoadTranslationCsv(*text);
}

Translations LocalizationSerializer::LoadTranslationCsv(const std::string& csv) {
    // A line feed inside quotes belongs to its cell: kept as backslash-n until the cell is read.
    std::string joined;
    joined.reserve(csv.size());
    bool inQuotes = false;
    for (char c : csv) {
        // A doubled quote flips the state twice and so leaves it unchanged.
        if (c == '"') inQuotes = !inQuotes;
        if (c == '\n' && inQuotes)
            joined += "\\n";
        else
            joined += c;
    }
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = joined.find('\n'); at != std::string::npos; at = joined.find('\n', start)) {
        lines.push_back(joined.substr(start, at - start));
        start = at + 1;
    }
    // The rest after the last line feed is added even when empty, so there is always a first line
    // to read as the header.
    lines.push_back(joined.substr(start));

    Translations translations;
    std::vector<SystemLanguage> languages;
    // The first header cell sits above the keys and is ignored, hence the start at 1.
    const std::vector<std::string> header = ReadCsvLine(lines.front());
    for (size_t j = 1; j < header.size(); ++j) {
        const SystemLanguage language = GetSystemLanguageFromString(header[j]);
        if (std::find(languages.begin(), languages.end(), language) == languages.end())
            languages.push_back(language);
    }
    // Tables are created before any row is read, so a language without texts still appears in the
    // result.
    for (SystemLanguage language : languages)
        translations.emplace_back(language, LanguageTexts{});
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = ReadCsvLine(lines[i]);
        if (cells.empty()) continue;
        // Cells past the header's languages have no language to go to.
        for (size_t j = 1; j < cells.size() && j - 1 < translations.size(); ++j) {
            std::string value = cells[j];
            // Turns the joined line breaks back into real ones, along with any backslash-n typed
            // directly in the table.
            ReplaceAll(value, "\\n", "\n");
            // Cell 0 is the key, so cell j goes to table j - 1. The row k,,b stores an empty text
            // in the first table and "b" in the second; the row k,a stores nothing in the second,
            // which lets lookups fall back.
            translations[j - 1].second.emplace_back(cells[0], std::move(value));
        }
    }
    return translations;
}

std::vector<std::string> LocalizationSerializer::ReadCsvLine(const std::string& line) {
    std::string text = line;
    // Doubled quotes are hidden before the scan, so the quotes it meets are those that open or
    // close a part. The line k,"a,b",c gives the cells k, a,b and c.
    ReplaceAll(text, "\"\"", kQuotesPlaceholder);
    std::vector<std::string> cells;
    std::string cell;
    bool inQuotes = false;
    auto finish = [&] {
        ReplaceAll(cell, kQuotesPlaceholder, "\"");
        cells.push_back(std::move(cell));
        // A moved-from string has unspecified content, so it is cleared before the next cell.
        cell.clear();
    };
    for (char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ',' && !inQuotes) {
            finish();
            inQuotes = false;
        } else {
            cell += c;
        }
    }
    // An empty last cell is dropped: "a,b," gives two cells and an empty line gives none, which is
    // how the caller recognises blank lines.
    if (!cell.empty()) finish();
    return cells;
}

SystemLanguage LocalizationSerializer::GetSystemLanguageFromString(const std::string& name) {
    for (int32_t code = 0; code < static_cast<int32_t>(SystemLanguage::Unknown); ++code) {
        const std::string known = SystemLanguageName(static_cast<SystemLanguage>(code));
        if (EqualsIgnoringCase(name, known.c_str())) return static_cast<SystemLanguage>(code);
    }
    return SystemLanguage::Unknown;
}

// Quotes are doubled before the enclosing pair is added, otherwise that pair would be doubled too.
// The text a,"b" is written as "a,""b""".
void LocalizationSerializer::CsvAdd(std::string& csv, const std::string& value) {
    std::string cell = value;
    ReplaceAll(cell, "\"", "\"\"");
    if (cell.find(',') != std::string::npos || cell.find('\n') != std::string::npos)
        cell = "\"" + cell + "\"";
    csv += cell;
    csv += ',';
}

// Strips the separators of empty cells at the row's end as well: k,a,, becomes k,a. A text that
// ends in a comma is safe from this because CsvAdd has put it in quotes.
void LocalizationSerializer::CsvNextLine(std::string& csv) {
    while (!csv.empty() && csv.back() == ',')
        csv.pop_back();
    csv += '\n';
}

std::string LocalizationSerializer::SerealizeToCsv(Translations& translations) {
    std::vector<SystemLanguage> languages;
    std::vector<std::string> keys;
    for (const auto& [language, texts] : translations) {
        // With a repeated language the first table supplies the texts, yet keys found in the later
        // one still get a row.
        if (std::find(languages.begin(), languages.end(), language) != languages.end())
            Engine::Debug::LogError("DUPLICATE LANG: " + SystemLanguageName(language));
        else
            languages.push_back(language);
        for (const auto& entry : texts)
            if (std::find(keys.begin(), keys.end(), entry.first) == keys.end()) keys.push_back(entry.first);
    }
    std::string csv;
    CsvAdd(csv, "");
    for (SystemLanguage language : languages)
        CsvAdd(csv, SystemLanguageName(language));
    CsvNextLine(csv);
    for (const std::string& key : keys) {
        CsvAdd(csv, key);
        for (SystemLanguage language : languages) {
            auto table = std::find_if(translations.begin(), translations.end(),
                                      [&](const auto& entry) { return entry.first == language; });
            if (table == translations.end())
                table = translations.emplace(translations.end(), language, LanguageTexts{});
            auto text = std::find_if(table->second.begin(), table->second.end(),
                                     [&](const auto& entry) { return entry.first == key; });
            // The gap is filled in the caller's data, so after the call the table being read holds
            // an entry for every key.
            if (text == table->second.end()) text = table->second.emplace(table->second.end(), key, "");
            CsvAdd(csv, text->second);
        }
        CsvNextLine(csv);
    }
    CsvNextLine(csv);
    // The result of saving is not passed on; the text is returned even if the write failed.
    SaveTranslation(csv);
    return csv;
}

std::filesystem::path LocalizationSerializer::pathLangCsv() {
    // The writable data folder: the shipped data stays as authored.
    return Engine::Application::PersistentDataPath() / "Resources" / "QDLocalization" / "langs.csv";
}

void LocalizationSerializer::CheckDirectory() {
    std::error_code error;
    std::filesystem::create_directories(pathLangCsv().parent_path(), error);
    if (error)
        Engine::Debug::LogError("[Localization]: cannot create " + pathLangCsv().parent_path().string());
}

bool LocalizationSerializer::SaveTranslation(const std::string& csv) {
    if (Engine::Application::PersistentDataPath().empty()) return false;
    CheckDirectory();
    // Binary mode keeps line feeds as they are on Windows, and truncation removes the previous
    // content.
    std::ofstream out(pathLangCsv(), std::ios::binary | std::ios::trunc);
    out << csv;
    // Catches a failed open as well as a failed write, so a folder that CheckDirectory could not
    // create ends up here.
    if (!out) {
        Engine::Debug::LogError("[Localization]: cannot write " + pathLangCsv().string());
        return false;
    }
    return true;
}

} // namespace FelsorSDK::Localization
