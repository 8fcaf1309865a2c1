/*
 * Puts a caption and a click callback on an existing text and button. Initialize does the wiring,
 * and Click fires the same event, so it runs whatever was wired. A missing text or button is
 * skipped.
 */
#include "debugger/widgets/SimpleButtonWidget.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "debugger/DebuggerUtilities.h"

namespace TessorinSDK::Debugger {

void SimpleButtonWidget::Initialize(std::shared_ptr<InputData> data) {
    auto* input = dynamic_cast<ButtonInputData*>(data.get());
    if (!input) {
        DebuggerUtilities::Log("Invalid input data for SimpleButtonWidget. Expected ButtonInputData.",
                               DebuggerUtilities::LogType::Error);
        return;
    }
    SetCaption(input->buttonText);
    if (auto* button = _button.Get()) {
        // Without the clear, a second Initialize would leave the old callback running beside the
        // new one.
        button->onClick.Clear();
        if (input->onClick) button->onClick.Add(input->onClick);
    }
    _isInitialized = true;
}

std::string SimpleButtonWidget::Caption() const {
    auto* text = _text.Get();
    return text ? text->GetText() : std::string();
}

void SimpleButtonWidget::SetCaption(const std::string& caption) {
    if (auto* text = _text.Get()) text->SetText(caption);
}

void SimpleButtonWidget::Click() {
    if (auto* button = _button.Get()) button->onClick.Invoke();
}

} // namespace TessorinSDK::Debugger
