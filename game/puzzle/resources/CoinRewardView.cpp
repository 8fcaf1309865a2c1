/*
 * Shows the coins won for a level and animates the rise after a multiply video. The victory
 * window's enabled event leads to RefreshView, which brings back the button and writes the base
 * reward and the extra. UpdateNewCoinsValue later hides the button, sends coins flying to the icon
 * and counts the number up. Both amounts are computed afresh at each call from the economy values
 * and the current group capacity.
 */
#include "puzzle/resources/CoinRewardView.h"

#include <algorithm>
#include <cstdint>

#include "Engine/Debug.h"
#include "Engine/Easing.h"
#include "Engine/GameObject.h"
#include "Engine/Random.h"
#include "Engine/Tween.h"
#include "flow/state/Statistics.h"
#include "puzzle/resources/EconomyValues.h"

namespace Gameplay {

int CoinRewardView::RewardNumber() {
    return EconomyValues::LevelCompletionReward * Infrastructure::Statistics::CurrentGroupCapacity();
}

int CoinRewardView::ExtraCoins() {
    // A multiplier below 1 (the economy not read yet) must not turn the reward into a charge.
    const int64_t extra =
        static_cast<int64_t>(RewardNumber()) * (EconomyValues::LevelCompletionMultiplier - 1);
    // With a reward of 30 and a multiplier of 3, the extra is 30 * 2 = 60. The product is formed
    // in 64 bits so that the clamp sees its true size before it is narrowed to int.
    return static_cast<int>(std::clamp<int64_t>(extra, 0, INT32_MAX));
}

void CoinRewardView::Awake() {
    if (auto* window = _victoryWindow.Get()) {
        window->OnEnabledEvent().Add({this, &CoinRewardView::OnVictoryWindowEnabled});
        // Kept apart from _victoryWindow so that OnDestroy unhooks the window that was actually
        // subscribed to.
        _subscribedWindow = _victoryWindow;
    }
}

void CoinRewardView::OnDestroy() {
    if (auto* window = _subscribedWindow.Get())
        window->OnEnabledEvent().Remove({this, &CoinRewardView::OnVictoryWindowEnabled});
    _subscribedWindow = nullptr;
}

// The flag is ignored, so the view is refreshed whichever value the event carries.
void CoinRewardView::OnVictoryWindowEnabled(bool) {
    RefreshView();
}

void CoinRewardView::SetNumberText(int value) {
    if (auto* text = _coinRewardNumber.Get()) text->SetText("+" + std::to_string(value));
}

void CoinRewardView::RefreshView() {
    Engine::Debug::Log("[CoinRewardView] RefreshView");
    if (auto* button = CoinRewardButton()) button->Show(false);
    SetNumberText(RewardNumber());
    if (auto* text = _coinRewardMultiplier.Get())
        text->SetText("+" + std::to_string(ExtraCoins()) + "\nCoins");
}

void CoinRewardView::UpdateNewCoinsValue(int newCoinsValue) {
    if (auto* button = CoinRewardButton()) button->Hide(false);
    PlayCoinsFly(newCoinsValue);
}

void CoinRewardView::PlayCoinsFly(int newCoinsValue) {
    const Engine::Vector3 start =
        CoinRewardButton() ? CoinRewardButton()->WorldPosition() : Engine::Vector3{};
    Engine::Transform* icon = _coinsIcon.Get();
    const Engine::Vector3 target = icon ? icon->GetPosition() : Engine::Vector3{};
    // Read once before any coin lands, so it is the resting scale that each pulse returns to.
    const Engine::Vector3 defaultScale = icon ? icon->GetLocalScale() : Engine::Vector3{1, 1, 1};
    float duration = _flightDuration;

    for (int i = 0; i < _numberOfCoins; ++i) {
        Engine::Transform* coin =
            _coinPrefab ? Engine::Instantiate(_coinPrefab.Get(), GetTransform()) : nullptr;
        if (coin) {
            const float dx = Engine::Random::Range(-_randomPositionSegment, _randomPositionSegment);
            const float dy = Engine::Random::Range(-_randomPositionSegment, _randomPositionSegment);
            const float s = Engine::Random::Range(0.5f, 1.0f);
            coin->SetLocalScale({s, s, s});
            coin->SetPosition({start.x + dx, start.y + dy, start.z});
            // The callback runs after the flight, when icon or coin may be gone, so it holds
            // references and checks them instead of keeping raw pointers.
            Engine::Ref<Engine::Transform> iconRef(icon);
            Engine::Ref<Engine::GameObject> coinObject(coin->GetGameObject());
            Engine::Tweens::Move(coin, target, _flightDuration)
                .StartAfter(static_cast<float>(i) * 0.1f)
                .Curve(Engine::Easing::InBack)
                .BindTo(coin->GetGameObject())
                .WhenDone([iconRef, coinObject, defaultScale] {
                    if (Engine::Transform* pulsed = iconRef.Get()) {
                        // Coins land 0.1 s apart but a pulse takes 0.2 s, so the previous one is
                        // usually still running. Stopping it and restoring the scale keeps the two
                        // from fighting over the icon.
                        Engine::Tweens::StopAllOf(pulsed);
                        pulsed->SetLocalScale(defaultScale);
                        Engine::Tweens::NewSequence()
                            .Then(Engine::Tweens::Scale(pulsed, defaultScale * 1.2f, 0.1f))
                            .Then(Engine::Tweens::Scale(pulsed, defaultScale, 0.1f))
                            .BindTo(pulsed);
                    }
                    if (auto* object = coinObject.Get()) Engine::Object::Destroy(object);
                });
        }
        // Stretches the count-up with the staggered starts: for 10 coins and a flight of 1 s, the
        // last coin starts at 0.9 and lands at 1.9, and the count ends at 2.0. It grows even when
        // no coin could be created.
        duration += 0.1f;
    }

    // Shared by the getter and setter below, which outlive this call; a plain local would be gone
    // by the time the tween runs. The count starts at the base reward, the number RefreshView
    // wrote.
    auto shown = std::make_shared<int>(RewardNumber());
    Engine::Ref<ITextElement> number = _coinRewardNumber;
    Engine::Tweens::Int([shown] { return *shown; },
                        [shown, number](int value) {
                            *shown = value;
                            if (auto* text = number.Get()) text->SetText("+" + std::to_string(value));
                        },
                        newCoinsValue, duration, this);
}

} // namespace Gameplay
