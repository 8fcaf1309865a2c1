#pragma once

#include <vector>

#include "Engine/Easing.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"
#include "Engine/Tween.h"
#include "Engine/UI/RectTransform.h"
#include "flow/menu/BonusLevelLoader.h"
#include "ui/buttons/DayButton.h"
#include "ui/buttons/MyButton.h"
#include "ui/popups/MyPopup.h"

namespace UI::Popups {

// The month's bonus days: a sheet that slides up from below with a button for every day of the
// month, today selected, and under them the plain play button (today or later, not started) or
// the play-for-a-reward button (a past day, or a day already started).
class CalendarPopup : public MyPopup, public Infrastructure::ICalendarPopup {
public:
    // Scene data.
    Engine::Ref<Buttons::DayButton> _dayButtonPrefab;
    Engine::Ref<Engine::Transform> _daysContainer;
    Engine::Ref<Buttons::MyButton> _playRewardButton;
    Engine::Ref<Buttons::MyButton> _playButton;
    Engine::Ref<Engine::UI::RectTransform> _popupTransform;
    float _showDuration = 0.5f;
    float _hideDuration = 0.2f;
    Engine::Easing _showEase = Engine::Easing::OutBack;
    Engine::Easing _hideEase = Engine::Easing::InBack;

    Buttons::MyButton* PlayRewardButton() const { return _playRewardButton.Get(); }
    Buttons::MyButton* PlayButton() const { return _playButton.Get(); }
    Buttons::DayButton* SelectedDayButton() const { return _selectedDayButton.Get(); }
    // This month's day buttons, in day order.
    const std::vector<Engine::Ref<Buttons::DayButton>>& DayButtons() const { return _dayButtons; }

    // 0 while no day is selected.
    int SelectedDayNumber() const override;

    void Show() override;
    // OnHide comes once the sheet has slid out.
    void Hide() override;

    Engine::Vector2 DefaultAnchoredPosition() const { return _defaultAnchoredPosition; }
    Engine::Vector2 HideAnchoredPosition() const { return _hideAnchoredPosition; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ClearDays();
    void BuildMonth();
    void DayClicked(Buttons::DayButton* button);
    void SelectDay(Buttons::DayButton* button);
    void RefreshPlayButtons();
    void PlayClicked() { OnPlayClicked.Invoke(); }
    void PlayRewardClicked() { OnPlayRewardClicked.Invoke(); }

    std::vector<Engine::Ref<Buttons::DayButton>> _dayButtons;
    Engine::Ref<Buttons::DayButton> _selectedDayButton;
    Engine::Vector2 _defaultAnchoredPosition;
    Engine::Vector2 _hideAnchoredPosition;
    Engine::Tween _moveTween;
};

} // namespace UI::Popups
