/*
 * Declares a captioned slider and the input that configures it. Callers hand a SliderInputData to
 * Initialize as a plain InputData, and Initialize casts it back.
 */
#pragma once

#include <functional>
#include <string>

#include "Engine/Object.h"
#include "debugger/screens/Widget.h"

namespace Engine::UI {
class Slider;
class Text;
} // namespace Engine::UI

namespace TessorinSDK::Debugger {

// The defaults give a 0-to-1 slider at 0 that takes fractions. An empty onChange is allowed and
// simply is not attached.
struct SliderInputData : InputData {
    SliderInputData() = default;
    SliderInputData(std::string label, float value, float minValue, float maxValue, bool useWholeNumbers,
                    std::function<void(float)> onChange)
        : label(std::move(label)), value(value), minValue(minValue), maxValue(maxValue),
          useWholeNumbers(useWholeNumbers), onChange(std::move(onChange)) {}
    std::string label;
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool useWholeNumbers = false;
    std::function<void(float)> onChange;
};

class SliderWidget : public Widget {
public:
    Engine::Ref<Engine::UI::Text> _label;
    Engine::Ref<Engine::UI::Slider> _slider;

    void Initialize(std::shared_ptr<InputData> data) override;
};

} // namespace TessorinSDK::Debugger
