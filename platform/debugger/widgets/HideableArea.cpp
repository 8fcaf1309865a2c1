/*
 * Implements a foldable section whose open state drives the visibility of its children and the
 * angle of its icon. Clicks and the initial setup go through one state setter, and a child added
 * later takes on the current state.
 */
#include "debugger/widgets/HideableArea.h"

#include "Engine/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "debugger/DebuggerUtilities.h"

namespace TessorinSDK::Debugger {

void HideableArea::Initialize(std::shared_ptr<InputData> data) {
    auto* input = dynamic_cast<HideableAreaInputData*>(data.get());
    if (!input) {
        DebuggerUtilities::Log("Invalid input data for HideableArea. Expected HideableAreaInputData. Got " +
                                   InputClassName(data.get()),
                               DebuggerUtilities::LogType::Error);
        return;
    }
    if (auto* title = _title.Get()) title->SetText(input->title);
    SetShown(input->startOpen);
    if (auto* button = _toggleButton.Get()) {
        // Cleared first so that a second Initialize does not leave two listeners, which would
        // toggle twice and cancel out.
        button->onClick.Clear();
        // The listener holds a Ref and checks it on each click, so it does nothing once the widget
        // is gone.
        Engine::Ref<HideableArea> self(this);
        button->onClick.Add([self] {
            if (auto* live = self.Get()) live->Toggle();
        });
    }
    _isInitialized = true;
}

void HideableArea::AddChild(Widget* widget) {
    if (!widget) return;
    _children.emplace_back(widget);
    // A child added to a folded area is hidden at once.
    widget->GetGameObject()->SetActive(_isShown);
}

std::string HideableArea::Title() const {
    auto* title = _title.Get();
    return title ? title->GetText() : std::string();
}

void HideableArea::SetShown(bool shown) {
    if (shown == _isShown) return;
    _isShown = shown;
    // Children that no longer exist are skipped; their entries stay in the list.
    for (const auto& child : _children)
        if (auto* live = child.Get()) live->GetGameObject()->SetActive(shown);
    if (auto* icon = _foldIcon.Get()) icon->GetTransform()->SetLocalEulerAngles({0, 0, shown ? 0.0f : 90.0f});
}

} // namespace TessorinSDK::Debugger
