#pragma once

#include <functional>
#include <memory>

#include "core/root/TNMetaComponent.h"

namespace TessorinSDK {

class AdService;
class RewardBonusHandler;

// Configuration and facade of the reward bonus: rewarded offers in place of interstitials.
class RewardBonus : public TNMetaComponentScriptableObject {
public:
    RewardBonus() { componentName = "RewardBonus"; }

    // Every n-th interstitial chance becomes the offer.
    static constexpr int kDefaultReplaceNthInter = 2;
    int midGameReplaceNthInter = kDefaultReplaceNthInter;
    int endGameReplaceNthInter = kDefaultReplaceNthInter;

    RewardBonusHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;

    void ScheduleInactivityNotifications();
    void IncreaseEndGameIntersCounter(int amount);
    void IncreaseMidGameIntersCounter(int amount);
    // False when nothing was shown: no callback follows and the caller shows its interstitial.
    // True: exactly one of the two callbacks follows.
    bool TryShowEndGameRewardOffer(std::function<void()> successCallback, std::function<void()> failCallback);
    bool TryShowMidGameBonusOffer(std::function<void()> successCallback, std::function<void()> failCallback);
};

// The reward bonus's live handler: counts interstitial chances and offers the bonus.
class RewardBonusHandler : public TNMetaComponentT<RewardBonus> {
public:
    // Wired in the handler's template; without it no rewarded video is ever ready.
    std::shared_ptr<AdService> _adService;

    void Initialize() override;

    virtual void ScheduleInactivityNotifications();
    virtual void IncreaseEndGameIntersCounter(int amount) { _endGameIntersCounter += amount; }
    virtual void IncreaseMidGameIntersCounter(int amount) { _midGameIntersCounter += amount; }
    virtual bool TryShowEndGameRewardOffer(std::function<void()> successCallback,
                                           std::function<void()> failCallback);
    virtual bool TryShowMidGameBonusOffer(std::function<void()> successCallback,
                                          std::function<void()> failCallback);

    int EndGameIntersCounter() const { return _endGameIntersCounter; }
    int MidGameIntersCounter() const { return _midGameIntersCounter; }

protected:
    bool IsEndGameBonusAvailable() const;
    bool IsMidGameBonusAvailable() const;

    int _endGameIntersCounter = 0;
    int _midGameIntersCounter = 0;
};

} // namespace TessorinSDK
