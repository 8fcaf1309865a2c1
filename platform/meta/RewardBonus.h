#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Routine.h"
#include "Engine/Task.h"
#include "ads/InterNames.h"
#include "core/root/TNMetaComponent.h"

namespace tessorin::gameapi::offers {
enum OfferType : int;
}

namespace TessorinSDK {

class AdService;
class AnalyticsBase;
class APIService;
class RewardBonusHandler;
class UIGameEvent;
struct UIPanelData;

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
    // Real seconds a status query, claim or dismissal waits for the platform before it takes
    // its failure path, so a platform that never answers cannot hold the game.
    float statusWaitSeconds = 10.0f;

    RewardBonusHandler* GetHandler() const;
    void DeclareFields(Engine::FieldRegistry& fields) override;

    void ScheduleInactivityNotifications();
    // Query and popup, without the availability rules. Each ends in exactly one callback, the
    // failing one also when the query fails, except that an inactivity query finding a bonus
    // popup open ends silently.
    void CheckInactivityOffer(std::function<void(bool)> onComplete);
    void CheckMidSessionsOffer(std::function<void()> onSuccess, std::function<void()> onFail);
    void CheckEndSessionsOffer(std::function<void()> onSuccess, std::function<void()> onFail);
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

// The reward bonus's live handler: counts interstitial chances, asks the platform for offers,
// opens their popups and schedules the notifications that invite an absent player back.
class RewardBonusHandler : public TNMetaComponentT<RewardBonus> {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr const char* LastSessionTimeKey = "LastSessionTime";
    static constexpr const char* NotificationTitle = "Bonus Reward";
    static constexpr const char* EligibleEvent = "offer_user_eligible_for_inactivity";
    static constexpr int kInactivityTests = 8;
    static constexpr float kInactivityTestSeconds = 0.7f;

    // Wired in the handler's template; without the ad service no rewarded video is ever ready,
    // without the API service every query, claim and dismissal fails, without the panel
    // channel no popup opens.
    std::shared_ptr<UIGameEvent> _UIEvent;
    // Its own asset, whose facade runs the inactivity check; the same asset the root holds.
    std::shared_ptr<RewardBonus> _RewardBonus;
    std::shared_ptr<AdService> _adService;
    std::shared_ptr<AnalyticsBase> _analytics;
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

    // The status queries. `onComplete` gets whether an offer was found.
    Engine::Task<> CheckInactivityOffer(std::shared_ptr<RewardBonusEventData> request,
                                        std::function<void(bool)> onComplete);
    // Opens the popup with the request's callbacks, or calls its onCancel.
    Engine::Task<> CheckMidSessionsBonus(std::shared_ptr<RewardBonusEventData> request);
    Engine::Task<> CheckEndSessionsBonus(std::shared_ptr<RewardBonusEventData> request);
    void ShowMidGameBonus(std::function<void()> onSuccess, std::function<void()> onFail);
    void ShowEndGameBonus(std::function<void()> onSuccess, std::function<void()> onFail);

    // Registered with the push controller, which calls it when it schedules.
    void ScheduleNotifications();

    // The player's latest activity while an inactivity offer is held, local wall time.
    static TimePoint GetLastSessionTime();
    static void SetLastSessionTime(TimePoint local);
    static std::string FormatSessionTime(TimePoint local);
    static std::optional<TimePoint> ParseSessionTime(const std::string& text);
    bool IsInactivityElapsed();
    bool HasInactivityOffer() const { return _hasInactivityOffer; }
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
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

    bool IsEndGameBonusAvailable() const;
    bool IsMidGameBonusAvailable() const;
    Engine::Routine InactivityRoutine();
    void OnInactivityCheckFinished(bool found);
    void LogEligibility(double minutesInactive);
    Engine::Task<> CheckSessionsBonus(std::shared_ptr<RewardBonusEventData> request, bool isMidSession);
    const RewardBonus& Config() const;
    void OpenPanel(std::shared_ptr<UIPanelData> data);

    int _endGameIntersCounter = 0;
    int _midGameIntersCounter = 0;
    bool _hasInactivityOffer = false;
    InterNames _midGameInterToCheck = InterNames::MIDGAME;

private:
    Engine::Action ScheduleCallback();
    mutable std::shared_ptr<RewardBonus> _defaults;
};

} // namespace TessorinSDK
