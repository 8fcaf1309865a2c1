#pragma once

#include "Engine/Event.h"

namespace UI {

enum class PopupType { Health, Restart, BonusRestart, BackToMenu, ShopLives };

const char* PopupName(PopupType type);

// Where the level scene and the menu ask for their popups until the popups themselves land:
// a request is logged and raised, and the popups' buttons are events that a popup (or a test)
// raises. With autoAnswer on, the asked popup answers at once as its main button would:
// restart and back-to-menu confirm, the health popup closes, so play goes on without them.
class PopupStandIns {
public:
    PopupStandIns() = delete;

    static inline bool autoAnswer = true;

    static void Show(PopupType type);
    static void Hide(PopupType type);

    static inline Engine::Event<PopupType> OnShowRequested;
    static inline Engine::Event<PopupType> OnHideRequested;
    // The health popup gave health; its close button.
    static inline Engine::Event<> OnGetHealth;
    static inline Engine::Event<> OnCloseButtonClicked;
    // The restart popup's restart-by-health button; the bonus restart popup's restart-by-reward one.
    static inline Engine::Event<> OnRestartByHealth;
    static inline Engine::Event<> OnBonusRestartByReward;
    // The back-to-menu popup's back-to-menu button.
    static inline Engine::Event<> OnBackToMenu;

    static void EnsureResetRegistered();
};

} // namespace UI
