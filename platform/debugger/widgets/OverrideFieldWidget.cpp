/*
 * Pairs a toggle with a text field so that a configured value can be replaced by a tester's own.
 * The input data is kept after setup as shared state: edits are written into it, and toggling
 * picks from it which text to show. Both child controls report back through weakly checked
 * references to this widget.
 */
#include "debugger/widgets/OverrideFieldWidget.h"

#include "Engine/UI/InputField.h"
#include "debugger/DebuggerUtilities.h"
#include "debugger/widgets/ToggleWidget.h"

namespace TessorinSDK::Debugger {

void OverrideFieldWidget::Initialize(std::shared_ptr<InputData> data) {
    // The pointer cast shares ownership, which keeps the data alive for the later toggle and edit
    // events.
    auto input = std::dynamic_pointer_cast<OverrideFieldInputData>(data);
    if (!input) {
        DebuggerUtilities::Log("Invalid input data for OverrideFieldWidget. Expected OverrideFieldInputData.",
                               DebuggerUtilities::LogType::Error);
        return;
    }
    // Must be set before UpdateValueField runs, which returns early without it.
    _overrideFieldData = input;
    if (auto* field = _valueField.Get()) field->SetTextWithoutNotify(input->overrideValue);
    Engine::Ref<OverrideFieldWidget> self(this);
    if (auto* toggle = _overrideToggleWidget.Get()) {
        toggle->Initialize(
            std::make_shared<ToggleInputData>(input->key, input->isOverridden, [self](bool on) {
                if (auto* live = self.Get()) live->OnOverrideToggle(on);
            }));
    }
    if (auto* field = _valueField.Get()) {
        // Earlier listeners are dropped so that a repeated setup reports an edit once.
        field->onEndEdit.Clear();
        field->onEndEdit.Add([self](const std::string& text) {
            if (auto* live = self.Get()) live->OnValueChange(text);
        });
    }
    // Settles the text and whether it can be edited. With a config value of "10" and an override
    // of "25", off shows "10" locked and on shows "25" editable.
    UpdateValueField(input->isOverridden);
    _isInitialized = true;
}

std::string OverrideFieldWidget::Key() const {
    return _overrideFieldData ? _overrideFieldData->key : std::string();
}

// Returns the text on display, which is the config value while the override is off.
std::string OverrideFieldWidget::Value() const {
    auto* field = _valueField.Get();
    return field ? field->GetText() : std::string();
}

// Asks the toggle for its present state, not the flag in the input, which is just the starting
// value.
bool OverrideFieldWidget::IsOverridden() const {
    auto* toggle = _overrideToggleWidget.Get();
    return toggle && toggle->Value();
}

void OverrideFieldWidget::UpdateValueField(bool isOverridden) {
    auto* field = _valueField.Get();
    if (!field || !_overrideFieldData) return;
    field->SetInteractable(isOverridden);
    field->SetTextWithoutNotify(isOverridden ? _overrideFieldData->overrideValue
                                             : _overrideFieldData->configValue);
}

void OverrideFieldWidget::OnOverrideToggle(bool isOverridden) {
    // The field is updated before the callback, so a callback that reads this widget sees the new
    // text.
    UpdateValueField(isOverridden);
    if (_overrideFieldData && _overrideFieldData->onOverrideToggle)
        _overrideFieldData->onOverrideToggle(isOverridden);
}

void OverrideFieldWidget::OnValueChange(const std::string& value) {
    if (!_overrideFieldData) return;
    // Stored so that it survives toggling: after typing "30", off shows the config value and on
    // brings "30" back. Anyone else holding the same input data sees the change too.
    _overrideFieldData->overrideValue = value;
    if (_overrideFieldData->onValueChange) _overrideFieldData->onValueChange(value);
}

} // namespace TessorinSDK::Debugger
