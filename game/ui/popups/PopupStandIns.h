#pragma once

#include "Engine/Object.h"
#include "Engine/UI/UIBehaviour.h"
#include "ui/buttons/MyButton.h"
#include "ui/popups/MyPopup.h"

namespace UI::Popups {

// Stand-in until the health popup's grants land: shows the lives question with its close
// button only; OnGetHealth is raised by nothing yet but the scene UI listens to it.
class HealthPopup : public MyPopup {
public:
    Engine::UI::ListenerEvent<> OnGetHealth;
};

// Stand-in until the restart popup's coin and video choices land: restarting costs a life
// through the restart-by-health button, which hides the popup first.
class RestartPopup : public MyPopup {
public:
    Engine::Ref<Buttons::MyButton> _restartByHealth;
    Engine::Ref<Buttons::MyButton> _restartByCoin;
    Engine::Ref<Buttons::MyButton> _restartByReward;

    Buttons::MyButton* RestartByHealth() const { return _restartByHealth.Get(); }
    Buttons::MyButton* RestartByCoin() const { return _restartByCoin.Get(); }
    Buttons::MyButton* RestartByReward() const { return _restartByReward.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HideFromButton() { Hide(); }
};

} // namespace UI::Popups
