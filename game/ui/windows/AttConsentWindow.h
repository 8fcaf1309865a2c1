#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Object.h"

namespace UI::Buttons {
class MyButton;
}

namespace TessorinSDK {

// The tracking-consent window: its confirm button raises the event and closes the window.
class AttConsentWindow : public Engine::Behaviour {
public:
    Engine::Event<> OnAttConsentEvent;
    // Scene data.
    Engine::Ref<UI::Buttons::MyButton> _consentButton;

    void HandleConsent();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace TessorinSDK
