/*
 * Sells coins for a watched video or for tickets. Both ways end in AddCoins, which credits the
 * coins at once and then plays a flight of coins to the counter as mere decoration. The amount
 * starts from the field's default and is replaced when the remote config has been read; Init
 * supplies the flight's target and parent.
 */
#include "ui/RewardPurchaseBanner.h"

#include <string>

#include "Engine/Easing.h"
#include "Engine/Random.h"
#include "Engine/Tween.h"
#include "flow/config/MyFirebaseRemoteConfig.h"
#include "flow/rewards/RewardShowService.h"
#include "puzzle/resources/ResourceHandler.h"

namespace UI {

namespace {
using Gameplay::ResourceHandler;
using Gameplay::ResourceType;
constexpr const char* kTicketSource = "BuyCoinsWithTickets";
// Both ways of buying add their coins under this source.
constexpr const char* kCoinSource = "BuyCoinsWithReward";
} // namespace

// Without a counter the coins are still added, but no flight plays.
void RewardPurchaseBanner::Init(Engine::Transform* coinCounter, Engine::Transform* coinFlyParent) {
    _coinCounter = coinCounter;
    _coinFlyParent = coinFlyParent;
}

void RewardPurchaseBanner::Awake() {
    if (_rewardButton) _rewardButton->OnClick += Engine::Action(this, &RewardPurchaseBanner::BuyWithReward);
    if (_ticketButton) _ticketButton->OnClick += Engine::Action(this, &RewardPurchaseBanner::BuyWithTickets);
    // Shows the default amount for now; ReadingConfig writes it again once the config is there.
    // The ticket price is written only here.
    if (_coinText) _coinText->SetText(std::to_string(_coinNumberReward));
    if (_ticketPriceText) _ticketPriceText->SetText(std::to_string(_ticketPrice));
}

void RewardPurchaseBanner::OnDestroy() {
    if (_rewardButton) _rewardButton->OnClick -= Engine::Action(this, &RewardPurchaseBanner::BuyWithReward);
    if (_ticketButton) _ticketButton->OnClick -= Engine::Action(this, &RewardPurchaseBanner::BuyWithTickets);
}

void RewardPurchaseBanner::Start() {
    StartCoroutine(ReadingConfig(this));
}

Engine::Routine RewardPurchaseBanner::ReadingConfig(RewardPurchaseBanner* self) {
    Engine::Routine table =
        Tindalwick::Scripts::MyAnalytics::MyFirebaseRemoteConfig::WaitUntilFirebaseRemoteConfigInitialized();
    // Nothing is read until the remote config is initialized. A purchase made before that pays the
    // default amount, the one the banner is showing.
    co_yield table;
    self->_rewardPurchaseConfig = Infrastructure::RewardPurchaseConfig::Read();
    self->_coinNumberReward = self->_rewardPurchaseConfig.CoinNumberReward;
    if (self->_coinText) self->_coinText->SetText(std::to_string(self->_coinNumberReward));
}

void RewardPurchaseBanner::BuyWithReward() {
    // The answer may come after the banner is destroyed, so the callback holds a Ref and checks it
    // instead of capturing `this`.
    Engine::Ref<RewardPurchaseBanner> self = this;
    Infrastructure::Rewards::RewardShowService::ShowReward(Infrastructure::RewardType::CoinReward,
                                                           [self](bool rewarded) {
                                                               if (!rewarded) return;
                                                               if (auto* banner = self.Get())
                                                                   banner->AddCoins();
                                                           });
}

void RewardPurchaseBanner::BuyWithTickets() {
    // The tickets are taken first, and coins follow only if that succeeded.
    if (ResourceHandler::TrySubtractResource(ResourceType::Ticket, _ticketPrice, true, kTicketSource))
        AddCoins();
}

void RewardPurchaseBanner::AddCoins() {
    // Credited before the flight, so a flight that is skipped or cut short costs the player
    // nothing.
    ResourceHandler::AddResource(ResourceType::Coin, _coinNumberReward, true, {}, true, kCoinSource);
    PlayCoinFlight();
}

void RewardPurchaseBanner::PlayCoinFlight() {
    Engine::Transform* counter = _coinCounter.Get();
    Engine::GameObject* prefab = _coinPrefab.Get();
    if (!counter || !prefab) return;
    // Both taken once: a pulse running when the flight starts is not the resting scale.
    const Engine::Vector3 target = counter->GetPosition();
    const Engine::Vector3 defaultScale = counter->GetLocalScale();
    const Engine::Vector3 from = GetTransform()->GetPosition();
    Engine::Ref<Engine::Transform> counterRef = counter;
    for (int i = 0; i < _numberOfCoins; ++i) {
        Engine::GameObject* coin = Engine::Instantiate(prefab, _coinFlyParent.Get());
        // A failed copy is skipped but keeps its place in the timing, since the delay comes from
        // `i`.
        if (!coin) continue;
        Engine::Transform* at = coin->GetTransform();
        const float scale = Engine::Random::Range(0.5f, 1.0f);
        at->SetLocalScale({scale, scale, scale});
        at->SetPosition({from.x + Engine::Random::Range(-_randomPositionSegment, _randomPositionSegment),
                         from.y + Engine::Random::Range(-_randomPositionSegment, _randomPositionSegment),
                         from.z});
        Engine::Ref<Engine::GameObject> coinRef = coin;
        // Coins leave 0.1 s apart, the fourth after 0.3 s, and land at the same spacing. InBack
        // draws each one back a little before it speeds to the counter.
        Engine::Tweens::Move(at, target, _flightDuration)
            .StartAfter(static_cast<float>(i) * 0.1f)
            .Curve(Engine::Easing::InBack)
            .BindTo(coin)
            .WhenDone([counterRef, coinRef, defaultScale] {
                if (Engine::Transform* pulse = counterRef.Get()) {
                    // A pulse lasts 0.2 s but coins land every 0.1 s, so the next one can arrive
                    // at the peak of 1.2. Stopping the old pulse and restoring the scale keeps the
                    // growth from adding up.
                    Engine::Tweens::StopAllOf(pulse);
                    pulse->SetLocalScale(defaultScale);
                    Engine::Tweens::NewSequence()
                        .Then(Engine::Tweens::Scale(pulse, defaultScale * 1.2f, 0.1f))
                        .Then(Engine::Tweens::Scale(pulse, defaultScale, 0.1f))
                        .BindTo(pulse);
                }
                // Checked apart from the counter, so a landed coin is removed even when the
                // counter is gone.
                if (Engine::GameObject* arrived = coinRef.Get()) Engine::Object::Destroy(arrived);
            });
    }
}

} // namespace UI
