/*
 * Ties the `_restartByHealth` button to HideFromButton from Awake to OnDestroy, beside the close
 * buttons the base handles.
 */
#include "ui/popups/PopupStandIns.h"

namespace UI::Popups {

void RestartPopup::Awake() {
    if (_restartByHealth) _restartByHealth->OnClick += Engine::Action(this, &RestartPopup::HideFromButton);
    MyPopup::Awake();
}

void RestartPopup::OnDestroy() {
    if (_restartByHealth) _restartByHealth->OnClick -= Engine::Action(this, &RestartPopup::HideFromButton);
    MyPopup::OnDestroy();
}

} // namespace UI::Popups
