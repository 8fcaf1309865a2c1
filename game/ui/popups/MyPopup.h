#pragma once

#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/UIBehaviour.h"
#include "ui/buttons/MyButton.h"

namespace UI::Popups {

// Base of the game's popups: fades in and out on its canvas group, hides from its close
// buttons, and tells the game while it is up.
class MyPopup : public Engine::Behaviour {
public:
    // Subscribers run in subscription order; copies start without any.
    Engine::UI::ListenerEvent<> OnShow;
    Engine::UI::ListenerEvent<> OnHide;
    Engine::UI::ListenerEvent<> OnCloseButtonClicked;

    // Scene data.
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
    float _enableDuration = 0.2f;
    std::vector<Engine::Ref<Buttons::MyButton>> _closeButtons;
    bool _playSoundOnShow = true;

    // For the sliding popups' own guard; the base never reads it.
    bool IsEnabled = false;

    bool IsEnabledAndActive() const { return _isEnabledAndActive; }

    virtual void Show();
    virtual void ShowImmediate();
    virtual void Hide();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CloseButtonClicked();
    void PlaySound();

    bool _isEnabledAndActive = false;
};

} // namespace UI::Popups
