#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/SpriteRenderer.h"

namespace Gameplay {

class RewardLock;

// The reward icon over a reward-locked socket, gone once the lock is bought open.
class RewardLockView : public Engine::Behaviour {
public:
    Engine::Ref<RewardLock> _rewardLock;
    Engine::Ref<Engine::SpriteRenderer> _rewardIcon;

    RewardLockView() = default;
    RewardLockView(const RewardLockView& other)
        : Engine::Behaviour(other), _rewardLock(other._rewardLock), _rewardIcon(other._rewardIcon) {}

    void HideRewardIcon();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Gameplay
