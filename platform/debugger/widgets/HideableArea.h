/*
 * Declares the foldable area widget and the input that sets it up. Initialize supplies the title,
 * starting state and click handler, while children are added one at a time and then follow the
 * shared open flag.
 */
#pragma once

#include <string>
#include <vector>

#include "Engine/Object.h"
#include "debugger/screens/Widget.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
} // namespace Engine::UI

namespace TessorinSDK::Debugger {

struct HideableAreaInputData : InputData {
    HideableAreaInputData() = default;
    HideableAreaInputData(std::string title, bool startOpen)
        : title(std::move(title)), startOpen(startOpen) {}
    std::string title;
    // An area made without an explicit choice starts folded.
    bool startOpen = false;
};

// A foldable header: its children show and hide together; the icon lies on its side while folded.
class HideableArea : public Widget {
public:
    Engine::Ref<Engine::UI::Text> _title;
    Engine::Ref<Engine::UI::Button> _toggleButton;
    Engine::Ref<Engine::UI::Image> _foldIcon;

    void Initialize(std::shared_ptr<InputData> data) override;
    bool IsShown() const { return _isShown; }
    void AddChild(Widget* widget);
    void Toggle() { SetShown(!_isShown); }
    // Entries may refer to widgets that are gone, so check Get() before use.
    const std::vector<Engine::Ref<Widget>>& Children() const { return _children; }
    std::string Title() const;

private:
    void SetShown(bool shown);

    std::vector<Engine::Ref<Widget>> _children;
    // Changed in SetShown, which keeps the children in step; writing it directly would leave them
    // behind.
    bool _isShown = false;
};

} // namespace TessorinSDK::Debugger
