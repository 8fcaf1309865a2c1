/*
 * Shows the title from the panel's data and hooks up the button, whose click handler has an empty
 * body.
 */
#include "core/ui/UITestPanelController.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"

namespace TessorinSDK {

void UITestPanelController::Init(std::shared_ptr<UIPanelData> data) {
    auto typed = std::dynamic_pointer_cast<UITestPanelData>(data);
    // Null data, or data of another type, leaves the panel as it is.
    if (!typed) return;
    if (auto* text = _text.Get()) text->SetText(typed->title);
    if (auto* button = _button.Get()) button->onClick.Add({this, &UITestPanelController::OnButtonClick});
}

} // namespace TessorinSDK
