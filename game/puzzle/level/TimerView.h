#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace UI {

// The level timer's two special looks: the alert (a pulse and the alert colour) and
// the freeze (the freeze colour and icon). The game window forwards the level
// timer's calls (GameWindowLink) to it.
class TimerView : public Engine::Behaviour {
public:
    // Scene data.
    Engine::Ref<Engine::Transform> _scaleTransform;
    float _scaleRatio = 1.2f;
    float _scaleDuration = 1.2f;
    Engine::Ref<Engine::UI::Text> _timerText;
    Engine::Color _timerAlertColor = {1, 0.2f, 0.2f, 1};
    Engine::Color _freezeTimerColor = {0.4f, 0.8f, 1, 1};
    Engine::Ref<Engine::UI::Image> _timerIcon;
    Engine::UI::SpriteRef _freezeIcon;

    void StartAlert();
    void StopAlert();
    void EnableFreeze(bool flag);

protected:
    void Awake() override;

private:
    Engine::Vector3 _defaultScale = Engine::Vector3::One();
    Engine::Color _defaultColor = Engine::Color::White();
};

} // namespace UI
