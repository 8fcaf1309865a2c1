#pragma once

#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "core/ui/UIButtonExtension.h"

// Shows one set of objects while a smart button is interactable and the other while it is not.
class UIButtonContentSwitcher : public Engine::Behaviour {
public:
    // Scene data.
    Engine::Ref<TessorinSDK::UIButtonExtension> buttonExtension;
    // Active exactly while the button is interactable.
    std::vector<Engine::Ref<Engine::GameObject>> disableWhenInactive;
    // Active exactly while it is not.
    std::vector<Engine::Ref<Engine::GameObject>> enableWhenInactive;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(bool interactable);
};
