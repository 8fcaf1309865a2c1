/*
 * Keeps the text or image of a game object in step with the selected language. The base class
 * listens for language changes while enabled and calls Translate, which looks up the key and hands
 * the result to setText or setSprite. The concrete classes differ in the component they write to,
 * which they fetch on demand and keep.
 */
#include "kit/localization/Localizators.h"

#include <vector>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Transform.h"
#include "kit/localization/LanguageController.h"
#include "kit/localization/LocalizationController.h"

namespace FelsorSDK::Localization {

void ComponentLocalizator::OnEnable() {
    LanguageController::onLanguageChanged += Engine::Action(this, &ComponentLocalizator::OnLanguageChanged);
    // Changes made while the object was disabled raised no call here, so the current language is
    // applied at once.
    Translate(LanguageController::languageSelected());
}

void ComponentLocalizator::OnDisable() {
    // Builds the same object and method pair as OnEnable, so that the removal names the handler
    // added there.
    LanguageController::onLanguageChanged -= Engine::Action(this, &ComponentLocalizator::OnLanguageChanged);
}

void ComponentLocalizator::OnLanguageChanged() {
    // The event carries no language, so the selection is read again.
    Translate(LanguageController::languageSelected());
}

void ComponentLocalizator::LogError(const std::string& message) const {
    std::vector<std::string> names;
    for (Engine::Transform* at = GetGameObject()->GetTransform(); at; at = at->GetParent())
        names.push_back(at->GetGameObject()->GetName());
    std::string path;
    // Names were collected from the object upwards and are joined in reverse: Button, Panel, Root
    // becomes "Root/Panel/Button".
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        path += (path.empty() ? "" : "/") + *it;
    Engine::Debug::LogError("###[Localizator]: " + message + " at path: " + path);
}

void TextLocalizator::Translate(SystemLanguage lang) {
    // Checked first because the lookup returns an empty text for an unknown key, which would
    // otherwise wipe the label.
    if (!LocalizationController::IsExist(_key, lang) &&
        !LocalizationController::IsExist(_key, LanguageController::languageDefault())) {
        LogError("No translation for key " + _key);
        return;
    }
    setText(LocalizationController::GetLocalizedString(_key, lang));
}

void ImageLocalizator::Translate(SystemLanguage lang) {
    if (auto image = LocalizationController::GetLocalizedSprite(_key, lang)) setSprite(std::move(image));
}

void TextUILocalizator::AwakeLocalizator() {
    _t = GetComponent<Engine::UI::Text>();
}
std::string TextUILocalizator::text() {
    // Fetched here too, so the text can be read or set before Awake has run.
    if (!_t) _t = GetComponent<Engine::UI::Text>();
    return _t ? _t->GetText() : std::string();
}
void TextUILocalizator::setText(const std::string& value) {
    if (!_t) _t = GetComponent<Engine::UI::Text>();
    if (_t) _t->SetText(value);
}

void RichTextLocalizator::AwakeLocalizator() {
    _t = GetComponent<Engine::UI::Text>();
}
std::string RichTextLocalizator::text() {
    if (!_t) _t = GetComponent<Engine::UI::Text>();
    return _t ? _t->GetText() : std::string();
}
void RichTextLocalizator::setText(const std::string& value) {
    if (!_t) _t = GetComponent<Engine::UI::Text>();
    if (!_t) return;
    // Switched on with each write, so the markup setting holds even if something turned it off in
    // between.
    _t->SetRichText(true);
    _t->SetText(value);
}

Engine::UI::SpriteRef ImageUILocalizator::sprite() {
    // There is no Awake step for images; the component is looked up at first use and again as long
    // as none is found.
    if (!_img) _img = GetComponent<Engine::UI::Image>();
    return _img ? _img->GetSprite() : nullptr;
}
void ImageUILocalizator::setSprite(Engine::UI::SpriteRef value) {
    if (!_img) _img = GetComponent<Engine::UI::Image>();
    if (_img) _img->SetSprite(std::move(value));
}

Engine::UI::SpriteRef SpriteLocalizator::sprite() {
    if (!_sr) _sr = GetComponent<Engine::SpriteRenderer>();
    if (!_sr || _sr->GetSpriteName().empty()) return nullptr;
    // The renderer stores just a name, so a sprite object is created for each call, with an empty
    // size.
    return Engine::UI::Sprite::Create(_sr->GetSpriteName(), {});
}
void SpriteLocalizator::setSprite(Engine::UI::SpriteRef value) {
    if (!_sr) _sr = GetComponent<Engine::SpriteRenderer>();
    // Only the name reaches the renderer; the sprite's size is not used.
    if (_sr && value) _sr->SetSpriteName(value->name);
}

} // namespace FelsorSDK::Localization
