#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Object.h"
#include "Engine/UI/Image.h"
#include "ui/buttons/MyButton.h"

namespace UI::Buttons {

// The sound switch: flips the sound setting after its own click sound.
class SoundButton : public MyButton {
public:
    // Scene data.
    Engine::Ref<Engine::UI::Image> _targetImage;
    Engine::UI::SpriteRef _onImage;
    Engine::UI::SpriteRef _offImage;

    void ClickButton() override;

protected:
    void Start() override { UpdateImage(); }

private:
    void UpdateImage();
};

// The vibration switch; switching it on plays one sample tick.
class VibroButton : public MyButton {
public:
    // Scene data.
    Engine::Ref<Engine::UI::Image> _targetImage;
    Engine::UI::SpriteRef _onImage;
    Engine::UI::SpriteRef _offImage;

    void ClickButton() override;

protected:
    void Start() override { UpdateImage(); }

private:
    void UpdateImage();
};

// Picks one language of the localization package; its mark shows whether it is the current one.
class LanguageButton : public MyButton {
public:
    // Scene data.
    Engine::Ref<Engine::UI::Image> _selection;
    std::string _targetLanguage;

    static std::vector<std::string> GetAllLanguages();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SwitchLanguage();
    void UpdateSelection();
    bool _subscribed = false;
};

// Opens the language panel.
class LanguagePanelButton : public MyButton {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void ShowPanel();
};

} // namespace UI::Buttons
