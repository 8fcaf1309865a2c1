#pragma once

#include <cstdint>
#include <memory>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/Button.h"
#include "kit/events/GameEventBase.h"
#include "kit/variables/Variables.h"

namespace FelsorSDK::Cheats {

// Opens the debug panel after a series of quick taps on the button it sits on, when allowed.
class DebugPanelTapDetector : public Engine::Behaviour {
public:
    // Scene data.
    int32_t requiredTaps = 10;
    // The longest gap, in seconds of game time, between two taps of one series.
    float tapThreshold = 1.5f;
    std::shared_ptr<Events::Game_Events::GameEventBase<>> openDebugPanel;
    std::shared_ptr<Variables::BoolVariable> isDebugPanelAllowed;

    void OnTap();
    void ActivateDebugPanel();

    int32_t TapCount() const { return tapCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int32_t tapCount = 0;
    float lastTapTime = 0;
    Engine::Ref<Engine::UI::Button> button;
};

} // namespace FelsorSDK::Cheats
