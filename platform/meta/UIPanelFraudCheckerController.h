#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "core/ui/UIPanel.h"

namespace Engine::UI {
class Button;
class RectTransform;
class Text;
} // namespace Engine::UI

namespace TessorinSDK {

// The human check: a three-second countdown in real time, then a correct and a wrong button.
// It never closes itself; the detector closes it by name.
class UIPanelFraudCheckerController : public UIPanelController {
public:
    static constexpr const char* PANEL_NAME = "PanelFraudChecker";

    struct UIPanelFraudCheckerPanelData : UIPanelData {
        // True for the correct button, false for the wrong one.
        std::function<void(bool)> OnFraudCheckerResult;
    };

    Engine::Ref<Engine::UI::Button> _correctButton;
    Engine::Ref<Engine::UI::Button> _wrongButton;
    Engine::Ref<Engine::UI::Text> _countdownText;

    void Init(std::shared_ptr<UIPanelData> data) override;

protected:
    void OnDisable() override;

private:
    static Engine::Routine Countdown(Engine::Ref<UIPanelFraudCheckerController> self);
    void SetButtonsShown(bool shown);

    Engine::Coroutine _countdown;
    bool _countdownRunning = false;
};

// Places the correct button at random inside its own rectangle, away from the latest presses and
// from the no-spawn areas, so a clicker that keeps pressing one spot misses it.
class FraudDetectorButtonSpawner : public Engine::Behaviour {
public:
    static constexpr int MAX_TESTED_PLACEMENTS = 50;
    static constexpr float MIN_SCREEN_DISTANCE = 0.05f;

    Engine::Ref<Engine::UI::RectTransform> _transformButton;
    std::vector<Engine::Ref<Engine::UI::RectTransform>> _noSpawnAreas;
    int _count = 0;

    void Place();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsTooClose() const;
};

} // namespace TessorinSDK
