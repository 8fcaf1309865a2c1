#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/GameObject.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/UI/Text.h"
#include "meta/booster/CoinBooster.h"

namespace TessorinSDK {

class MetaService;

// Shows the platform coin booster on a label: "Boost coins", or the time left of a running
// boost, blinking in its last seconds, with an arrow that bobs while the boost runs.
class CoinBoosterIcon : public Engine::Behaviour {
public:
    static constexpr const char* BOOST_COINS_TEXT = "Boost coins";
    static constexpr float BLINK_THRESHOLD = 5.0f;
    static constexpr float ARROW_MOVE_DISTANCE = 10.0f;
    static constexpr float ARROW_MOVE_SPEED = 2.0f;

    // Taken from the SDK root when not set.
    Engine::Ref<MetaService> _metaService;
    Engine::Ref<Engine::UI::Text> _text;
    Engine::Ref<Engine::GameObject> _activeObject;
    Engine::Ref<Engine::GameObject> _activeObjectArrow;
    Engine::Ref<Engine::GameObject> _arrow;
    Engine::Vector3 _arrowOriginalPosition{};

    // "HH:MM:SS" of the duration with whole days dropped; "Boost coins" at 0 or less.
    static std::string FormatTime(float seconds);

    bool IsBlinking() const { return _blinkRoutine.IsRunning(); }
    bool IsArrowMoving() const { return _arrowRoutine.IsRunning(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    CoinBooster* Booster() const;
    bool IsVisible() const;
    void UpdateDisplay();
    void ApplyBlinkRule(float remaining);
    void SetActiveState();
    void SetInactiveState();
    void StopBlink();
    void StopArrow();
    void SetLabelAlpha(float alpha);
    void OnBoostStateChanged(CoinBooster::BoostState state);
    void OnBoostTimeUpdate(float remaining);
    static Engine::Routine BlinkEffect(Engine::Ref<CoinBoosterIcon> self);
    static Engine::Routine ArrowAnimation(Engine::Ref<CoinBoosterIcon> self);

    // The booster found when the icon started; the icon looks only once.
    CoinBooster* _booster = nullptr;
    bool _started = false;
    Engine::Coroutine _blinkRoutine;
    Engine::Coroutine _arrowRoutine;
};

} // namespace TessorinSDK
