#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"

namespace Gameplay {

// What the view needs of the victory window: its enabled event (the flag is not looked at).
class IVictoryWindow {
public:
    virtual ~IVictoryWindow() = default;
    virtual Engine::Event<bool>& OnEnabledEvent() = 0;
};

// A text element of the window.
class ITextElement {
public:
    virtual ~ITextElement() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
};

// The multiply button (a button of the UI layer).
class ICoinRewardButton {
public:
    virtual ~ICoinRewardButton() = default;
    virtual void Show(bool immediate) = 0;
    virtual void Hide(bool immediate) = 0;
    virtual Engine::Event<>& OnClickEvent() = 0;
    virtual Engine::Vector3 WorldPosition() const = 0;
};

// Shows the level's coin reward, the extra a video would add, and the coins' flight.
class CoinRewardView : public Engine::Behaviour {
public:
    // Scene data.
    Engine::Ref<IVictoryWindow> _victoryWindow;
    Engine::Ref<ITextElement> _coinRewardNumber;
    Engine::Ref<ITextElement> _coinRewardMultiplier;
    Engine::Ref<Engine::Transform> _coinsIcon;
    Engine::Ref<ICoinRewardButton> _coinRewardButton;
    Engine::Ref<Engine::Transform> _coinPrefab;
    int _numberOfCoins = 5;
    float _flightDuration = 1.0f;
    float _randomPositionSegment = 5.0f;

    ICoinRewardButton* CoinRewardButton() const { return _coinRewardButton.Get(); }
    // Coins per level × the stored group capacity.
    static int RewardNumber();
    // What the video adds: RewardNumber × (multiplier − 1), never below 0.
    static int ExtraCoins();

    void RefreshView();
    void UpdateNewCoinsValue(int newCoinsValue);
    void PlayCoinsFly(int newCoinsValue);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnVictoryWindowEnabled(bool flag);
    void SetNumberText(int value);

    Engine::Ref<IVictoryWindow> _subscribedWindow;
};

} // namespace Gameplay
