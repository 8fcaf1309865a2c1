/*
 * Builds an on/off switch whose only state is its slider's value. Initialize sets that value and
 * wires the button; a tap and Toggle both go through the button's onClick, so both flip the slider
 * and report the change.
 */
#include "debugger/widgets/ToggleWidget.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "debugger/DebuggerUtilities.h"

namespace TessorinSDK::Debugger {

void ToggleWidget::Initialize(std::shared_ptr<InputData> data) {
    auto* input = dynamic_cast<ToggleInputData*>(data.get());
    if (!input) {
        DebuggerUtilities::Log("Invalid input data for ToggleWidget. Expected ToggleInputData.",
                               DebuggerUtilities::LogType::Error);
        return;
    }
    if (auto* slider = _slider.Get()) {
        slider->SetMinValue(0);
        slider->SetMaxValue(1);
        slider->SetWholeNumbers(true);
        slider->SetValue(input->value ? 1.0f : 0.0f);
    }
    if (auto* label = _label.Get()) label->SetText(input->label);
    if (auto* button = _button.Get()) {
        button->onClick.Clear();
        Engine::Ref<ToggleWidget> self(this);
        // The callback is copied out of the input, which may be gone by the time of a tap. The
        // widget is looked up through the Ref at each tap, so a late tap does nothing.
        button->onClick.Add([self, onChange = input->onChange] {
            auto* live = self.Get();
            auto* slider = live ? live->_slider.Get() : nullptr;
            if (!slider) return;
            slider->SetValue(slider->GetValue() == 0 ? 1.0f : 0.0f);
            // Reports the state after the flip: a slider at 0 moves to 1 and onChange gets true.
            if (onChange) onChange(slider->GetValue() > 0);
        });
    }
    _isInitialized = true;
}

bool ToggleWidget::Value() const {
    auto* slider = _slider.Get();
    return slider && slider->GetValue() > 0;
}

void ToggleWidget::Toggle() {
    if (auto* button = _button.Get()) button->onClick.Invoke();
}

std::string ToggleWidget::Caption() const {
    auto* label = _label.Get();
    return label ? label->GetText() : std::string();
}

} // namespace TessorinSDK::Debugger
