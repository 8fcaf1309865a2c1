#pragma once

#include <memory>

#include "Engine/GameObject.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "core/ui/UIPanel.h"
#include "meta/booster/CoinBooster.h"

namespace TessorinSDK {

class AdService;
class MetaService;

// What the coin widget opens the booster panel with: its name only.
struct UIPanelCoinBoosterPanelData : UIPanelData {
    UIPanelCoinBoosterPanelData() { panelName = "PanelCoinBooster"; }
};

// The booster panel ("PanelCoinBooster"): a video buys a boost; the close button shows after
// 3 s, and the panel closes itself 3 s after a boost is running.
class UIPanelCoinBooster : public UIPanelController {
public:
    static constexpr const char* PANEL_NAME = "PanelCoinBooster";
    static constexpr const char* REWARDED_PLACEMENT = "tessoMetaBooster";
    static constexpr float ACTIVE_SCALE = 1.5f;
    static constexpr float AUTO_CLOSE_DELAY = 3.0f;
    static constexpr float CLOSE_BUTTON_DELAY = 3.0f;
    static constexpr float ICON_RESTING_SCALE = 2.2f;

    Engine::Ref<Engine::UI::Text> _text;
    Engine::Ref<Engine::GameObject> _inactiveObject;
    Engine::Ref<Engine::GameObject> _iconObject;
    // Both taken from the SDK root when not set.
    Engine::Ref<AdService> _adService;
    Engine::Ref<MetaService> _metaService;
    std::shared_ptr<UIGameEvent> _uiEvent;
    Engine::Ref<Engine::GameObject> _btnClose;
    Engine::Vector3 _originalIconScale{1, 1, 1};
    // Their taps run OnButtonClick and ClosePanel (listeners do not survive a template's copy).
    Engine::Ref<Engine::UI::Button> _watchButton;
    Engine::Ref<Engine::UI::Button> _closeButton;

    void Init(std::shared_ptr<UIPanelData> data) override;
    void OnButtonClick();
    void ClosePanel();

    bool IsAutoCloseTimerRunning() const { return _autoCloseRoutine.IsRunning(); }
    bool IsCloseButtonTimerRunning() const { return _closeButtonRoutine.IsRunning(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    CoinBooster* Booster() const;
    void Initialize();
    void UpdateDisplay();
    void SetActiveState();
    void SetInactiveState();
    void StartCloseButtonTimer();
    void StartAutoCloseTimer();
    void CancelAutoCloseTimer();
    void OnBoostStateChanged(CoinBooster::BoostState state);
    bool IsVisible() const;
    static Engine::Routine ShowCloseButtonLater(Engine::Ref<UIPanelCoinBooster> self);
    static Engine::Routine AutoClose(Engine::Ref<UIPanelCoinBooster> self);

    // The booster this panel listens to, so it unsubscribes from the same one.
    CoinBooster* _subscribed = nullptr;
    Engine::Coroutine _autoCloseRoutine;
    Engine::Coroutine _closeButtonRoutine;
};

} // namespace TessorinSDK
