#pragma once

#include "Engine/Object.h"
#include "puzzle/resources/CoinRewardView.h"
#include "ui/buttons/LeaderboardButton.h"
#include "ui/buttons/MyButton.h"
#include "ui/windows/CanvasBasedWindow.h"

namespace UI::Windows {

// Shown when a level is won: the coin reward and the continue button.
class VictoryWindow : public CanvasBasedWindow, public Gameplay::IVictoryWindow {
public:
    // Scene data.
    Engine::Ref<Buttons::MyButton> _continueButton;
    Engine::Ref<Buttons::LeaderboardButton> _leaderboardButton;

    Buttons::MyButton* ContinueButton() const { return _continueButton.Get(); }

    void Enable(bool value, float delay = -1.0f, float duration = -1.0f) override;
    Engine::Event<bool>& OnEnabledEvent() override { return OnEnabled; }
};

} // namespace UI::Windows
