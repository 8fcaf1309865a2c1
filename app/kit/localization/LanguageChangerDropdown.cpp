#include "kit/localization/LanguageChangerDropdown.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kit/localization/LanguageController.h"

namespace FelsorSDK::Localization {

void LanguageChangerDropdown::Awake() {
    _d = GetComponent<Engine::UI::Dropdown>();
    if (_d) _d->onValueChanged += Engine::Delegate<void(int)>(this, &LanguageChangerDropdown::OnValueChanged);
}

void LanguageChangerDropdown::Start() {
    if (!_d) return;
    const auto& enabled = LanguageController::languagesEnabled();
    std::vector<std::string> names;
    for (SystemLanguage language : enabled)
        names.push_back(LanguageController::GetLocalizedLanguageName(language));
    _d->ClearOptions();
    _d->AddOptions(names);
    const auto at = std::find(enabled.begin(), enabled.end(), LanguageController::languageSelected());
    _d->SetValue(at == enabled.end() ? 0 : static_cast<int>(at - enabled.begin()));
}

void LanguageChangerDropdown::OnDestroy() {
    if (_d) _d->onValueChanged -= Engine::Delegate<void(int)>(this, &LanguageChangerDropdown::OnValueChanged);
}

void LanguageChangerDropdown::OnValueChanged(int position) {
    const auto& enabled = LanguageController::languagesEnabled();
    if (position < 0 || position >= static_cast<int>(enabled.size())) return;
    LanguageController::ChangeLanguage(enabled[static_cast<size_t>(position)]);
}

} // namespace FelsorSDK::Localization
