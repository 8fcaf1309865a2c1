#include "kit/localization/LanguageController.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Resources.h"
#include "Externals/DeviceInfo.h"
#include "kit/localization/LocalizationSerializer.h"

namespace FelsorSDK::Localization {

namespace {

const bool g_resetRegistered =
    (Engine::RegisterStaticReset([] { LanguageController::ResetStatics(); }), true);

constexpr const char* kDefaultResource = "QDLocalization/languageSelected";
constexpr const char* kEnabledResource = "QDLocalization/languagesEnabled";

// A whole number with surrounding white space and a sign allowed.
std::optional<int32_t> ParseWholeNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
        ++end;
    if (*end != '\0') return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace

std::optional<SystemLanguage> LanguageReplacement::Find(SystemLanguage from) {
    if (!_dictionary) {
        _dictionary.emplace();
        for (const auto& item : replacements)
            if (!_dictionary->emplace(item.from, item.to).second)
                Engine::Debug::LogError("[Localization]: repeated replacement of " +
                                        SystemLanguageName(item.from));
    }
    auto it = _dictionary->find(from);
    if (it == _dictionary->end()) return std::nullopt;
    return it->second;
}

void LanguageController::ResetStatics() {
    _languageDefault = SystemLanguage::Unknown;
    _languagesEnabled.reset();
    _languagesReplacements.reset();
    onLanguageChanged.Clear();
}

LanguageReplacement& LanguageController::Replacements() {
    if (!_languagesReplacements) {
        _languagesReplacements.emplace();
        _languagesReplacements->replacements = {{SystemLanguage::Belarusian, SystemLanguage::Russian}};
    }
    return *_languagesReplacements;
}

SystemLanguage LanguageController::languageDefault() {
    if (_languageDefault == SystemLanguage::Unknown) {
        if (Engine::Resources::Resolve(kDefaultResource)) {
            const auto text = Engine::Resources::LoadText(kDefaultResource);
            const auto code = text ? ParseWholeNumber(*text) : std::nullopt;
            _languageDefault = code ? static_cast<SystemLanguage>(*code) : SystemLanguage::English;
        } else {
            _languageDefault = SystemLanguage::English;
        }
    }
    return _languageDefault;
}

std::optional<LangsContainer> LangsContainer::FromJson(const nlohmann::json& json) {
    if (!json.is_object() || !json.contains("langs") || !json["langs"].is_array()) return std::nullopt;
    LangsContainer container;
    for (const auto& code : json["langs"])
        if (code.is_number_integer())
            container.langs.push_back(static_cast<SystemLanguage>(code.get<int32_t>()));
    return container;
}

const std::vector<SystemLanguage>& LanguageController::languagesEnabled() {
    if (!_languagesEnabled) {
        std::optional<std::vector<SystemLanguage>> loaded;
        if (Engine::Resources::Resolve(kEnabledResource)) {
            if (auto json = Engine::Resources::LoadJson(kEnabledResource)) {
                if (auto container = LangsContainer::FromJson(*json)) {
                    loaded = std::move(container->langs);
                } else {
                    Engine::Debug::LogError(std::string("[Localization]: ") + kEnabledResource +
                                            " has no \"langs\" array");
                }
            }
        }
        _languagesEnabled = loaded ? std::move(*loaded) : std::vector<SystemLanguage>{languageDefault()};
    }
    return *_languagesEnabled;
}

SystemLanguage LanguageController::languageSystem() {
    return LocalizationSerializer::GetSystemLanguageFromString(
        Externals::DeviceInfo::Current().systemLanguage);
}

bool LanguageController::isLanguageEnabled(SystemLanguage lang) {
    const auto& enabled = languagesEnabled();
    return std::find(enabled.begin(), enabled.end(), lang) != enabled.end();
}

SystemLanguage LanguageController::languageSelected() {
    if (Engine::PlayerPrefs::HasKey(SelectedKey))
        return static_cast<SystemLanguage>(
            Engine::PlayerPrefs::GetInt(SelectedKey, static_cast<int32_t>(languageDefault())));
    const SystemLanguage device = languageSystem();
    const SystemLanguage chosen = isLanguageEnabled(device) ? device : languageDefault();
    Engine::PlayerPrefs::SetInt(SelectedKey, static_cast<int32_t>(chosen));
    return chosen;
}

void LanguageController::setLanguageSelected(SystemLanguage value) {
    // Each pass is one nested write; a substitute met twice goes on to the default instead.
    std::set<SystemLanguage> replaced;
    for (;;) {
        Engine::PlayerPrefs::SetInt(SelectedKey, static_cast<int32_t>(value));
        if (isLanguageEnabled(value)) {
            Engine::PlayerPrefs::Save();
            onLanguageChanged.Invoke();
            return;
        }
        if (auto substitute = Replacements().Find(value); substitute && replaced.insert(value).second) {
            value = *substitute;
            continue;
        }
        const SystemLanguage fallback = languageDefault();
        if (isLanguageEnabled(fallback)) {
            value = fallback;
            continue;
        }
        if (!_languagesEnabled || _languagesEnabled->empty())
            _languagesEnabled = std::vector<SystemLanguage>{fallback};
        value = _languagesEnabled->front();
    }
}

std::string LanguageController::GetLocalizedLanguageName(SystemLanguage lang) {
    if (lang == SystemLanguage::Russian) return "Русский";
    if (lang == SystemLanguage::Ukrainian) return "Українська";
    return SystemLanguageName(lang);
}

} // namespace FelsorSDK::Localization
