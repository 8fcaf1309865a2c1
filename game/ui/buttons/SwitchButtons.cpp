/*
 * Connects the settings screen's buttons to the sound, vibration and language state. The two
 * switches override ClickButton, flip the setting and then redraw from it, so they keep no copy of
 * their own. The language buttons listen to OnClick instead; a language button's mark is refreshed
 * by the language change event, not by the click itself.
 */
#include "ui/buttons/SwitchButtons.h"

#include "flow/state/MyVibration.h"
#include "flow/state/Settings.h"
#include "kit/core/Helper.h"
#include "kit/core/LocalizationSource.h"
#include "ui/popups/PopupService.h"
#include "ui/popups/SimplePopups.h"

namespace UI::Buttons {

using Infrastructure::Settings;

void SoundButton::ClickButton() {
    // The tap's own sound plays before the switch turns.
    MyButton::ClickButton();
    Settings::SetSoundEnabled(!Settings::SoundEnabled());
    UpdateImage();
}

void SoundButton::UpdateImage() {
    if (_targetImage) _targetImage->SetSprite(Settings::SoundEnabled() ? _onImage : _offImage);
}

void VibroButton::ClickButton() {
    MyButton::ClickButton();
    Settings::SetVibrationEnabled(!Settings::VibrationEnabled());
    // Read again after the flip, so this extra tick comes when vibration has just been switched on
    // and not when it goes off.
    if (Settings::VibrationEnabled())
        Infrastructure::MyVibration::Haptic(Infrastructure::MyHapticTypes::LightImpact);
    UpdateImage();
}

void VibroButton::UpdateImage() {
    if (_targetImage) _targetImage->SetSprite(Settings::VibrationEnabled() ? _onImage : _offImage);
}

std::vector<std::string> LanguageButton::GetAllLanguages() {
    auto& source = Utils::LocalizationSource::Current;
    // Without a localization source the list is empty.
    return source ? source->Languages() : std::vector<std::string>{};
}

void LanguageButton::Start() {
    OnClick += Engine::Action(this, &LanguageButton::SwitchLanguage);
    Utils::LocalizationSource::OnLanguageChanged += Engine::Action(this, &LanguageButton::UpdateSelection);
    // Tells OnDestroy that Start has run and there is a listener to remove.
    _subscribed = true;
}

void LanguageButton::OnDestroy() {
    MyButton::OnDestroy();
    // OnLanguageChanged is static and outlives the button, so a listener left behind would point
    // to a destroyed object.
    if (_subscribed)
        Utils::LocalizationSource::OnLanguageChanged -=
            Engine::Action(this, &LanguageButton::UpdateSelection);
}

void LanguageButton::SwitchLanguage() {
    Utils::Helper::SetLanguage(_targetLanguage);
}

void LanguageButton::UpdateSelection() {
    if (!_selection) return;
    auto& source = Utils::LocalizationSource::Current;
    // With no source loaded, no language counts as current and the mark is hidden.
    const bool current = source && source->CurrentLanguage() == _targetLanguage;
    // The mark is hidden by a fully transparent color; its object stays active.
    _selection->SetColor(current ? Engine::Color{1, 1, 1, 1} : Engine::Color{0, 0, 0, 0});
}

void LanguagePanelButton::Awake() {
    MyButton::Awake();
    // ShowPanel is static, so the action needs no object.
    OnClick += Engine::Action(&LanguagePanelButton::ShowPanel);
}

void LanguagePanelButton::OnDestroy() {
    MyButton::OnDestroy();
    OnClick -= Engine::Action(&LanguagePanelButton::ShowPanel);
}

void LanguagePanelButton::ShowPanel() {
    Popups::PopupService::ShowPopup<Popups::LanguagePanel>();
}

} // namespace UI::Buttons
