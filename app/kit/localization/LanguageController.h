#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Engine/Event.h"
#include "kit/localization/SystemLanguage.h"

namespace FelsorSDK::Localization {

struct LanguageReplacementItem {
    SystemLanguage from = SystemLanguage::Unknown;
    SystemLanguage to = SystemLanguage::Unknown;
};

// The stored list of enabled languages.
struct LangsContainer {
    std::vector<SystemLanguage> langs;
    // Nothing when the text is no object with a "langs" array; codes that are no integers are skipped.
    static std::optional<LangsContainer> FromJson(const nlohmann::json& json);
};

// Substitutes for languages that are not enabled.
class LanguageReplacement {
public:
    std::vector<LanguageReplacementItem> replacements;

    // The substitute of `from`, if any; the map is built on first use (a repeated `from` is logged).
    std::optional<SystemLanguage> Find(SystemLanguage from);
    void Rebuild() { _dictionary.reset(); }

private:
    std::optional<std::map<SystemLanguage, SystemLanguage>> _dictionary;
};

// The current language: stored under "LocalizationSelected", else the device's language when it is
// enabled, else the default ("QDLocalization/languageSelected", English without it). The enabled
// languages come from "QDLocalization/languagesEnabled".
class LanguageController {
public:
    LanguageController() = delete;

    static constexpr const char* SelectedKey = "LocalizationSelected";

    static SystemLanguage languageSelected();
    // Not enabled: its substitute, else the default, else the first enabled language.
    static void setLanguageSelected(SystemLanguage value);
    static void ChangeLanguage(SystemLanguage language) { setLanguageSelected(language); }

    static SystemLanguage languageDefault();
    static void setLanguageDefault(SystemLanguage value) { _languageDefault = value; }
    static const std::vector<SystemLanguage>& languagesEnabled();
    static void setLanguagesEnabled(std::vector<SystemLanguage> value) {
        _languagesEnabled = std::move(value);
    }
    // The device's language.
    static SystemLanguage languageSystem();
    static LanguageReplacement& languagesReplacements() { return Replacements(); }

    static bool isLanguageEnabled(SystemLanguage lang);
    static std::string GetLocalizedLanguageName(SystemLanguage lang);
    static int32_t SystemLanguageToInt(SystemLanguage language) { return static_cast<int32_t>(language); }
    static SystemLanguage IntToSystemLanguage(int32_t language) {
        return static_cast<SystemLanguage>(language);
    }

    // Raised once per write that reaches an enabled language.
    static inline Engine::Event<> onLanguageChanged;

    static void ResetStatics();

private:
    static LanguageReplacement& Replacements();

    static inline SystemLanguage _languageDefault = SystemLanguage::Unknown;
    static inline std::optional<std::vector<SystemLanguage>> _languagesEnabled;
    static inline std::optional<LanguageReplacement> _languagesReplacements;
};

} // namespace FelsorSDK::Localization
