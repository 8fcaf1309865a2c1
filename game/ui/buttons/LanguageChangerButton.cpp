/*
 * Reads the list of languages from an asset and lets a button step through the enabled ones. The
 * enabled languages and their order come from LanguageController, while the asset only supplies
 * the picture and name for each. On wake the button finds its parts and its list, on start it
 * takes up the current language, and each click moves on by one.
 */
#include "ui/buttons/LanguageChangerButton.h"

#include <algorithm>

#include "Engine/GameObject.h"
#include "kit/localization/LanguageController.h"

namespace {

using FelsorSDK::Localization::LanguageController;
using FelsorSDK::Localization::SystemLanguage;

// A missing size counts as 0, but one that is present and not a number is an error.
float Pixels(const Engine::Json& entry, const char* name) {
    if (!entry.contains(name)) return 0.0f;
    if (!entry[name].is_number()) Engine::detail::ThrowFieldType("a number of pixels", entry[name]);
    return entry[name].get<float>();
}

// Fills the language list from the asset's JSON. It keeps a reference to the target list, so that
// list must outlive the resolver.
struct LanguagesResolver : Engine::ReferenceResolver {
    explicit LanguagesResolver(std::vector<Language>& target) : languages(target) {}
    void Resolve(const Engine::Json& value, const std::string& field) override {
        (void)field;
        if (!value.is_array()) Engine::detail::ThrowFieldType("an array of languages", value);
        // Entries are gathered apart and moved over at the end, so an error halfway leaves the old
        // list untouched.
        std::vector<Language> read;
        for (const auto& entry : value) {
            if (!entry.is_object()) Engine::detail::ThrowFieldType("a language", entry);
            Language language;
            // An entry without a code keeps Unknown and is still added to the list.
            if (entry.contains("lang")) {
                if (!entry["lang"].is_number_integer())
                    Engine::detail::ThrowFieldType("a language code", entry["lang"]);
                language.lang = static_cast<SystemLanguage>(entry["lang"].get<int32_t>());
            }
            if (entry.contains("DisplayName")) {
                if (!entry["DisplayName"].is_string())
                    Engine::detail::ThrowFieldType("a text", entry["DisplayName"]);
                language.DisplayName = entry["DisplayName"].get<std::string>();
            }
            // Unlike the other fields, a Sprite that is not a text raises no error; the language
            // just has no picture.
            if (entry.contains("Sprite") && entry["Sprite"].is_string())
                language.Sprite = Engine::UI::Sprite::Create(
                    entry["Sprite"].get<std::string>(), {Pixels(entry, "width"), Pixels(entry, "height")});
            read.push_back(std::move(language));
        }
        languages = std::move(read);
    }
    std::vector<Language>& languages;
};

} // namespace

// The pointer leads into Languages and holds only until that list is changed or replaced.
const Language* LanguageScriptable::Find(SystemLanguage lang) const {
    const auto at = std::find_if(Languages.begin(), Languages.end(),
                                 [lang](const Language& language) { return language.lang == lang; });
    return at == Languages.end() ? nullptr : &*at;
}

void LanguageScriptable::DeclareFields(Engine::FieldRegistry& fields) {
    Engine::ScriptableObject::DeclareFields(fields);
    fields.Reference("Languages", std::make_shared<LanguagesResolver>(Languages));
}

void LanguageScriptable::RegisterAssetType() {
    // Each button without a list calls this, so a type already registered is left alone.
    if (!Engine::Assets::HasType(TypeName)) Engine::Assets::RegisterType<LanguageScriptable>(TypeName);
}

void LanguageChangerButton::Awake() {
    _button = GetComponent<Engine::UI::Button>();
    _icon = GetComponent<Engine::UI::Image>();
    if (!_lang) {
        // The type has to be known before an asset of it can be loaded.
        LanguageScriptable::RegisterAssetType();
        _lang = Engine::Assets::Load<LanguageScriptable>(LanguageScriptable::ResourcePath);
    }
    if (Engine::UI::Button* button = _button.Get())
        button->onClick += Engine::Delegate<void()>(this, &LanguageChangerButton::ChangeLanguage);
}

void LanguageChangerButton::Start() {
    const SystemLanguage current = LanguageController::languageSelected();
    const auto& enabled = LanguageController::languagesEnabled();
    const auto at = std::find(enabled.begin(), enabled.end(), current);
    // With -1 the first click steps to index 0, the first enabled language.
    _curIndex = at == enabled.end() ? -1 : static_cast<int>(at - enabled.begin());
    Show(current);
}

void LanguageChangerButton::OnDestroy() {
    if (Engine::UI::Button* button = _button.Get())
        button->onClick -= Engine::Delegate<void()>(this, &LanguageChangerButton::ChangeLanguage);
}

void LanguageChangerButton::ChangeLanguage() {
    // The list is fetched again on each click, so it may have changed since the last one.
    const auto& enabled = LanguageController::languagesEnabled();
    // No language to step to.
    if (enabled.empty()) return;
    ++_curIndex;
    // With three languages, a step from 2 gives 3, which is past the end and wraps to 0. The same
    // check catches an index left over from a longer list.
    if (_curIndex < 0 || _curIndex >= static_cast<int>(enabled.size())) _curIndex = 0;
    const SystemLanguage next = enabled[static_cast<size_t>(_curIndex)];
    LanguageController::ChangeLanguage(next);
    Show(next);
}

void LanguageChangerButton::Show(SystemLanguage lang) {
    // A language without a record clears both picture and name, so the previous language's do not
    // stay on the button.
    const Language* language = _lang ? _lang->Find(lang) : nullptr;
    if (Engine::UI::Image* icon = _icon.Get()) icon->SetSprite(language ? language->Sprite : nullptr);
    if (Engine::UI::Text* label = _displayName.Get()) label->SetText(language ? language->DisplayName : "");
}
