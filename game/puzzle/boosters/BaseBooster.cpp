/*
 * Pays for a booster and decides when its process ends. A stored booster runs its effect at once.
 * With none stored, a coin or reward offer opens, and its answer reaches HandleOfferResult, which
 * runs the effect, asks for another video or stops. StopProcessBooster is the common end: it
 * lowers the count if BoosterUsed is set and tells the subscribers. Offer callbacks hold only a
 * weak pointer, so a booster must be owned by a shared_ptr for its answers to arrive.
 */
#include "puzzle/boosters/BaseBooster.h"

#include <algorithm>
#include <string>

#include "Engine/Debug.h"
#include "flow/state/Statistics.h"
#include "puzzle/boosters/BoosterServices.h"
#include "puzzle/level/GameWindowLink.h"

namespace Gameplay {

namespace {
using Infrastructure::Statistics;
using UI::RewardResult;

const BoosterPrice* PriceOf(const BoosterPriceMap& map, Infrastructure::RewardType type) {
    auto it = map.find(type);
    return it == map.end() ? nullptr : &it->second;
}
} // namespace

int BaseBooster::RewardPrice() const {
    const BoosterPrice* price = PriceOf(BoosterServices::DefaultPrices(), BoosterType);
    // A type missing from the default table costs 0, so a single watched video is then enough.
    return price ? price->RewardPrice() : 0;
}

int BaseBooster::PackCapacity() const {
    const BoosterPrice* price = PriceOf(BoosterServices::CurrentPrices(), BoosterType);
    return price ? price->PackCapacity() : 0;
}

void BaseBooster::StartBoosterProcess() {
    Engine::Debug::Log("[" + std::string(Name()) + "] Start Booster Process");
}

void BaseBooster::StopProcessBooster() {
    // Effects set BoosterUsed before they stop; clearing it here keeps a second stop from taking
    // another booster. The floor at 0 covers a booster earned through an offer while none was
    // stored.
    if (BoosterUsed) {
        Statistics::SetBoosterCount(BoosterType, std::max(0, Statistics::GetBoosterCount(BoosterType) - 1));
        BoosterUsed = false;
    }
    OnStopBoosterProcessEvent.Invoke(BoosterType);
}

void BaseBooster::ShowBoosterOffer(std::function<void()> callback) {
    if (Statistics::GetBoosterCount(BoosterType) > 0) {
        callback();
        return;
    }
    if (BoosterServices::EconomyModel() == Infrastructure::EconomyModel::OnlyCoins) {
        std::weak_ptr<BaseBooster> self = weak_from_this();
        const bool opened = BoosterServices::ShowCoinOffer(
            BoosterType,
            [self, callback](RewardResult result) {
                if (auto booster = self.lock()) booster->HandleOfferResult(result, callback);
            },
            false);
        if (!opened) {
            // No popup can answer: waiting for one would keep the board's taps forever.
            Engine::Debug::LogWarning("[" + std::string(Name()) + "] no coin offer could open");
            StopProcessBooster();
        }
        return;
    }
    OpenRewardOffer(std::move(callback), false);
}

void BaseBooster::OpenRewardOffer(std::function<void()> callback, bool immediate) {
    std::weak_ptr<BaseBooster> self = weak_from_this();
    const bool opened = BoosterServices::ShowOffer(
        BoosterType,
        [self, callback](RewardResult result) {
            if (auto booster = self.lock()) booster->HandleOfferResult(result, callback);
        },
        PaidValue, immediate);
    if (!opened) {
        // No popup can answer: waiting for one would keep the board's taps forever.
        Engine::Debug::LogWarning("[" + std::string(Name()) + "] no reward offer could open");
        StopProcessBooster();
    }
}

void BaseBooster::HandleOfferResult(RewardResult rewarded, const std::function<void()>& callback) {
    switch (rewarded) {
    case RewardResult::Ticket:
        PaidValue = 0;
        callback();
        return;
    case RewardResult::Rewarded:
        // With a price of 2, the first video makes PaidValue 1 and reopens the offer; the second
        // makes it 2, so the counter returns to 0 and the effect runs.
        ++PaidValue;
        if (PaidValue < RewardPrice()) {
            OpenRewardOffer(callback, true);
            return;
        }
        PaidValue = 0;
        callback();
        return;
    case RewardResult::Coin:
        // A pack only raises the count. The effect does not run and BoosterUsed is not set here,
        // so the stop has nothing to take off. The button is refreshed directly because this path
        // does not raise OnBoosterUsedEvent.
        Statistics::AddBoosterCount(BoosterType, PackCapacity());
        StopProcessBooster();
        if (IGameWindow* window = GameWindowLink::Window()) {
            const auto buttons = window->BoosterButtons();
            if (auto it = buttons.find(BoosterType); it != buttons.end() && it->second)
                it->second->RefreshBoosterCount(BoosterType);
        }
        return;
    case RewardResult::Failure:
        StopProcessBooster();
        return;
    }
    // Nothing can be applied for a result no offer gives; the wait ends instead of holding the board.
    Engine::Debug::LogError(
        "[" + std::string(Name()) +
        "] Specified argument was out of the range of valid values. (Parameter 'rewarded')");
    StopProcessBooster();
}

} // namespace Gameplay
