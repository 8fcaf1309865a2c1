/*
 * Writes an item's label, background and badge through references that may be empty; each method
 * tests its reference first, so an item without that part is left as it is.
 */
#include "meta/widget/PanelWidgetItem.h"

namespace TessorinSDK {

void PanelWidgetItem::SetData(const std::string& text, Engine::UI::SpriteRef background) {
    SetText(text);
    if (auto* image = _background.Get()) image->SetSprite(std::move(background));
}

void PanelWidgetItem::SetText(const std::string& text) {
    if (auto* label = _textContent.Get()) label->SetText(text);
}

void PanelWidgetItem::ShowNotification() {
    if (auto* badge = _notificationIcon.Get()) badge->Show("!");
}

void PanelWidgetItem::HideNotification() {
    if (auto* badge = _notificationIcon.Get()) badge->Hide();
}

} // namespace TessorinSDK
