#pragma once

#include "Engine/UI/Button.h"
#include "puzzle/tutorials/targets/TargetBase.h"

namespace Gameplay::Tutorials::Targets {

// Completes on the next click of its button.
class ButtonTarget : public TargetBase {
public:
    Engine::Ref<Engine::UI::Button> _button;

    void OnStart() override;
    void OnClick();

protected:
    void OnDestroy() override;
};

// Stores the first tutorial as done and completes.
class CompleteTutorialTarget : public TargetBase {
public:
    void OnStart() override;
};

} // namespace Gameplay::Tutorials::Targets
