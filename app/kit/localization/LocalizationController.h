#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/ScriptableObject.h"
#include "Engine/UI/Graphic.h"
#include "kit/localization/SystemLanguage.h"

namespace FelsorSDK::Localization {

struct LocalizedString {
    SystemLanguage language = SystemLanguage::Unknown;
    std::string key;
    std::string value;
};

struct TextureLocalized {
    SystemLanguage language = SystemLanguage::Unknown;
    Engine::UI::SpriteRef sprite;
};

// The images of one image key, an asset "QDLocalization/<key>": "sprs" lists objects with a
// "language" code and a "sprite" name (with "width" and "height" in pixels).
class TexData : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "TexData";

    std::vector<TextureLocalized> sprs;

    // The entry of `lang`, else the first one; an empty set is logged and gets one empty entry.
    const TextureLocalized& GetTex(SystemLanguage lang);

    void DeclareFields(Engine::FieldRegistry& fields) override;
    static void RegisterAssetType();
};

// Lookups in the translation table, loaded on first use; a key missing in a language falls
// back to the default language, then to an empty text.
class LocalizationController {
public:
    LocalizationController() = delete;

    static void Load();
    static bool IsExist(const std::string& key, SystemLanguage lang);
    static LocalizedString GetLocalized(const std::string& key, SystemLanguage lang);
    static std::string GetLocalizedString(const std::string& key);
    static std::string GetLocalizedString(const std::string& key, SystemLanguage lang);
    static Engine::UI::SpriteRef GetLocalizedSprite(const std::string& key);
    static Engine::UI::SpriteRef GetLocalizedSprite(const std::string& key, SystemLanguage lang);
    static void Log(const std::string& msg);

    // Every key in first-appearance order; the languages in header order.
    static const std::vector<std::string>& Keys();
    static const std::vector<SystemLanguage>& Languages();

    static void ResetStatics();

private:
    static void EnsureLoaded();
    static const LocalizedString* Find(const std::string& key, SystemLanguage lang);

    static inline std::optional<std::vector<LocalizedString>> _txtData;
    static inline std::vector<std::string> _keys;
    static inline std::vector<SystemLanguage> _languages;
};

} // namespace FelsorSDK::Localization
