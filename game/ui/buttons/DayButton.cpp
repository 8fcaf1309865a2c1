/*
 * Dresses one calendar button for its day: Initialize compares the day's number with the current
 * date and chooses picture, text colour, completion mark and whether it can be pressed. Selection
 * is separate and only changes the button's size.
 */
#include "ui/buttons/DayButton.h"

#include <string>

#include "Engine/PlayerPrefs.h"
#include "flow/state/Statistics.h"

namespace UI::Buttons {

// Worked out anew on each call, so the answer follows the date. With today at 10, button 9 is
// Past, 10 is Presently and 11 is Feature.
DayState DayButton::State() const {
    const int today = Infrastructure::Statistics::CurrentDate();
    if (_buttonNumber < today) return DayState::Past;
    if (_buttonNumber > today) return DayState::Feature;
    return DayState::Presently;
}

void DayButton::Initialize(int buttonIndex) {
    // The index counts from 0 and days from 1, so index 0 is day 1. State reads this number, so it
    // has to be set first.
    _buttonNumber = buttonIndex + 1;
    const DayState state = State();
    if (_image && _dayButtonConfig) {
        switch (state) {
        case DayState::Past:
            _image->SetOverrideSprite(_dayButtonConfig->PastDaySprite());
            break;
        case DayState::Presently:
            _image->SetOverrideSprite(_dayButtonConfig->PresentlyDaySprite());
            break;
        case DayState::Feature:
            _image->SetOverrideSprite(_dayButtonConfig->FeatureDaySprite());
            break;
        }
    }
    if (state == DayState::Feature) SetInteractable(false);
    // Day 5 reads the key "BonusDay_5_Complete"; a key that was never saved gives 0 and hides the
    // mark.
    if (_completeMark)
        _completeMark->SetEnabled(
            Engine::PlayerPrefs::GetInt("BonusDay_" + std::to_string(_buttonNumber) + "_Complete", 0) == 1);
    if (_dayNumberText) {
        _dayNumberText->SetText(std::to_string(_buttonNumber));
        const bool feature = state == DayState::Feature;
        if (useMaterial)
            _dayNumberText->SetColor(feature ? _darkText : _lightText);
        else
            _dayNumberText->SetColor(feature ? _transparentColor : _solidColor);
    }
}

void DayButton::Select() {
    SetSelected(true);
}

void DayButton::Deselect() {
    SetSelected(false);
}

void DayButton::SetSelected(bool selected) {
    // Selecting a selected button again does not start another tween.
    if (_isSelected == selected) return;
    _isSelected = selected;
    const float scale = selected ? 1.1f : 1.0f;
    Engine::Tweens::Scale(GetTransform(), {scale, scale, scale}, 0.1f).BindTo(GetTransform());
}

} // namespace UI::Buttons
