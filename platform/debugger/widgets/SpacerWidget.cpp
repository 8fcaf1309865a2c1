/*
 * Gives a rect, and its layout element if it has one, the height asked for in a SpacerInputData.
 */
#include "debugger/widgets/SpacerWidget.h"

#include "Engine/UI/Layout.h"
#include "Engine/UI/RectTransform.h"
#include "debugger/DebuggerUtilities.h"

namespace TessorinSDK::Debugger {

void SpacerWidget::Initialize(std::shared_ptr<InputData> data) {
    auto* input = dynamic_cast<SpacerInputData*>(data.get());
    if (!input) {
        DebuggerUtilities::Log("Invalid input data for SpacerWidget. Expected SpacerInputData.",
                               DebuggerUtilities::LogType::Error);
        return;
    }
    if (auto* rect = _rectTransform.Get()) {
        rect->SetSizeDelta({0, input->height});
        // A vertical layout sizes its children from what they prefer.
        if (auto* element = rect->GetGameObject()->GetComponent<Engine::UI::LayoutElement>()) {
            // Minimum and preferred height get the same value, so an input of 20 asks the layout
            // for 20 and for no less when room is short.
            element->preferredHeight = input->height;
            element->minHeight = input->height;
        }
    }
    _isInitialized = true;
}

} // namespace TessorinSDK::Debugger
