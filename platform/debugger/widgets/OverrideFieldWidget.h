#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Engine/Object.h"
#include "debugger/screens/Widget.h"

namespace Engine::UI {
class InputField;
}

namespace TessorinSDK::Debugger {

class ToggleWidget;

struct OverrideFieldInputData : InputData {
    std::string key;
    std::string configValue;
    std::string overrideValue;
    bool isOverridden = false;
    std::function<void(bool)> onOverrideToggle;
    std::function<void(const std::string&)> onValueChange;
};

// One overridable configuration value: a switch captioned with the key and a text field that
// can be edited only while the switch is on.
class OverrideFieldWidget : public Widget {
public:
    Engine::Ref<ToggleWidget> _overrideToggleWidget;
    Engine::Ref<Engine::UI::InputField> _valueField;

    void Initialize(std::shared_ptr<InputData> data) override;
    // The input's key; "" before any input.
    std::string Key() const;
    // The text field's current text.
    std::string Value() const;
    bool IsOverridden() const;
    const std::shared_ptr<OverrideFieldInputData>& Data() const { return _overrideFieldData; }

private:
    void UpdateValueField(bool isOverridden);
    void OnOverrideToggle(bool isOverridden);
    void OnValueChange(const std::string& value);

    std::shared_ptr<OverrideFieldInputData> _overrideFieldData;
};

} // namespace TessorinSDK::Debugger
