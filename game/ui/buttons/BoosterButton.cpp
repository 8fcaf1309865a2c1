/*
 * Switches a booster button between its number and its plus badge according to the stored booster
 * count, and starts reward buttons with a manually set interactable state.
 */
#include "ui/buttons/BoosterButton.h"

#include <string>

#include "Engine/GameObject.h"
#include "flow/state/Statistics.h"

namespace UI::Buttons {

void BoosterButton::OnEnable() {
    if (_countPlace) _countPlace->GetGameObject()->SetActive(true);
}

void BoosterButton::RefreshBoosterCount(Infrastructure::RewardType rewardType) {
    // Without a counter label the plus badge is left as it is, too.
    if (!_counter) return;
    const int count = Infrastructure::Statistics::GetBoosterCount(rewardType);
    if (count <= 0) {
        // The label keeps its last number under the plus badge.
        if (_plus) _plus->GetGameObject()->SetActive(true);
        return;
    }
    // A count of 3 writes "3" and hides the plus badge.
    _counter->SetText(std::to_string(count));
    if (_plus) _plus->GetGameObject()->SetActive(false);
}

void RewardButton::Awake() {
    MyButton::Awake();
    SetManualInteractable(true, true);
}

} // namespace UI::Buttons
