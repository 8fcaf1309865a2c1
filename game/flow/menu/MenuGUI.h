#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"

namespace Infrastructure {

// The menu's controls.
class MenuGUI : public Engine::Behaviour {
public:
    // Scene data.
    Engine::Ref<Engine::UI::Button> _nextButton;
    Engine::Ref<Engine::UI::Button> _healthButton;
    Engine::Ref<Engine::UI::Button> _leaderButton;
    Engine::Ref<Engine::UI::Button> _starButton;
    Engine::Ref<Engine::UI::Text> _levelNumber;

    Engine::UI::Button* NextButton() const { return _nextButton.Get(); }
    Engine::UI::Button* HealthButton() const { return _healthButton.Get(); }
    Engine::UI::Button* LeaderboardButton() const { return _leaderButton.Get(); }
    Engine::UI::Button* StarButton() const { return _starButton.Get(); }
    Engine::UI::Text* LevelNumber() const { return _levelNumber.Get(); }
};

} // namespace Infrastructure
