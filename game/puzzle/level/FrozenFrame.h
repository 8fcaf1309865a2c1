#pragma once

#include <memory>

#include "Engine/Behaviour.h"
#include "Engine/Injection.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/UI/Image.h"
#include "flow/state/PauseManager.h"

namespace UI {

// A frame over the screen that fades in while time is frozen and vanishes when it runs again.
class FrozenFrame : public Engine::Behaviour, public Engine::IInjectable {
public:
    // Scene data.
    Engine::Ref<Engine::UI::Image> _frame;

    void InjectFrom(Engine::DiContainer& container) override;
    void Construct(std::shared_ptr<Infrastructure::PauseManager> pauseManager);

    void EnableFrame();
    void DisableFrame();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Infrastructure::PauseManager> _pauseManager;
    std::shared_ptr<Infrastructure::PauseManager> _subscribed;
    Engine::Color _zeroAlpha = {1, 1, 1, 0};
};

} // namespace UI
