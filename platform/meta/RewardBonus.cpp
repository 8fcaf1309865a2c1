#include "meta/RewardBonus.h"

#include "ads/AdService.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

RewardBonusHandler* RewardBonus::GetHandler() const {
    return dynamic_cast<RewardBonusHandler*>(handler.Get());
}

void RewardBonus::DeclareFields(Engine::FieldRegistry& fields) {
    TNMetaComponentScriptableObject::DeclareFields(fields);
    fields.Field("midGameReplaceNthInter", midGameReplaceNthInter)
        .Field("endGameReplaceNthInter", endGameReplaceNthInter);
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

bool RewardBonusHandler::IsEndGameBonusAvailable() const {
    return _adService && _adService->IsRewardedReady() &&
           _endGameIntersCounter >=
               (_config ? _config->endGameReplaceNthInter : RewardBonus::kDefaultReplaceNthInter) - 1;
}

bool RewardBonusHandler::IsMidGameBonusAvailable() const {
    auto* manager = _adService ? _adService->AdNetworksManager() : nullptr;
    return manager && manager->IsCanShowInterstitial(InterNames::MIDGAME) && manager->IsCanShowRewarded() &&
           _midGameIntersCounter >=
               (_config ? _config->midGameReplaceNthInter : RewardBonus::kDefaultReplaceNthInter) - 1;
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
