#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIPanel.h"

namespace Engine {
class GameObject;
namespace UI {
class Text;
}
} // namespace Engine

namespace TessorinSDK {

struct UIPanelPreAdLoadingData : UIPanelData {
    float timeToShow = 2.0f;
    std::function<bool()> getterIsLoaded;
    std::function<void()> onShow;
    std::function<void()> onFail;
    int startingCount = 3;
};

// The countdown before an ad break: counts down in real time, then waits a few real
// seconds for the ad and reports whether it is shown or given up.
class UIPanelPreAdLoadingController : public UIPanelController {
public:
    static constexpr float TIME_TO_SHOW = 4.0f;
    static constexpr const char* DEFAULT_PANEL_NAME = "PanelPreAdLoading";

    Engine::Ref<Engine::UI::Text> _textCounter;
    Engine::Ref<Engine::GameObject> _panelBlack;
    bool _isAlreadyShowing = false;
    float _timer = 0.0f;
    float _defaultTimeScale = 1.0f;
    std::function<bool()> _getterIsLoaded;
    std::function<void()> _actionOnShow;
    std::function<void()> _actionOnFail;
    float timeToShow = 1.5f;
    int startingCount = 3;
    bool isTimeStop = false;
    std::shared_ptr<UIGameEvent> _uiEvent;
    std::string _panelName = DEFAULT_PANEL_NAME;

    void Init(std::shared_ptr<UIPanelData> data) override;
    void Show(std::function<bool()> getterIsLoaded, std::function<void()> onShow,
              std::function<void()> onFail, float timeToShow = 2.0f, int startingCount = 3);
    void _SetTime(bool restoreTimeScale);

protected:
    void OnDisable() override;

private:
    // The running request's outcome callback has been called; cleared by the hide step.
    bool _outcomeGiven = false;

    static Engine::Routine ShowingRoutine(Engine::Ref<UIPanelPreAdLoadingController> self);
    void Hide();
    static void Log(const std::string& message);
};

} // namespace TessorinSDK
