#include "meta/widget/PanelWidgetItem.h"

namespace TessorinSDK {

void PanelWidgetItem::SetData(const std::string& text, Engine::UI::SpriteRef background) {
    SetText(text);
    if (auto* image = _background.Get()) image->SetSprite(std::move(background));
}

void PanelWidgetItem::SetText(const std::string& text) {
    if (auto* label = _textContent.Get()) label->SetText(text);
}

} // namespace TessorinSDK
