#pragma once

#include <functional>
#include <string>

#include "Engine/Object.h"
#include "debugger/screens/Widget.h"

namespace Engine::UI {
class Button;
class Text;
} // namespace Engine::UI

namespace TessorinSDK::Debugger {

struct ButtonInputData : InputData {
    ButtonInputData() = default;
    ButtonInputData(std::string buttonText, std::function<void()> onClick)
        : buttonText(std::move(buttonText)), onClick(std::move(onClick)) {}
    std::string buttonText;
    std::function<void()> onClick;
};

class SimpleButtonWidget : public Widget {
public:
    Engine::Ref<Engine::UI::Text> _text;
    Engine::Ref<Engine::UI::Button> _button;

    void Initialize(std::shared_ptr<InputData> data) override;
    std::string Caption() const;
    // Changes the caption of a built button (the screens' mode and filter buttons).
    void SetCaption(const std::string& text);
    void Click();
};

} // namespace TessorinSDK::Debugger
