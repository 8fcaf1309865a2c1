/*
 * Shows a caption with a value, optionally refreshed through a callback, and adds a variant with a
 * copy button. The displayed text is itself the stored value: reloads overwrite it, and the copy
 * button reads it back.
 */
#include "debugger/widgets/LabelWidget.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "debugger/DebuggerUtilities.h"

namespace TessorinSDK::Debugger {

void LabelWidget::Initialize(std::shared_ptr<InputData> data) {
    auto* input = dynamic_cast<LabelInputData*>(data.get());
    if (!input) {
        DebuggerUtilities::Log("Invalid input data for LabelWidget. Expected LabelInputData.",
                               DebuggerUtilities::LogType::Error);
        return;
    }
    if (auto* label = _label.Get()) label->SetText(input->label);
    if (auto* value = _valueText.Get()) value->SetText(input->valueText);
    // Replaces any earlier callback, so setting up again without one turns a refreshing label into
    // a fixed one.
    _reloadCallback = input->reloadCallback;
    _isInitialized = true;
}

void LabelWidget::Reload() {
    // Labels without a callback keep the text they got in Initialize.
    if (!_reloadCallback) return;
    if (auto* value = _valueText.Get()) value->SetText(_reloadCallback());
}

std::string LabelWidget::ValueText() const {
    auto* value = _valueText.Get();
    return value ? value->GetText() : std::string();
}

std::string LabelWidget::Caption() const {
    auto* label = _label.Get();
    return label ? label->GetText() : std::string();
}

void LabelCopyWidget::Initialize(std::shared_ptr<InputData> data) {
    // Called first to set the texts and the callback; it returns nothing, so a rejected input is
    // not visible here.
    LabelWidget::Initialize(data);
    // Wired even when the input was rejected.
    if (auto* button = _copyButton.Get()) {
        // Keeps repeated setup from stacking listeners and copying more than once per click.
        button->onClick.Clear();
        Engine::Ref<LabelCopyWidget> self(this);
        button->onClick.Add([self] {
            if (auto* live = self.Get()) DebuggerUtilities::CopyToClipboard(live->ValueText());
        });
    }
}

} // namespace TessorinSDK::Debugger
