#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Injection.h"

namespace Infrastructure {

// The menu scene's scope: the project's pause manager and level durations, for the menu and
// the level scenes loaded over it.
class MainMenuInstaller : public Engine::Behaviour {
public:
    void Configure(Engine::DiContainer& builder);

protected:
    void Awake() override;
};

} // namespace Infrastructure
