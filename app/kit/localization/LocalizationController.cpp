/*
 * Serves translated texts and sprites by key and language from one static, in-memory table. The
 * first lookup fills that table through LocalizationSerializer, and it then stays until Load runs
 * again or ResetStatics drops it. Text lookups end in Find, with GetLocalized adding the step to
 * the default language. Sprites bypass the table: they come from a TexData asset per key, whose
 * own fallback is its first entry, not the default language.
 */
#include "kit/localization/LocalizationController.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Resources.h"
#include "kit/localization/LanguageController.h"
#include "kit/localization/LocalizationSerializer.h"

namespace FelsorSDK::Localization {

namespace {

// The comma expression registers the reset during static initialization and gives the constant its
// value; nothing has to read it.
const bool g_resetRegistered =
    (Engine::RegisterStaticReset([] { LocalizationController::ResetStatics(); }), true);

constexpr const char* kImagePrefix = "QDLocalization/";

// Holds a reference to the list inside a TexData, so it must not be used after that object is
// gone.
struct SpritesResolver : Engine::ReferenceResolver {
    explicit SpritesResolver(std::vector<TextureLocalized>& target) : sprs(target) {}
    void Resolve(const Engine::Json& value, const std::string& field) override {
        (void)field;
        if (!value.is_array()) Engine::detail::ThrowFieldType("an array of localized sprites", value);
        // Entries gather in a local list that replaces the target at the very end, so an exception
        // on a bad entry leaves the old list whole.
        std::vector<TextureLocalized> read;
        for (const auto& entry : value) {
            if (!entry.is_object()) Engine::detail::ThrowFieldType("a localized sprite", entry);
            TextureLocalized texture;
            // A missing code reads as 43, the slot of "Unknown" in the language name table.
            texture.language = static_cast<SystemLanguage>(entry.value("language", 43));
            // An entry without a sprite name is still kept. A lookup for its language then finds
            // it and yields no sprite, instead of moving on to the first entry.
            if (entry.contains("sprite") && entry["sprite"].is_string())
                texture.sprite =
                    Engine::UI::Sprite::Create(entry["sprite"].get<std::string>(),
                                               {entry.value("width", 0.0f), entry.value("height", 0.0f)});
            read.push_back(std::move(texture));
        }
        sprs = std::move(read);
    }
    std::vector<TextureLocalized>& sprs;
};

} // namespace

const TextureLocalized& TexData::GetTex(SystemLanguage lang) {
    for (const auto& texture : sprs)
        if (texture.language == lang) return texture;
    if (sprs.empty()) {
        Engine::Debug::LogError("Invalid TexData " + GetName());
        // The added entry gives the returned reference something to point at. It also means the
        // error is logged once, as the list is no longer empty next time.
        sprs.emplace_back();
    }
    return sprs.front();
}

void TexData::DeclareFields(Engine::FieldRegistry& fields) {
    Engine::ScriptableObject::DeclareFields(fields);
    fields.Reference("sprs", std::make_shared<SpritesResolver>(sprs));
}

void TexData::RegisterAssetType() {
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<TexData>(TypeName);
}

void LocalizationController::ResetStatics() {
    _txtData.reset();
    _keys.clear();
    _languages.clear();
}

void LocalizationController::Load() {
    const Translations translations = LocalizationSerializer::LoadTranslations();
    // An engaged optional marks the table as loaded even when it holds no records, so a failed
    // load is not repeated by each lookup.
    if (!_txtData) _txtData.emplace();
    _txtData->clear();
    _keys.clear();
    _languages.clear();
    for (const auto& [language, texts] : translations) {
        if (std::find(_languages.begin(), _languages.end(), language) == _languages.end())
            _languages.push_back(language);
        for (const auto& [key, text] : texts) {
            if (std::find(_keys.begin(), _keys.end(), key) == _keys.end()) _keys.push_back(key);
            _txtData->push_back({language, key, text});
        }
    }
}

void LocalizationController::EnsureLoaded() {
    if (!_txtData) Load();
}

// The pointer leads into the table and dies with the next Load or ResetStatics. If a key occurs
// twice in a language, the first row wins.
const LocalizedString* LocalizationController::Find(const std::string& key, SystemLanguage lang) {
    EnsureLoaded();
    for (const auto& record : *_txtData)
        if (record.language == lang && record.key == key) return &record;
    return nullptr;
}

bool LocalizationController::IsExist(const std::string& key, SystemLanguage lang) {
    return Find(key, lang) != nullptr;
}

// The returned language tells which step matched: a key asked for in French but present just in
// the default English comes back marked English. A record with an empty text counts as found and
// stops the search.
LocalizedString LocalizationController::GetLocalized(const std::string& key, SystemLanguage lang) {
    if (const auto* record = Find(key, lang)) return *record;
    const SystemLanguage fallback = LanguageController::languageDefault();
    if (lang != fallback)
        if (const auto* record = Find(key, fallback)) return *record;
    return {fallback, key, ""};
}

std::string LocalizationController::GetLocalizedString(const std::string& key) {
    return GetLocalized(key, LanguageController::languageSelected()).value;
}

std::string LocalizationController::GetLocalizedString(const std::string& key, SystemLanguage lang) {
    return GetLocalized(key, lang).value;
}

Engine::UI::SpriteRef LocalizationController::GetLocalizedSprite(const std::string& key) {
    return GetLocalizedSprite(key, LanguageController::languageSelected());
}

Engine::UI::SpriteRef LocalizationController::GetLocalizedSprite(const std::string& key,
                                                                 SystemLanguage lang) {
    if (key.empty()) {
        Engine::Debug::LogError("Invalid empty key");
        return nullptr;
    }
    // The type is registered ahead of the load; repeats do nothing, since RegisterAssetType checks
    // first.
    TexData::RegisterAssetType();
    const std::string path = kImagePrefix + key;
    std::shared_ptr<TexData> data;
    // The existence check takes the "assets/" prefix and the load does not: key "logo" is checked
    // as "assets/QDLocalization/logo" and loaded as "QDLocalization/logo".
    if (Engine::Resources::Resolve("assets/" + path)) data = Engine::Assets::Load<TexData>(path);
    if (!data) {
        Engine::Debug::LogError("No asset for " + key);
        return nullptr;
    }
    return data->GetTex(lang).sprite;
}

void LocalizationController::Log(const std::string& msg) {
    Engine::Debug::Log("[Localization]: " + msg);
}

const std::vector<std::string>& LocalizationController::Keys() {
    EnsureLoaded();
    return _keys;
}

const std::vector<SystemLanguage>& LocalizationController::Languages() {
    EnsureLoaded();
    return _languages;
}

} // namespace FelsorSDK::Localization
