#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/Text.h"

namespace Gameplay {

// The countdown to the next life: "mm:ss", the translated "FULL" at the limit, nothing while
// lives are unlimited.
class HealthTimerView : public Engine::Behaviour {
public:
    // Scene data.
    Engine::Ref<Engine::UI::Text> _timerText;

    void RefreshTimer(float timeForHealth);
    // Two-digit minutes and whole seconds of a time span; hours are not shown.
    static std::string FormatCountdown(float seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnLanguageChanged();
    void Show(const std::string& text);

    float _timeForHealth = 0.0f;
    bool _subscribed = false;
};

} // namespace Gameplay
