#pragma once

#include <memory>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"

namespace Engine::UI {
class Button;
}

namespace TessorinSDK {
class UIGameEvent;
}

namespace TessorinSDK::Debugger {

// The button that opens "PanelDebugger"; with the debugger off it removes its own object.
class DebugPanelAccessButton : public Engine::Behaviour {
public:
    static constexpr const char* kPanelName = "PanelDebugger";

    std::shared_ptr<UIGameEvent> _uiGameEvent;
    Engine::Ref<Engine::UI::Button> _button;

    // Opens the panel once the SDK is initialized; before that, nothing.
    void AccessButtonClicked();

protected:
    void Awake() override;
};

} // namespace TessorinSDK::Debugger
