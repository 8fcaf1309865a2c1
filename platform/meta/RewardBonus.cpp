#include "meta/RewardBonus.h"

#include "ads/AdService.h"
#include "api/APIService.h"
#include "core/root/TessorinMeta.h"
#include "tessorin/gameapi/EnumText.h"
#include "tessorin/gameapi/game-offer.pb.h"

namespace TessorinSDK {

namespace offers = tessorin::gameapi::offers;

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

std::string Name(InterNames placement) {
    switch (placement) {
    case InterNames::OTHER:
        return "OTHER";
    case InterNames::EARLY:
        return "EARLY";
    case InterNames::STANDARD:
        return "STANDARD";
    case InterNames::MIDGAME:
        return "MIDGAME";
    }
    return std::to_string(static_cast<int>(placement));
}

} // namespace

RewardBonusHandler* RewardBonus::GetHandler() const {
    return dynamic_cast<RewardBonusHandler*>(handler.Get());
}

void RewardBonus::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("inactivityBonusEnabled", inactivityBonusEnabled)
        .Field("endGameBonusEnabled", endGameBonusEnabled)
        .Field("midGameBonusEnabled", midGameBonusEnabled)
        .Field("midGameReplaceNthInter", midGameReplaceNthInter)
        .Field("endGameReplaceNthInter", endGameReplaceNthInter)
        .Field("midGamePopupHeadline", midGamePopupHeadline)
        .Field("midGamePopupBody", midGamePopupBody)
        .Field("midGamePopupCoinCounter", midGamePopupCoinCounter)
        .Field("midGamePopupCloseDelay", midGamePopupCloseDelay)
        .Field("midGameExpirityTimerEnabled", midGameExpirityTimerEnabled)
        .Field("midGameExpirityTime", midGameExpirityTime)
        .Field("inactivityDelay", inactivityDelay)
        .Field("inactivityDelay2", inactivityDelay2)
        .Field("inactivityDelay3", inactivityDelay3)
        .Field("inactivityPushText", inactivityPushText)
        .Field("inactivityPopupHeadline", inactivityPopupHeadline)
        .Field("inactivityPopupBody", inactivityPopupBody)
        .Field("inactivityPopupCoinCounter", inactivityPopupCoinCounter);
}

void RewardBonus::SetMidGameBonusRequiredInter(InterNames placement) {
    if (RewardBonusHandler* live = GetHandler()) live->SetMidGameBonusRequiredInter(placement);
}

void RewardBonus::Claim(RewardBonusEventType eventType, offers::OfferType type,
                        std::function<void(bool)> onComplete, const std::string& placementId,
                        int coinAmount) {
    RewardBonusHandler* live = GetHandler();
    if (!live) {
        if (onComplete) onComplete(false);
        return;
    }
    auto request = std::make_shared<RewardBonusEventData>();
    request->eventType = eventType;
    request->coinsAmount = coinAmount;
    request->placementId = placementId;
    live->ClaimOffer(
        request,
        [request, onComplete = std::move(onComplete)] {
            if (onComplete) onComplete(request->isSuccess);
        },
        type);
}

void RewardBonus::Dismiss(RewardBonusEventType eventType, offers::OfferType type,
                          std::function<void(bool)> onComplete) {
    RewardBonusHandler* live = GetHandler();
    if (!live) {
        if (onComplete) onComplete(false);
        return;
    }
    auto request = std::make_shared<RewardBonusEventData>();
    request->eventType = eventType;
    live->DismissOffer(
        request,
        [request, onComplete = std::move(onComplete)] {
            if (onComplete) onComplete(request->isSuccess);
        },
        type);
}

void RewardBonus::ClaimInactivityOffer(std::function<void(bool)> onComplete, const std::string& placementId,
                                       int coinAmount) {
    Claim(RewardBonusEventType::ClaimInactivityBonus, offers::INACTIVITY_REWARDED_VIDEO,
          std::move(onComplete), placementId, coinAmount);
}

void RewardBonus::ClaimMidSessionsOffer(std::function<void(bool)> onComplete, const std::string& placementId,
                                        int coinAmount) {
    Claim(RewardBonusEventType::ClaimMidSessionsBonus, offers::REWARDED_VIDEO, std::move(onComplete),
          placementId, coinAmount);
}

void RewardBonus::ClaimEndSessionsOffer(std::function<void(bool)> onComplete, const std::string& placementId,
                                        int coinAmount) {
    Claim(RewardBonusEventType::ClaimEndSessionBonus, offers::REWARDED_VIDEO, std::move(onComplete),
          placementId, coinAmount);
}

void RewardBonus::DismissInactivityOffer(std::function<void(bool)> onComplete) {
    Dismiss(RewardBonusEventType::DismissInactivityBonus, offers::INACTIVITY_REWARDED_VIDEO,
            std::move(onComplete));
}

void RewardBonus::DismissMidSessionOffer(std::function<void(bool)> onComplete) {
    Dismiss(RewardBonusEventType::DismissMidSessionBonus, offers::REWARDED_VIDEO, std::move(onComplete));
}

void RewardBonus::DismissEndSessionOffer(std::function<void(bool)> onComplete) {
    Dismiss(RewardBonusEventType::DismissEndSessionBonus, offers::REWARDED_VIDEO, std::move(onComplete));
}

void RewardBonus::ScheduleInactivityNotifications() {
    RewardBonusHandler* live = GetHandler();
    if (!live) return;
    TessorinMeta::Log("[RewardBonus] ScheduleInactivityNotifications");
    live->ScheduleInactivityNotifications();
}

void RewardBonus::IncreaseEndGameIntersCounter(int amount) {
    if (RewardBonusHandler* live = GetHandler()) live->IncreaseEndGameIntersCounter(amount);
}

void RewardBonus::IncreaseMidGameIntersCounter(int amount) {
    if (RewardBonusHandler* live = GetHandler()) live->IncreaseMidGameIntersCounter(amount);
}

bool RewardBonus::TryShowEndGameRewardOffer(std::function<void()> successCallback,
                                            std::function<void()> failCallback) {
    RewardBonusHandler* live = GetHandler();
    return live && live->TryShowEndGameRewardOffer(std::move(successCallback), std::move(failCallback));
}

bool RewardBonus::TryShowMidGameBonusOffer(std::function<void()> successCallback,
                                           std::function<void()> failCallback) {
    RewardBonusHandler* live = GetHandler();
    return live && live->TryShowMidGameBonusOffer(std::move(successCallback), std::move(failCallback));
}

void RewardBonusHandler::Initialize() {
    OnInitializationSuccess();
}

void RewardBonusHandler::ScheduleInactivityNotifications() {
    // No inactivity offer is ever held until the user-offers cache exists: nothing to reschedule.
}

void RewardBonusHandler::SetMidGameBonusRequiredInter(InterNames placement) {
    switch (placement) {
    case InterNames::EARLY:
    case InterNames::STANDARD:
    case InterNames::MIDGAME:
        _midGameInterToCheck = placement;
        return;
    default:
        TessorinMeta::Log(
            "[RewardBonus] SetMidGameBonusRequiredInter: unsupported interstitial type to check: " +
                Name(placement),
            "error");
    }
}

bool RewardBonusHandler::IsEndGameBonusAvailable() const {
    const bool enabled = !_config || _config->endGameBonusEnabled;
    return _adService && _adService->IsRewardedReady() &&
           _endGameIntersCounter >=
               (_config ? _config->endGameReplaceNthInter : RewardBonus::kDefaultReplaceNthInter) - 1 &&
           enabled;
}

bool RewardBonusHandler::IsMidGameBonusAvailable() const {
    auto* manager = _adService ? _adService->AdNetworksManager() : nullptr;
    const bool enabled = !_config || _config->midGameBonusEnabled;
    const bool interstitial = manager && manager->IsCanShowInterstitial(_midGameInterToCheck);
    const bool rewarded = manager && manager->IsCanShowRewarded();
    const int needed = (_config ? _config->midGameReplaceNthInter : RewardBonus::kDefaultReplaceNthInter) - 1;
    TessorinMeta::Log(std::string("[RewardBonus] IsMidGameBonusAvailable: _config.midGameBonusEnabled: ") +
                      TrueFalse(enabled) + " interstitialChecked: " + Name(_midGameInterToCheck) +
                      " isCanShowInterstitial: " + TrueFalse(interstitial) + " " + TrueFalse(rewarded) +
                      " gameCounter: " + std::to_string(_midGameIntersCounter) +
                      " configNeeded: " + std::to_string(needed));
    return enabled && interstitial && rewarded && _midGameIntersCounter >= needed;
}

Engine::Task<> RewardBonusHandler::ClaimOffer(std::shared_ptr<RewardBonusEventData> request,
                                              std::function<void()> onComplete, offers::OfferType type) {
    const std::string typeName = tessorin::gameapi::EnumMemberText(type);
    std::shared_ptr<APIService> api = _apiService;
    bool result = false;
    bool watched = false;
    if (_adService) {
        Engine::Task<bool> video = _adService->ShowRewarded(request->placementId);
        watched = co_await video;
    }
    if (watched) {
        TessorinMeta::Log("[RewardBonus] Claimed " + typeName + " Offer " +
                          std::to_string(request->coinsAmount));
        if (api) {
            Engine::Task<bool> claimed = api->ClaimRewardOffer(type, true);
            result = co_await claimed;
        }
        TessorinMeta::Log("[RewardBonus] " + typeName + " Offer consumed: " + TrueFalse(result));
    } else {
        TessorinMeta::Log("[RewardBonus] " + typeName + " Offer is cancelled");
        bool dismissed = false;
        if (api) {
            Engine::Task<bool> answer = api->DismissRewardOffer(type);
            dismissed = co_await answer;
        }
        TessorinMeta::Log("[RewardBonus] " + typeName + " Offer dismissed: " + TrueFalse(dismissed));
    }
    request->isSuccess = result;
    if (onComplete) onComplete();
}

Engine::Task<> RewardBonusHandler::DismissOffer(std::shared_ptr<RewardBonusEventData> request,
                                                std::function<void()> onComplete, offers::OfferType type) {
    const std::string typeName = tessorin::gameapi::EnumMemberText(type);
    std::shared_ptr<APIService> api = _apiService;
    bool dismissed = false;
    if (api) {
        Engine::Task<bool> answer = api->DismissRewardOffer(type);
        dismissed = co_await answer;
    }
    TessorinMeta::Log("[RewardBonus] " + typeName + " Offer dismissed: " + TrueFalse(dismissed));
    request->isSuccess = dismissed;
    if (onComplete) onComplete();
}

bool RewardBonusHandler::TryShowEndGameRewardOffer(std::function<void()> successCallback,
                                                   std::function<void()> failCallback) {
    if (!IsEndGameBonusAvailable()) return false;
    _endGameIntersCounter = 0;
    // The platform's offers are not fetched yet, so the query finds none and the offer is cancelled.
    TessorinMeta::Log("[RewardBonus] End Session Offers unavailable");
    if (failCallback) failCallback();
    return true;
}

bool RewardBonusHandler::TryShowMidGameBonusOffer(std::function<void()> successCallback,
                                                  std::function<void()> failCallback) {
    if (!IsMidGameBonusAvailable()) return false;
    _midGameIntersCounter = 0;
    TessorinMeta::Log("[RewardBonus] Mid Session Offers unavailable");
    if (failCallback) failCallback();
    return true;
}

} // namespace TessorinSDK
