#pragma once

#include <functional>
#include <string>

#include "Engine/Object.h"
#include "debugger/screens/Widget.h"

namespace Engine::UI {
class Button;
class Text;
} // namespace Engine::UI

namespace TessorinSDK::Debugger {

struct LabelInputData : InputData {
    LabelInputData() = default;
    LabelInputData(std::string label, std::string valueText,
                   std::function<std::string()> reloadCallback = nullptr)
        : label(std::move(label)), valueText(std::move(valueText)),
          reloadCallback(std::move(reloadCallback)) {}
    std::string label;
    std::string valueText;
    // Optional: the value shown each frame.
    std::function<std::string()> reloadCallback;
};

// A caption and a value; with a reload function the value follows it every frame.
class LabelWidget : public Widget, public IReloadable {
public:
    Engine::Ref<Engine::UI::Text> _label;
    Engine::Ref<Engine::UI::Text> _valueText;

    void Initialize(std::shared_ptr<InputData> data) override;
    void Reload() override;
    std::string ValueText() const;
    std::string Caption() const;

protected:
    std::function<std::string()> _reloadCallback;
};

// A label whose button copies the value shown at the moment of the click.
class LabelCopyWidget : public LabelWidget {
public:
    Engine::Ref<Engine::UI::Button> _copyButton;

    void Initialize(std::shared_ptr<InputData> data) override;
};

} // namespace TessorinSDK::Debugger
