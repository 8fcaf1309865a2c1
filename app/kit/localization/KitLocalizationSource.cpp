#include "kit/localization/KitLocalizationSource.h"

#include <memory>

#include "kit/localization/LanguageController.h"
#include "kit/localization/LocalizationController.h"
#include "kit/localization/LocalizationSerializer.h"

namespace FelsorSDK::Localization {

namespace {
SystemLanguage LanguageOf(const std::string& name) {
    SystemLanguage language = LocalizationSerializer::GetSystemLanguageFromString(name);
    if (language != SystemLanguage::Unknown) return language;
    const auto region = name.find_first_of("-_ (");
    if (region == std::string::npos) return language;
    return LocalizationSerializer::GetSystemLanguageFromString(name.substr(0, region));
}
} // namespace

std::optional<std::string> KitLocalizationSource::TryGetTranslation(const std::string& term) {
    const SystemLanguage selected = LanguageController::languageSelected();
    if (!LocalizationController::IsExist(term, selected) &&
        !LocalizationController::IsExist(term, LanguageController::languageDefault()))
        return std::nullopt;
    return LocalizationController::GetLocalizedString(term, selected);
}

bool KitLocalizationSource::HasLanguage(const std::string& language) {
    const SystemLanguage code = LanguageOf(language);
    return code != SystemLanguage::Unknown && LanguageController::isLanguageEnabled(code);
}

void KitLocalizationSource::SetCurrentLanguage(const std::string& language) {
    LanguageController::ChangeLanguage(LanguageOf(language));
}

std::string KitLocalizationSource::CurrentLanguage() {
    return SystemLanguageName(LanguageController::languageSelected());
}

std::vector<std::string> KitLocalizationSource::Languages() {
    std::vector<std::string> names;
    for (SystemLanguage language : LanguageController::languagesEnabled())
        names.push_back(SystemLanguageName(language));
    return names;
}

void KitLocalizationSource::Install() {
    ::Utils::LocalizationSource::Current = std::make_shared<KitLocalizationSource>();
}

} // namespace FelsorSDK::Localization
