#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/core/LocalizationSource.h"

namespace FelsorSDK::Localization {

// The kit's translation table as the localization package that Helper's lookups ask; languages
// are named as in the table's header ("English"), a region part ("English-US") dropped.
class KitLocalizationSource : public ::Utils::ILocalizationSource {
public:
    std::optional<std::string> TryGetTranslation(const std::string& term) override;
    bool HasLanguage(const std::string& language) override;
    void SetCurrentLanguage(const std::string& language) override;
    std::string CurrentLanguage() override;
    // The enabled languages, in their stored order.
    std::vector<std::string> Languages() override;

    // Makes it the package Helper asks.
    static void Install();
};

} // namespace FelsorSDK::Localization
