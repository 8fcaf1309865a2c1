#pragma once

#include <functional>
#include <memory>

#include "Engine/Event.h"
#include "flow/state/RewardResult.h"
#include "flow/state/RewardType.h"

namespace Gameplay {

// A booster's offer flow and count keeping; each kind's effect is its subclass.
class BaseBooster : public std::enable_shared_from_this<BaseBooster> {
public:
    Engine::Event<Infrastructure::RewardType> OnBoosterUsedEvent;
    // The process ended: used, cancelled or bought.
    Engine::Event<Infrastructure::RewardType> OnStopBoosterProcessEvent;
    Infrastructure::RewardType BoosterType = Infrastructure::RewardType::Unknown;
    // Rewarded videos watched towards the current offer.
    int PaidValue = 0;
    // The current process consumed a booster.
    bool BoosterUsed = false;

    virtual ~BaseBooster() = default;

    virtual void StartBoosterProcess();
    virtual void StopProcessBooster();

    // Videos needed, from the default price table; boosters per coin pack, from the current one.
    int RewardPrice() const;
    int PackCapacity() const;

protected:
    explicit BaseBooster(Infrastructure::RewardType type) : BoosterType(type) {}
    // Name of the class, for the log.
    virtual const char* Name() const = 0;
    // Runs the effect at once while one is stored, or sells one first.
    void ShowBoosterOffer(std::function<void()> callback);

private:
    void OpenRewardOffer(std::function<void()> callback, bool immediate);
    void HandleOfferResult(UI::RewardResult rewarded, const std::function<void()>& callback);
};

} // namespace Gameplay
