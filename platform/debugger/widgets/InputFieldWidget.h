/*
 * Declares a text field with a caption and the input data that configures it. The input carries
 * the first text and two callbacks, which Initialize connects to the field's events.
 */
#pragma once

#include <functional>
#include <string>

#include "Engine/Object.h"
#include "debugger/screens/Widget.h"

namespace Engine::UI {
class InputField;
class Text;
} // namespace Engine::UI

namespace TessorinSDK::Debugger {

// A default-constructed input has empty texts and no callbacks, which Initialize accepts.
struct InputFieldInputData : InputData {
    InputFieldInputData() = default;
    InputFieldInputData(std::string label, std::string value,
                        std::function<void(const std::string&)> onValueChanged,
                        std::function<void(const std::string&)> onEndEdit)
        : label(std::move(label)), value(std::move(value)), onValueChanged(std::move(onValueChanged)),
          onEndEdit(std::move(onEndEdit)) {}
    std::string label;
    std::string value;
    // Attached to the field's value-changed event; may be empty.
    std::function<void(const std::string&)> onValueChanged;
    // Attached to the field's end-edit event, separately from the one above; may be empty too.
    std::function<void(const std::string&)> onEndEdit;
};

class InputFieldWidget : public Widget {
public:
    Engine::Ref<Engine::UI::Text> _label;
    // Can be unset: Initialize then skips the text and callbacks, and Text() returns an empty
    // string.
    Engine::Ref<Engine::UI::InputField> _inputField;

    void Initialize(std::shared_ptr<InputData> data) override;
    std::string Text() const;
};

} // namespace TessorinSDK::Debugger
