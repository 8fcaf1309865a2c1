#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/ScriptableObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "kit/localization/SystemLanguage.h"

// One language's flag and the name it is shown by.
struct Language {
    FelsorSDK::Localization::SystemLanguage lang = FelsorSDK::Localization::SystemLanguage::Unknown;
    std::string DisplayName;
    Engine::UI::SpriteRef Sprite;
};

// The languages a language button can show: an asset whose "Languages" lists objects with a
// "lang" code, a "DisplayName" and a "Sprite" name (with "width" and "height" in pixels).
class LanguageScriptable : public Engine::ScriptableObject {
public:
    static constexpr const char* TypeName = "LanguageScriptable";
    // Where a button without a list of its own loads one.
    static constexpr const char* ResourcePath = "EnabledLanguages";

    std::vector<Language> Languages;

    // The first record of `lang`, if any.
    const Language* Find(FelsorSDK::Localization::SystemLanguage lang) const;

    void DeclareFields(Engine::FieldRegistry& fields) override;
    static void RegisterAssetType();
};

// A button that steps through the enabled languages, showing the current one's flag and name.
class LanguageChangerButton : public Engine::Behaviour {
public:
    // Scene data; the list is loaded on wake when not set.
    std::shared_ptr<LanguageScriptable> _lang;
    Engine::Ref<Engine::UI::Text> _displayName;
    // Taken from the same object on wake.
    Engine::Ref<Engine::UI::Button> _button;
    Engine::Ref<Engine::UI::Image> _icon;
    // The current language's place among the enabled ones; -1 when it is not one of them.
    int _curIndex = -1;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ChangeLanguage();
    void Show(FelsorSDK::Localization::SystemLanguage lang);
};
