#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdType.h"

namespace Engine::UI {
class Button;
class Text;
} // namespace Engine::UI

namespace TessorinSDK {
class AdService;
}

// A scene's on/off button for every ad: off, a veto through the ad manager refuses each type.
class AdInterstitialsToggle : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Button> toggleButton;
    Engine::Ref<Engine::UI::Text> toggleButtonText;
    Engine::Ref<Engine::UI::Text> statusText;
    bool isInterstitialsEnabled = true;
    // Found when the component starts, initialized or not.
    TessorinSDK::AdService* adService = nullptr;

    void ToggleInterstitials();
    void UpdateStatus();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static bool AlwaysReturnFalse(TessorinSDK::AdType) { return false; }

    // One veto for the component's life, so the one added is the one removed.
    TessorinSDK::AdNetworksManager::TypedAllowChecker _alwaysReturnFalse{&AlwaysReturnFalse};
};
