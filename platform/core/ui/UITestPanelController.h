#pragma once

#include <memory>
#include <string>

#include "Engine/Object.h"
#include "core/ui/UIPanel.h"

namespace Engine::UI {
class Text;
class Button;
} // namespace Engine::UI

namespace TessorinSDK {

struct UITestPanelData : UIPanelData {
    UITestPanelData() { panelName = "PanelTest"; }
    std::string title;
};

// A panel that shows the title it is opened with.
class UITestPanelController : public UIPanelController {
public:
    Engine::Ref<Engine::UI::Text> _text;
    Engine::Ref<Engine::UI::Button> _button;

    void Init(std::shared_ptr<UIPanelData> data) override;
    void OnButtonClick() {}
};

} // namespace TessorinSDK
