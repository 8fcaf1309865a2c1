#pragma once

#include <functional>
#include <memory>

#include "Engine/Event.h"
#include "flow/state/RewardResult.h"
#include "flow/state/RewardType.h"

namespace Infrastructure {
class PauseManager;
}

namespace Infrastructure::Rewards {

// What the reward services need of the rewarded offer popup. Its one instance reports its
// outcome through OnRewardResult, once per hide, and leaves granting to the caller.
class IRewardOfferPopup {
public:
    virtual ~IRewardOfferPopup() = default;
    // False when the type has no price entry (logged): the offer cannot be made.
    virtual bool Init(RewardType type, int paidValue) = 0;
    virtual void Show() = 0;
    virtual void ShowImmediate() = 0;
    Engine::Event<UI::RewardResult> OnRewardResult;
};

// The same for the coin offer popup, whose outcome is OnPurchaseResult.
class ICoinOfferPopup {
public:
    virtual ~ICoinOfferPopup() = default;
    // False when the type has no price entry (logged): the offer cannot be made.
    virtual bool Init(RewardType type) = 0;
    virtual void Show() = 0;
    virtual void ShowImmediate() = 0;
    Engine::Event<UI::RewardResult> OnPurchaseResult;
};

// Where the services get the offer popups: the popup layer sets the lookups at start-up (the one
// instance, spawned on first use and brought to the front). Without them the headless stand-ins
// below answer, so offers work before the popups are drawn.
class OfferPopups {
public:
    OfferPopups() = delete;

    static inline std::function<IRewardOfferPopup*()> RewardOfferLookup;
    static inline std::function<ICoinOfferPopup*()> CoinOfferLookup;

    static IRewardOfferPopup* GetRewardOfferPopup();
    static ICoinOfferPopup* GetCoinOfferPopup();

    static void EnsureResetRegistered();
};

// The offer popups without a screen: what they do with the game's state. `Show` pauses the game
// and a hide resumes it before the result goes out; `ShowImmediate` neither fades nor pauses.
class OfferPopupStandIn {
public:
    virtual ~OfferPopupStandIn() = default;
    Engine::Event<> OnShow;
    Engine::Event<> OnHide;
    Engine::Event<> OnCloseButtonClicked;
    bool IsEnabledAndActive() const { return _isEnabledAndActive; }
    // The close button: OnCloseButtonClicked, then the hide with Failure.
    void Close();
    // The hide with Failure.
    virtual void Hide();

protected:
    void BaseShow(bool pause);
    void HideWith(UI::RewardResult result);
    virtual void RaiseResult(UI::RewardResult result) = 0;

private:
    bool _isEnabledAndActive = false;
};

class RewardOfferPopupStandIn : public OfferPopupStandIn, public IRewardOfferPopup {
public:
    RewardType Type() const { return _rewardType; }
    int PaidValue() const { return _paidValue; }
    // Videos needed: the type's rewarded-video count in the default booster prices.
    int Price() const { return _price; }

    bool Init(RewardType type, int paidValue) override;
    void Show() override { BaseShow(true); }
    void ShowImmediate() override { BaseShow(false); }
    // The reward button: a rewarded video for the type; a reward ends the offer with Rewarded,
    // anything else with Failure.
    void ClickReward();
    // Pays the price in tickets: Ticket; too few tickets change nothing.
    void ClickOnCost();

protected:
    void RaiseResult(UI::RewardResult result) override { OnRewardResult.Invoke(result); }

private:
    RewardType _rewardType = RewardType::Unknown;
    int _paidValue = 0;
    int _price = 1;
};

class CoinOfferPopupStandIn : public OfferPopupStandIn, public ICoinOfferPopup {
public:
    RewardType Type() const { return _rewardType; }
    int Price() const { return _price; }
    int Count() const { return _count; }

    bool Init(RewardType type) override;
    void Show() override { BaseShow(true); }
    void ShowImmediate() override { BaseShow(false); }
    // Pays the coin price: Coin; too few coins change nothing and the offer stays open.
    void ClickBuy();

protected:
    void RaiseResult(UI::RewardResult result) override { OnPurchaseResult.Invoke(result); }

private:
    RewardType _rewardType = RewardType::Unknown;
    int _price = 0;
    int _count = 0;
};

// The stand-ins' shared state: the pause manager they pause, and their instances. With autoAnswer
// on, a shown offer closes itself on the next frame (Failure), as nobody can answer it on screen,
// so the game never stays paused behind it.
class OfferPopupStandIns {
public:
    OfferPopupStandIns() = delete;
    static inline bool autoAnswer = true;
    static inline std::shared_ptr<PauseManager> pauseManager;
    static RewardOfferPopupStandIn& RewardOffer();
    static CoinOfferPopupStandIn& CoinOffer();
};

} // namespace Infrastructure::Rewards
