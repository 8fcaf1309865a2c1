/*
 * Puts a handler's formatted text between a prefix and a suffix on a label, and sets up that pair
 * of components for a given number.
 */
#include "meta/numbers/NumberBar.h"

#include "Engine/GameObject.h"

namespace VereRider {

void NumberBar::Attach() {
    GSUINumberHandler* handler = _numberHandler.Get();
    if (!handler) return;
    const Engine::Event<const std::string&>::Handler listener{this, &NumberBar::OnChanged};
    handler->OnChange.Remove(listener);
    handler->OnChange.Add(listener);
    // Fills the label at once with the compact text, as the handler's event brings nothing until
    // its next step.
    OnChanged(handler->GetNumberString());
}

void NumberBar::OnDisable() {
    if (GSUINumberHandler* handler = _numberHandler.Get())
        handler->OnChange.Remove({this, &NumberBar::OnChanged});
}

void NumberBar::OnChanged(const std::string& text) {
    if (Engine::UI::Text* label = _textAmount.Get()) label->SetText(_preText + text + _postText);
}

// The handler is created first because the bar refers to it.
void BindNumberLabel(Engine::GameObject* object, Engine::UI::Text* label,
                     const std::shared_ptr<GSUINumberManager>& numbers, const std::string& id,
                     const std::string& preText) {
    auto* handler = object->AddComponent<GSUINumberHandler>();
    handler->_numberManager = numbers;
    handler->_numberType = id;
    auto* bar = object->AddComponent<NumberBar>();
    bar->_numberHandler = handler;
    bar->_textAmount = label;
    bar->_preText = preText;
}

} // namespace VereRider
