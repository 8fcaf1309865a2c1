#include "meta/numbers/NumberBar.h"

namespace VereRider {

void NumberBar::Attach() {
    GSUINumberHandler* handler = _numberHandler.Get();
    if (!handler) return;
    const Engine::Event<const std::string&>::Handler listener{this, &NumberBar::OnChanged};
    handler->OnChange.Remove(listener);
    handler->OnChange.Add(listener);
    OnChanged(handler->GetNumberString());
}

void NumberBar::OnDisable() {
    if (GSUINumberHandler* handler = _numberHandler.Get())
        handler->OnChange.Remove({this, &NumberBar::OnChanged});
}

void NumberBar::OnChanged(const std::string& text) {
    if (Engine::UI::Text* label = _textAmount.Get()) label->SetText(_preText + text + _postText);
}

} // namespace VereRider
