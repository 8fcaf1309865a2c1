#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Event.h"

namespace Utils {

// What the kit needs of the localization package; the package fills `Current` at start-up.
class ILocalizationSource {
public:
    virtual ~ILocalizationSource() = default;
    // The term in the current language with right-to-left text fixed and parameters not
    // applied; empty when the term has no translation.
    virtual std::optional<std::string> TryGetTranslation(const std::string& term) = 0;
    // Whether the language is known and enabled; a code without its region part matches too.
    virtual bool HasLanguage(const std::string& language) = 0;
    virtual void SetCurrentLanguage(const std::string& language) = 0;
    virtual std::string CurrentLanguage() { return {}; }
    virtual std::vector<std::string> Languages() { return {}; }
};

struct LocalizationSource {
    // None until the package is there: terms then fall back to their defaults.
    static inline std::shared_ptr<ILocalizationSource> Current;
    // Raised after the current language changed (Helper::SetLanguage raises it).
    static inline Engine::Event<> OnLanguageChanged;
};

} // namespace Utils
