#include "flow/rewards/OfferPopups.h"

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/Injection.h"
#include "flow/economy/EconomyManager.h"
#include "flow/rewards/RewardShowService.h"
#include "flow/state/PauseManager.h"
#include "kit/core/Coroutines.h"
#include "puzzle/resources/ResourceHandler.h"

namespace Infrastructure::Rewards {

namespace {

std::unique_ptr<RewardOfferPopupStandIn> g_rewardOffer;
std::unique_ptr<CoinOfferPopupStandIn> g_coinOffer;

// An explicitly set pause manager wins over the project container's. The binding is checked before
// resolving, so a program without one gets null, and the callers then leave the pause state alone.
PauseManager* Pause() {
    if (OfferPopupStandIns::pauseManager) return OfferPopupStandIns::pauseManager.get();
    Engine::DiContainer& project = Engine::DiContainer::Project();
    return project.HasBinding<PauseManager>() ? project.Resolve<PauseManager>().get() : nullptr;
}

// The pointer leads into the map passed in and is valid no longer than that entry; the Init
// methods take their numbers from it at once.
const Gameplay::BoosterPrice* PriceOf(const Gameplay::BoosterPriceMap& map, RewardType type) {
    auto it = map.find(type);
    if (it != map.end()) return &it->second;
    Engine::Debug::LogError("[Offers] no price for " + ToString(type));
    return nullptr;
}

} // namespace

// Registers one reset for everything static in these classes. It is public because
// OfferPopupStandIns calls it too.
void OfferPopups::EnsureResetRegistered() {
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        RewardOfferLookup = nullptr;
                                        CoinOfferLookup = nullptr;
                                        OfferPopupStandIns::autoAnswer = true;
                                        OfferPopupStandIns::pauseManager.reset();
                                        g_rewardOffer.reset();
                                        g_coinOffer.reset();
                                    }),
                                    true);
    (void)registered;
}

IRewardOfferPopup* OfferPopups::GetRewardOfferPopup() {
    EnsureResetRegistered();
    if (RewardOfferLookup) return RewardOfferLookup();
    return &OfferPopupStandIns::RewardOffer();
}

ICoinOfferPopup* OfferPopups::GetCoinOfferPopup() {
    EnsureResetRegistered();
    if (CoinOfferLookup) return CoinOfferLookup();
    return &OfferPopupStandIns::CoinOffer();
}

RewardOfferPopupStandIn& OfferPopupStandIns::RewardOffer() {
    OfferPopups::EnsureResetRegistered();
    if (!g_rewardOffer) g_rewardOffer = std::make_unique<RewardOfferPopupStandIn>();
    return *g_rewardOffer;
}

CoinOfferPopupStandIn& OfferPopupStandIns::CoinOffer() {
    OfferPopups::EnsureResetRegistered();
    if (!g_coinOffer) g_coinOffer = std::make_unique<CoinOfferPopupStandIn>();
    return *g_coinOffer;
}

void OfferPopupStandIn::BaseShow(bool pause) {
    // OnShow handlers run before the offer counts as active and before the game is paused.
    OnShow.Invoke();
    _isEnabledAndActive = true;
    if (pause)
        if (PauseManager* manager = Pause()) manager->SetPaused(true);
    // With autoAnswer off, the offer stays open until Close, Hide or one of the button methods
    // ends it.
    if (!OfferPopupStandIns::autoAnswer) return;
    // On the next frame: the caller subscribes to the result after showing.
    Coroutines::ActionDelayed(
        [this] {
            // The offer may have been answered during the wait. Closing it again would raise a
            // second result, a Failure after the real one.
            if (!_isEnabledAndActive) return;
            Engine::Debug::Log("[Offers] the offer closes itself: no popup can answer it yet");
            Close();
        },
        0.0f);
}

void OfferPopupStandIn::Close() {
    OnCloseButtonClicked.Invoke();
    Hide();
}

void OfferPopupStandIn::Hide() {
    HideWith(UI::RewardResult::Failure);
}

// The shared end of every offer; the result tells the subscriber how it ended.
void OfferPopupStandIn::HideWith(UI::RewardResult result) {
    OnHide.Invoke();
    _isEnabledAndActive = false;
    // The game runs again before anyone hears the result.
    if (PauseManager* manager = Pause()) manager->SetPaused(false);
    // Has to stay last. A subscriber may open the next offer on this same instance from its
    // callback, and clearing the active flag or the pause after that would undo the new offer's
    // state.
    RaiseResult(result);
}

// The price comes from the default price map, while the coin offer reads the other one. The paid
// count is only stored and logged: 1 video watched at a price of 3 logs "1/3".
bool RewardOfferPopupStandIn::Init(RewardType type, int paidValue) {
    _rewardType = type;
    _paidValue = paidValue;
    const Gameplay::BoosterPrice* price = PriceOf(EconomyManager::DefaultBoosterPriceMap(), type);
    if (!price) return false;
    _price = price->RewardPrice();
    Engine::Debug::Log("[Offers] reward offer " + ToString(type) + " " + std::to_string(_paidValue) + "/" +
                       std::to_string(_price));
    return true;
}

void RewardOfferPopupStandIn::ClickReward() {
    Engine::Debug::Log("click reward");
    // The callback can run before ShowReward returns: with no video loaded it hears false at once,
    // and the offer closes with Failure.
    RewardShowService::ShowReward(_rewardType, [this](bool rewarded) {
        Engine::Debug::Log(std::string("RewardedCallback ") + (rewarded ? "True" : "False"));
        if (rewarded)
            HideWith(UI::RewardResult::Rewarded);
        else
            Hide();
    });
}

// Charges as many tickets as the offer asks videos, so a price of 3 costs 3 tickets. If the
// subtraction fails, no result is raised and the offer stays open.
void RewardOfferPopupStandIn::ClickOnCost() {
    if (Gameplay::ResourceHandler::TrySubtractResource(Gameplay::ResourceType::Ticket, _price, true,
                                                       "UseTicket"))
        HideWith(UI::RewardResult::Ticket);
}

bool CoinOfferPopupStandIn::Init(RewardType type) {
    _rewardType = type;
    const Gameplay::BoosterPrice* price = PriceOf(EconomyManager::BoosterPriceMap(), type);
    if (!price) return false;
    _price = price->CoinPrice();
    // The pack size is what a purchase is worth. It is kept for Count() and the log; ClickBuy
    // takes the coins but adds no boosters.
    _count = price->PackCapacity();
    Engine::Debug::Log("[Offers] coin offer " + ToString(type) + " +" + std::to_string(_count) + " for " +
                       std::to_string(_price));
    return true;
}

void CoinOfferPopupStandIn::ClickBuy() {
    if (Gameplay::ResourceHandler::TrySubtractResource(Gameplay::ResourceType::Coin, _price, true,
                                                       "BuyBoosterWithCoins"))
        HideWith(UI::RewardResult::Coin);
}

} // namespace Infrastructure::Rewards
