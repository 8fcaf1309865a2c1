#pragma once

#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/UI/Text.h"
#include "ui/buttons/MyButton.h"
#include "ui/popups/MyPopup.h"

namespace UI::Popups {

// Asks before a level restarts: for a life, and for coins or a video as the economy allows.
// The scene binds the restarts to the buttons; the popup only hides on the life restart.
class RestartPopup : public MyPopup {
public:
    // Scene data.
    Engine::Ref<Buttons::MyButton> _restartByHealth;
    Engine::Ref<Buttons::MyButton> _restartByCoin;
    Engine::Ref<Buttons::MyButton> _restartByReward;
    Engine::Ref<Engine::UI::Text> _coinPrice;

    Buttons::MyButton* RestartByHealth() const { return _restartByHealth.Get(); }
    Buttons::MyButton* RestartByCoin() const { return _restartByCoin.Get(); }
    Buttons::MyButton* RestartByReward() const { return _restartByReward.Get(); }

    void Show() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HideFromButton() { Hide(); }
    static Engine::Routine ChooseButtons(Engine::Ref<RestartPopup> self);
};

} // namespace UI::Popups
