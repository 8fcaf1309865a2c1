#pragma once

#include "Engine/Object.h"
#include "Engine/Transform.h"
#include "Engine/UI/Text.h"
#include "flow/state/RewardType.h"
#include "puzzle/boosters/IBoosterButton.h"
#include "ui/buttons/MyButton.h"

namespace UI::Buttons {

// A booster's button in the HUD with its count badge, or a plus badge when none are left.
class BoosterButton : public MyButton, public Gameplay::IBoosterButton {
public:
    // Scene data.
    Engine::Ref<Engine::Transform> _countPlace;
    Engine::Ref<Engine::Transform> _plus;
    Engine::Ref<Engine::UI::Text> _counter;

    void RefreshBoosterCount(Infrastructure::RewardType rewardType) override;
    void Show(bool immediate = false) override { MyButton::Show(immediate); }
    void Hide(bool immediate = false) override { MyButton::Hide(immediate); }
    Engine::Event<>& Clicked() override { return OnClick; }

protected:
    void OnEnable() override;
};

// Keeps its interactable state through shows and hides: only the reward's own checks set it.
class RewardButton : public MyButton {
protected:
    void Awake() override;

private:
    void SetInteractableByReward(bool flag) { SetManualInteractable(true, flag); }
};

// Marks the settings menu's close button.
class HideSettingsButton : public MyButton {};

} // namespace UI::Buttons
