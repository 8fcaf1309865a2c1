/*
 * Hides the reward icon when its RewardLock reports the unlock; the handler is attached in Awake
 * and removed in OnDestroy, so the lock never calls a destroyed view.
 */
#include "puzzle/items/RewardLockView.h"

#include "puzzle/items/RewardLock.h"

namespace Gameplay {

namespace {
using Handler = Engine::Delegate<void()>;
}

void RewardLockView::Awake() {
    if (RewardLock* lock = _rewardLock.Get())
        lock->OnRewardUnlock += Handler(this, &RewardLockView::HideRewardIcon);
}

void RewardLockView::OnDestroy() {
    if (RewardLock* lock = _rewardLock.Get())
        lock->OnRewardUnlock -= Handler(this, &RewardLockView::HideRewardIcon);
}

void RewardLockView::HideRewardIcon() {
    if (auto* icon = _rewardIcon.Get()) icon->SetEnabled(false);
}

} // namespace Gameplay
