/*
 * Hooks up a button that opens the debugger panel by name, or destroys the whole object on waking
 * when the debugger is off. A click without a UI event set does nothing.
 */
#include "debugger/DebugPanelAccessButton.h"

#include "Engine/GameObject.h"
#include "Engine/UI/Button.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/UIGameEvent.h"
#include "debugger/DebuggerUtilities.h"

namespace TessorinSDK::Debugger {

void DebugPanelAccessButton::Awake() {
    if (!DebuggerUtilities::IsDebuggerEnabled()) {
        Engine::Object::Destroy(GetGameObject());
        // Destroy does not end this method; the return keeps the button of a discarded object from
        // being hooked up.
        return;
    }
    if (auto* button = _button.Get())
        button->onClick.Add({this, &DebugPanelAccessButton::AccessButtonClicked});
}

void DebugPanelAccessButton::AccessButtonClicked() {
    if (!TessorinMeta::IsInitialized()) return;
    if (_uiGameEvent) _uiGameEvent->OpenPanel(kPanelName);
}

} // namespace TessorinSDK::Debugger
