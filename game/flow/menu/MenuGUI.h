/*
 * Gathers the menu's buttons, tab bar and level label in one scene component and hands them to
 * other code as plain pointers; it has no behaviour of its own.
 */
#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/Text.h"
#include "ui/ButtonTabs.h"
#include "ui/buttons/LeaderboardButton.h"
#include "ui/buttons/MyButton.h"

namespace Infrastructure {

// The menu's controls.
class MenuGUI : public Engine::Behaviour {
public:
    // Scene data.
    Engine::Ref<UI::Buttons::MyButton> _nextButton;
    Engine::Ref<UI::Buttons::MyButton> _healthButton;
    Engine::Ref<UI::Buttons::LeaderboardButton> _leaderButton;
    Engine::Ref<UI::Buttons::MyButton> _starButton;
    Engine::Ref<UI::ButtonTabs> _buttonTabs;
    Engine::Ref<Engine::UI::Text> _levelNumber;

    // The getters pass on whatever the scene reference yields and check nothing. A reference can
    // yield null, as RewardTextGetter's test of its label shows, so callers have to test the
    // result themselves.
    UI::Buttons::MyButton* NextButton() const { return _nextButton.Get(); }
    UI::Buttons::MyButton* HealthButton() const { return _healthButton.Get(); }
    UI::Buttons::LeaderboardButton* LeaderboardButton() const { return _leaderButton.Get(); }
    UI::Buttons::MyButton* StarButton() const { return _starButton.Get(); }
    UI::ButtonTabs* ButtonTabs() const { return _buttonTabs.Get(); }
    Engine::UI::Text* LevelNumber() const { return _levelNumber.Get(); }
};

} // namespace Infrastructure
