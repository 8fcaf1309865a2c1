/*
 * Stores the rating record in PlayerPrefs and forwards button clicks to the popup's events. The
 * popup decides nothing itself: whoever subscribes to OnRated and OnClosed acts on the click.
 */
#include "ui/popups/RateUsPopUp.h"

#include "Engine/PlayerPrefs.h"

namespace Tindalwick::Scripts::RateUsPopUp {

bool RateUsHandler::NeverShowPopup() {
    return Engine::PlayerPrefs::GetInt(NeverShowPopupKey, 0) == 1;
}

void RateUsHandler::NeverShowPopup(bool value) {
    Engine::PlayerPrefs::SetInt(NeverShowPopupKey, value ? 1 : 0);
    Engine::PlayerPrefs::Save();
}

int RateUsHandler::NumberOfSessions() {
    return Engine::PlayerPrefs::GetInt(NumberOfSessionsKey, 0);
}

// A reader sees the new count at once, although writing it out is left to a later save.
void RateUsHandler::NumberOfSessions(int value) {
    Engine::PlayerPrefs::SetInt(NumberOfSessionsKey, value);
}

void RateUsPopUp::Awake() {
    for (auto& button : _closeButtons)
        if (button) button->OnClick += Engine::Action(this, &RateUsPopUp::InvokeOnClosed);
    if (_rateButton) _rateButton->OnClick += Engine::Action(this, &RateUsPopUp::RateGame);
}

// Mirrors Awake, removing the same object and method pairs that were added there.
void RateUsPopUp::OnDestroy() {
    for (auto& button : _closeButtons)
        if (button) button->OnClick -= Engine::Action(this, &RateUsPopUp::InvokeOnClosed);
    if (_rateButton) _rateButton->OnClick -= Engine::Action(this, &RateUsPopUp::RateGame);
}

} // namespace Tindalwick::Scripts::RateUsPopUp
