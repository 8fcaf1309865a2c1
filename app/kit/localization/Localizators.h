#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/SpriteRenderer.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "kit/localization/SystemLanguage.h"

namespace FelsorSDK::Localization {

// Puts the translation of its key on its target while enabled and again on every language change.
class ComponentLocalizator : public Engine::Behaviour {
public:
    std::string _key;
    const std::string& Key() const { return _key; }

    virtual void Translate(SystemLanguage lang) = 0;

protected:
    void Awake() override { AwakeLocalizator(); }
    virtual void AwakeLocalizator() {}
    void OnEnable() override;
    void OnDisable() override;
    // "###[Localizator]: " + message + " at path: " + the object's path from the root.
    void LogError(const std::string& message) const;

private:
    void OnLanguageChanged();
};

class TextLocalizator : public ComponentLocalizator {
public:
    // Keeps the text when the key has no text in `lang` nor in the default language.
    void Translate(SystemLanguage lang) override;
    virtual std::string text() = 0;
    virtual void setText(const std::string& value) = 0;
};

class ImageLocalizator : public ComponentLocalizator {
public:
    // Keeps the image when the key has none.
    void Translate(SystemLanguage lang) override;
    virtual Engine::UI::SpriteRef sprite() = 0;
    virtual void setSprite(Engine::UI::SpriteRef value) = 0;
};

class TextUILocalizator : public TextLocalizator {
public:
    Engine::Ref<Engine::UI::Text> _t;
    std::string text() override;
    void setText(const std::string& value) override;

protected:
    void AwakeLocalizator() override;
};

class RichTextLocalizator : public TextLocalizator {
public:
    Engine::Ref<Engine::UI::Text> _t;
    std::string text() override;
    void setText(const std::string& value) override;

protected:
    void AwakeLocalizator() override;
};

class ImageUILocalizator : public ImageLocalizator {
public:
    Engine::Ref<Engine::UI::Image> _img;
    Engine::UI::SpriteRef sprite() override;
    void setSprite(Engine::UI::SpriteRef value) override;
};

// A 2D sprite renderer draws its sprite by name.
class SpriteLocalizator : public ImageLocalizator {
public:
    Engine::Ref<Engine::SpriteRenderer> _sr;
    Engine::UI::SpriteRef sprite() override;
    void setSprite(Engine::UI::SpriteRef value) override;
};

} // namespace FelsorSDK::Localization
