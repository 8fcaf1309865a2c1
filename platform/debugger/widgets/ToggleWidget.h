#pragma once

#include <functional>
#include <string>

#include "Engine/Object.h"
#include "debugger/screens/Widget.h"

namespace Engine::UI {
class Button;
class Slider;
class Text;
} // namespace Engine::UI

namespace TessorinSDK::Debugger {

struct ToggleInputData : InputData {
    ToggleInputData() = default;
    ToggleInputData(std::string label, bool value, std::function<void(bool)> onChange)
        : label(std::move(label)), value(value), onChange(std::move(onChange)) {}
    std::string label;
    bool value = false;
    std::function<void(bool)> onChange;
};

// An on/off switch: a 0-to-1 slider flipped by a tap on its button.
class ToggleWidget : public Widget {
public:
    Engine::Ref<Engine::UI::Text> _label;
    Engine::Ref<Engine::UI::Button> _button;
    Engine::Ref<Engine::UI::Slider> _slider;

    void Initialize(std::shared_ptr<InputData> data) override;
    // True while the slider is above 0.
    bool Value() const;
    // Exactly what a tap on the button does.
    void Toggle();
    std::string Caption() const;
};

} // namespace TessorinSDK::Debugger
