#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/UIBehaviour.h"

namespace FelsorSDK::Cheats {

// Whether this install belongs to a debug user, from the platform SDK's remote values; told again
// each time the SDK finishes its start-up.
class DevelopmentModeChecker : public Engine::Behaviour {
public:
    Engine::UI::ListenerEvent<bool> onDevelopmentModeDetected;

    void ValidateState();
    // A listed identifier of this install, else the remote switch "debug_enabled".
    static bool IsAllowedForDebugUser();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSdkInitialized(bool success);
};

// Hides its target in development builds (or shows it, when told so), once, at start.
class DevModeToggle : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> targetObject;
    bool enableInDevMode = true;

protected:
    void Start() override;
};

} // namespace FelsorSDK::Cheats
