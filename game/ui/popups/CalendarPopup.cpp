/*
 * Runs the month sheet: the day buttons are thrown away and rebuilt whenever the popup is enabled,
 * and the selected day decides which of the two play buttons shows. A click on a day and the
 * automatic choice of today both end in SelectDay, so the play buttons follow either. Show and
 * Hide share one tween and the two positions measured in Awake, and IsEnabled makes a repeated
 * call do nothing. The base popup does the fading around the slide.
 */
#include "ui/popups/CalendarPopup.h"

#include <type_traits>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/PlayerPrefs.h"
#include "flow/controllers/BonusLevelController.h"
#include "flow/state/Statistics.h"
#include "ui/popups/SheetSlide.h"

namespace UI::Popups {

// The popup provider copies the template: a popup that cannot be copied would be left out.
static_assert(std::is_copy_constructible_v<CalendarPopup>);

using Buttons::DayButton;

void CalendarPopup::Awake() {
    MyPopup::Awake();
    if (Engine::UI::RectTransform* sheet = _popupTransform.Get()) {
        // Read before any slide has moved the sheet, since the hidden position and the target of
        // the slide-in both come from it.
        _defaultAnchoredPosition = sheet->GetAnchoredPosition();
        _hideAnchoredPosition = SheetSlide::HiddenPosition(sheet, _defaultAnchoredPosition);
    }
    if (_playButton) _playButton->OnClick += Engine::Action(this, &CalendarPopup::PlayClicked);
    if (_playRewardButton)
        _playRewardButton->OnClick += Engine::Action(this, &CalendarPopup::PlayRewardClicked);
}

void CalendarPopup::OnDestroy() {
    if (_playButton) _playButton->OnClick -= Engine::Action(this, &CalendarPopup::PlayClicked);
    if (_playRewardButton)
        _playRewardButton->OnClick -= Engine::Action(this, &CalendarPopup::PlayRewardClicked);
    MyPopup::OnDestroy();
}

// Built afresh at every opening, so a new day or month shows and today is selected again.
void CalendarPopup::OnEnable() {
    ClearDays();
    BuildMonth();
    const int today = Infrastructure::Statistics::CurrentDate();
    // Dates count from 1 and the list from 0, so the 15th takes entry 14. With an empty list, as
    // after a missing template, the test fails and nothing is selected.
    if (today >= 1 && today <= static_cast<int>(_dayButtons.size()))
        SelectDay(_dayButtons[static_cast<size_t>(today - 1)].Get());
}

void CalendarPopup::ClearDays() {
    for (auto& ref : _dayButtons) {
        if (DayButton* button = ref.Get()) {
            // Out of the layout at once; the object itself goes at the end of the frame.
            button->GetGameObject()->SetActive(false);
            Engine::Object::Destroy(button->GetGameObject());
        }
    }
    // The list empties now although the objects go later, so BuildMonth starts from nothing.
    _dayButtons.clear();
    _selectedDayButton = nullptr;
}

void CalendarPopup::BuildMonth() {
    DayButton* prefab = _dayButtonPrefab.Get();
    if (!prefab) {
        Engine::Debug::LogError("[CalendarPopup] no day button template");
        return;
    }
    const int days = Infrastructure::Statistics::DayInMonth();
    Engine::Ref<CalendarPopup> self = this;
    for (int index = 0; index < days; ++index) {
        DayButton* button = Engine::Instantiate(prefab, _daysContainer.Get());
        if (!button) continue;
        button->Initialize(index);
        _dayButtons.emplace_back(button);
        Engine::Ref<DayButton> day = button;
        // The day buttons die with the popup or at the next opening, with their listeners.
        button->OnClick += Engine::Action([self, day] {
            CalendarPopup* popup = self.Get();
            DayButton* clicked = day.Get();
            if (popup && clicked) popup->DayClicked(clicked);
        });
    }
}

// A click on the selected day changes nothing. Otherwise all buttons are deselected first, so the
// old choice needs no separate lookup.
void CalendarPopup::DayClicked(DayButton* button) {
    if (button->IsSelected()) return;
    for (auto& ref : _dayButtons)
        if (DayButton* other = ref.Get()) other->Deselect();
    SelectDay(button);
}

void CalendarPopup::SelectDay(DayButton* button) {
    if (!button) return;
    button->Select();
    _selectedDayButton = button;
    RefreshPlayButtons();
}

void CalendarPopup::RefreshPlayButtons() {
    DayButton* day = _selectedDayButton.Get();
    if (!day) return;
    // A key that was never written reads as 0, so the day counts as not started. Today with 0
    // makes `plain` true and shows the play button; today with a stored 1, or a past day, shows
    // the reward button.
    const bool started =
        Engine::PlayerPrefs::GetInt(Infrastructure::BonusLevelController::DayStartedKey(day->ButtonNumber()),
                                    0) == 1;
    const bool plain = day->State() != Buttons::DayState::Past && !started;
    if (_playButton) _playButton->GetGameObject()->SetActive(plain);
    if (_playRewardButton) _playRewardButton->GetGameObject()->SetActive(!plain);
}

int CalendarPopup::SelectedDayNumber() const {
    DayButton* day = _selectedDayButton.Get();
    return day ? day->ButtonNumber() : 0;
}

void CalendarPopup::Show() {
    if (IsEnabled) return;
    IsEnabled = true;
    MyPopup::Show();
    if (Engine::UI::RectTransform* sheet = _popupTransform.Get()) {
        // Put at the hidden place first, so the slide starts from there even when the last
        // slide-out was cut short.
        sheet->SetAnchoredPosition(_hideAnchoredPosition);
        _moveTween.Stop();
        _moveTween = SheetSlide::SlideY(sheet, _defaultAnchoredPosition.y, _showDuration, _showEase);
    }
}

void CalendarPopup::Hide() {
    if (!IsEnabled) return;
    // Cleared at once and not after the slide, so Show is accepted while the sheet is still going
    // out.
    IsEnabled = false;
    _moveTween.Stop();
    Engine::UI::RectTransform* sheet = _popupTransform.Get();
    if (!sheet) {
        MyPopup::Hide();
        return;
    }
    Engine::Ref<CalendarPopup> self = this;
    // The base Hide waits for the slide, because its fade ends by switching the object off. It is
    // called by its class name: the virtual Hide would return at the IsEnabled test.
    _moveTween =
        SheetSlide::SlideY(sheet, _hideAnchoredPosition.y, _hideDuration, _hideEase).WhenDone([self] {
            if (CalendarPopup* popup = self.Get()) popup->MyPopup::Hide();
        });
}

} // namespace UI::Popups
