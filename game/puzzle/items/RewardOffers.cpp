/*
 * Holds the one shared pointer to the offer services; a registered static reset sets it back to
 * null.
 */
#include "puzzle/items/RewardOffers.h"

#include "Engine/Application.h"

namespace Gameplay {

namespace {
IRewardOffers* offers = nullptr;
const bool kResetRegistered = (Engine::RegisterStaticReset([] { offers = nullptr; }), true);
} // namespace

IRewardOffers* RewardOffers::Get() {
    return offers;
}

void RewardOffers::Set(IRewardOffers* value) {
    offers = value;
}

} // namespace Gameplay
