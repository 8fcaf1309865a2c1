/*
 * Forwards the boosters' requests to hooks that the game flow sets, with a fallback for each hook
 * that is not set. The hooks are static, so a registered static reset empties them.
 */
#include "puzzle/boosters/BoosterServices.h"

#include "Engine/Application.h"

namespace Gameplay {

namespace {
// Callers receive a reference, so the fallback table is a static that outlives the call.
const BoosterPriceMap& NoPrices() {
    static const BoosterPriceMap empty;
    return empty;
}
// Registers the reset during static initialisation, so no caller has to ask for it.
const bool g_resetRegistered = (BoosterServices::EnsureResetRegistered(), true);
} // namespace

void BoosterServices::EnsureResetRegistered() {
    // The local static makes repeated calls register the reset once.
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        ShowOfferHook = nullptr;
                                        ShowCoinOfferHook = nullptr;
                                        EconomyModelHook = nullptr;
                                        BoosterPriceMapHook = nullptr;
                                        DefaultBoosterPriceMapHook = nullptr;
                                    }),
                                    true);
    (void)registered;
}

bool BoosterServices::ShowOffer(Infrastructure::RewardType type, ResultCallback callback, int paidValue,
                                bool immediate) {
    // With no hook the answer is false and the callback is dropped uncalled, so the caller has to
    // end its own wait.
    return ShowOfferHook && ShowOfferHook(type, std::move(callback), paidValue, immediate);
}

bool BoosterServices::ShowCoinOffer(Infrastructure::RewardType type, ResultCallback callback,
                                    bool immediate) {
    return ShowCoinOfferHook && ShowCoinOfferHook(type, std::move(callback), immediate);
}

Infrastructure::EconomyModel BoosterServices::EconomyModel() {
    return EconomyModelHook ? EconomyModelHook() : Infrastructure::EconomyModel{};
}

const BoosterPriceMap& BoosterServices::CurrentPrices() {
    return BoosterPriceMapHook ? BoosterPriceMapHook() : NoPrices();
}

const BoosterPriceMap& BoosterServices::DefaultPrices() {
    return DefaultBoosterPriceMapHook ? DefaultBoosterPriceMapHook() : NoPrices();
}

} // namespace Gameplay
