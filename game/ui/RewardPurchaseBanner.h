#pragma once

#include "Engine/Behaviour.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/Transform.h"
#include "Engine/UI/Text.h"
#include "flow/config/RewardPurchaseConfig.h"
#include "ui/buttons/MyButton.h"

namespace UI {

// Coins for one rewarded video or for tickets, with coins flying from the banner to the coin
// counter.
class RewardPurchaseBanner : public Engine::Behaviour {
public:
    // Scene data.
    int _coinNumberReward = Infrastructure::RewardPurchaseConfig::DefaultCoinNumberReward;
    Engine::Ref<Engine::UI::Text> _coinText;
    int _ticketPrice = 1;
    Engine::Ref<Engine::UI::Text> _ticketPriceText;
    Engine::Ref<Buttons::MyButton> _rewardButton;
    Engine::Ref<Buttons::MyButton> _ticketButton;
    // A template of one flying coin.
    Engine::Ref<Engine::GameObject> _coinPrefab;
    int _numberOfCoins = 5;
    float _flightDuration = 1.0f;
    float _randomPositionSegment = 5.0f;
    Engine::Ref<Engine::Transform> _coinCounter;
    Engine::Ref<Engine::Transform> _coinFlyParent;
    Infrastructure::RewardPurchaseConfig _rewardPurchaseConfig;

    void Init(Engine::Transform* coinCounter, Engine::Transform* coinFlyParent);

    int CoinNumberReward() const { return _coinNumberReward; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The reward button: a rewarded video for the coins.
    void BuyWithReward();
    // The ticket button: the coins for _ticketPrice tickets; too few tickets do nothing.
    void BuyWithTickets();
    void AddCoins();
    void PlayCoinFlight();
    static Engine::Routine ReadingConfig(RewardPurchaseBanner* self);
};

} // namespace UI
