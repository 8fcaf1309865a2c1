/*
 * Fills a captioned text field and forwards its change and end-of-edit events to optional
 * callbacks. Initialize replaces earlier listeners, so the widget can be set up again.
 */
#include "debugger/widgets/InputFieldWidget.h"

#include "Engine/UI/InputField.h"
#include "Engine/UI/Text.h"
#include "debugger/DebuggerUtilities.h"

namespace TessorinSDK::Debugger {

void InputFieldWidget::Initialize(std::shared_ptr<InputData> data) {
    auto* input = dynamic_cast<InputFieldInputData*>(data.get());
    // A wrong or null input is logged and leaves the widget as it was, with the initialized flag
    // not set here.
    if (!input) {
        DebuggerUtilities::Log("Invalid input data for InputFieldWidget. Expected InputFieldInputData. Got " +
                                   InputClassName(data.get()),
                               DebuggerUtilities::LogType::Error);
        return;
    }
    if (auto* label = _label.Get()) label->SetText(input->label);
    if (auto* field = _inputField.Get()) {
        // Before any listener is attached, so no callback fires for the first text.
        field->onValueChanged.Clear();
        field->onEndEdit.Clear();
        field->SetText(input->value);
        // The callback is copied into the listener, so it does not depend on the input object
        // staying alive. An empty one is not attached, since calling an empty std::function
        // throws.
        if (auto onChanged = input->onValueChanged)
            field->onValueChanged.Add([onChanged](const std::string& text) { onChanged(text); });
        if (auto onEnd = input->onEndEdit)
            field->onEndEdit.Add([onEnd](const std::string& text) { onEnd(text); });
    }
    _isInitialized = true;
}

// Reads the live field, including what the user has typed; empty if the field is missing.
std::string InputFieldWidget::Text() const {
    auto* field = _inputField.Get();
    return field ? field->GetText() : std::string();
}

} // namespace TessorinSDK::Debugger
