#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Engine/Task.h"
#include "ads/InterNames.h"
#include "core/root/TNMetaComponent.h"

namespace tessorin::gameapi::offers {
enum OfferType : int;
}

namespace TessorinSDK {

class AdService;
class APIService;
class RewardBonusHandler;

// Labels a request; no logic branches on it.
enum class RewardBonusEventType {
    CheckInactivityBonus = 0,
    ClaimInactivityBonus = 1,
    DismissInactivityBonus = 2,
    CheckMidSessionsBonus = 3,
    ClaimMidSessionsBonus = 4,
    DismissMidSessionBonus = 5,
    CheckEndSessionBonus = 6,
    ClaimEndSessionBonus = 7,
    DismissEndSessionBonus = 8,
};

// One per request.
struct RewardBonusEventData {
    RewardBonusEventType eventType = RewardBonusEventType::CheckInactivityBonus;
    bool isSuccess = false;
    int coinsAmount = 0;
    std::string placementId;
    std::function<void()> onCancel;
    std::function<void()> onSuccess;
};

// Configuration and facade of the reward bonus: rewarded offers in place of interstitials.
class RewardBonus : public TNMetaComponentScriptableObject {
public:
    RewardBonus() { componentName = "RewardBonus"; }

    // Every n-th interstitial chance becomes the offer.
    static constexpr int kDefaultReplaceNthInter = 2;
    bool inactivityBonusEnabled = true;
    bool endGameBonusEnabled = true;
    bool midGameBonusEnabled = true;
    int midGameReplaceNthInter = kDefaultReplaceNthInter;
    int endGameReplaceNthInter = kDefaultReplaceNthInter;
    std::string midGamePopupHeadline = "Nice Play!";
    std::string midGamePopupBody = "You earned a bonus";
    std::string midGamePopupCoinCounter = "+{0} <sprite=3>";
    float midGamePopupCloseDelay = 3.0f;
    bool midGameExpirityTimerEnabled = false;
    float midGameExpirityTime = 20.0f;
    // Minutes.
    int inactivityDelay = 240;
    int inactivityDelay2 = 1440;
    int inactivityDelay3 = 4320;
    std::string inactivityPushText = "You have a special reward ready to claim!";
    std::string inactivityPopupHeadline = "Welcome Back!";
    std::string inactivityPopupBody = "You Unlocked a Bonus";
    std::string inactivityPopupCoinCounter = "+{0} <sprite=3>";

    RewardBonusHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;

    void ScheduleInactivityNotifications();
    void IncreaseEndGameIntersCounter(int amount);
    void IncreaseMidGameIntersCounter(int amount);
    // False when nothing was shown: no callback follows and the caller shows its interstitial.
    // True: exactly one of the two callbacks follows.
    bool TryShowEndGameRewardOffer(std::function<void()> successCallback, std::function<void()> failCallback);
    bool TryShowMidGameBonusOffer(std::function<void()> successCallback, std::function<void()> failCallback);
    void SetMidGameBonusRequiredInter(InterNames placement);

    // Video, then claim; a video not watched dismisses. Each ends in exactly one onComplete call,
    // false also when there is no handler or a call fails.
    void ClaimInactivityOffer(std::function<void(bool)> onComplete, const std::string& placementId,
                              int coinAmount);
    void ClaimMidSessionsOffer(std::function<void(bool)> onComplete, const std::string& placementId,
                               int coinAmount);
    void ClaimEndSessionsOffer(std::function<void(bool)> onComplete, const std::string& placementId,
                               int coinAmount);
    void DismissInactivityOffer(std::function<void(bool)> onComplete);
    void DismissMidSessionOffer(std::function<void(bool)> onComplete);
    void DismissEndSessionOffer(std::function<void(bool)> onComplete);

private:
    void Claim(RewardBonusEventType eventType, tessorin::gameapi::offers::OfferType type,
               std::function<void(bool)> onComplete, const std::string& placementId, int coinAmount);
    void Dismiss(RewardBonusEventType eventType, tessorin::gameapi::offers::OfferType type,
                 std::function<void(bool)> onComplete);
};

// The reward bonus's live handler: counts interstitial chances and offers the bonus.
class RewardBonusHandler : public TNMetaComponentT<RewardBonus> {
public:
    static constexpr const char* LastSessionTimeKey = "LastSessionTime";

    // Wired in the handler's template; without the ad service no rewarded video is ever ready,
    // without the API service every claim and dismissal fails.
    std::shared_ptr<AdService> _adService;
    std::shared_ptr<APIService> _apiService;
    // A bonus popup is showing.
    bool IsPopupOpened = false;

    void Initialize() override;

    virtual void ScheduleInactivityNotifications();
    virtual void IncreaseEndGameIntersCounter(int amount) { _endGameIntersCounter += amount; }
    virtual void IncreaseMidGameIntersCounter(int amount) { _midGameIntersCounter += amount; }
    virtual bool TryShowEndGameRewardOffer(std::function<void()> successCallback,
                                           std::function<void()> failCallback);
    virtual bool TryShowMidGameBonusOffer(std::function<void()> successCallback,
                                          std::function<void()> failCallback);

    // Values 1 to 3 are taken; others are refused with an error.
    virtual void SetMidGameBonusRequiredInter(InterNames placement);
    // Video, then claim; not watched: dismiss. `request.isSuccess` holds the result when
    // onComplete runs; it runs once on every path.
    Engine::Task<> ClaimOffer(std::shared_ptr<RewardBonusEventData> request, std::function<void()> onComplete,
                              tessorin::gameapi::offers::OfferType type);
    Engine::Task<> DismissOffer(std::shared_ptr<RewardBonusEventData> request,
                                std::function<void()> onComplete, tessorin::gameapi::offers::OfferType type);

    int EndGameIntersCounter() const { return _endGameIntersCounter; }
    int MidGameIntersCounter() const { return _midGameIntersCounter; }
    InterNames MidGameInterToCheck() const { return _midGameInterToCheck; }

protected:
    bool IsEndGameBonusAvailable() const;
    bool IsMidGameBonusAvailable() const;

    int _endGameIntersCounter = 0;
    int _midGameIntersCounter = 0;
    bool _hasInactivityOffer = false;
    InterNames _midGameInterToCheck = InterNames::MIDGAME;
};

} // namespace TessorinSDK
