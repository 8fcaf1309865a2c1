/*
 * Sets up a slider and its caption from one SliderInputData. Initialize rejects input of another
 * type before touching anything, then rounds if asked, sets the range, and sets the value before
 * the callback.
 */
#include "debugger/widgets/SliderWidget.h"

#include "Engine/Math.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "debugger/DebuggerUtilities.h"

namespace TessorinSDK::Debugger {

void SliderWidget::Initialize(std::shared_ptr<InputData> data) {
    auto* input = dynamic_cast<SliderInputData*>(data.get());
    if (!input) {
        DebuggerUtilities::Log("Invalid input data for SliderWidget. Expected SliderInputData. Got " +
                                   InputClassName(data.get()),
                               DebuggerUtilities::LogType::Error);
        return;
    }
    float minValue = input->minValue;
    float maxValue = input->maxValue;
    float value = input->value;
    // The bounds are rounded as well as the value: a range of 0.4 to 9.6 with value 3.7 becomes 0
    // to 10 with value 4.
    if (input->useWholeNumbers) {
        minValue = static_cast<float>(Engine::Mathf::RoundToInt(minValue));
        maxValue = static_cast<float>(Engine::Mathf::RoundToInt(maxValue));
        value = static_cast<float>(Engine::Mathf::RoundToInt(value));
    }
    if (auto* label = _label.Get()) label->SetText(input->label);
    if (auto* slider = _slider.Get()) {
        slider->SetWholeNumbers(input->useWholeNumbers);
        // In this order, so the value ends clamped to the new range.
        slider->SetMinValue(minValue);
        slider->SetMaxValue(maxValue);
        slider->SetValue(value);
        slider->onValueChanged.Clear();
        // Added after SetValue, so setting the starting value does not call the new callback.
        if (input->onChange) slider->onValueChanged.Add(input->onChange);
    }
    _isInitialized = true;
}

} // namespace TessorinSDK::Debugger
