#include "ui/popups/PopupStandIns.h"

#include <string>

#include "Engine/Application.h"
#include "Engine/Debug.h"

namespace UI {

const char* PopupName(PopupType type) {
    switch (type) {
    case PopupType::Health:
        return "HealthPopup";
    case PopupType::Restart:
        return "RestartPopup";
    case PopupType::BonusRestart:
        return "BonusRestartPopup";
    case PopupType::BackToMenu:
        return "BackToMenuPopup";
    case PopupType::ShopLives:
        return "ShopPopup";
    }
    return "Popup";
}

void PopupStandIns::EnsureResetRegistered() {
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        autoAnswer = true;
                                        OnShowRequested.Clear();
                                        OnHideRequested.Clear();
                                        OnGetHealth.Clear();
                                        OnCloseButtonClicked.Clear();
                                        OnRestartByHealth.Clear();
                                        OnBonusRestartByReward.Clear();
                                        OnBackToMenu.Clear();
                                    }),
                                    true);
    (void)registered;
}

void PopupStandIns::Show(PopupType type) {
    EnsureResetRegistered();
    Engine::Debug::Log(std::string("[Popup] show ") + PopupName(type));
    OnShowRequested.Invoke(type);
    if (!autoAnswer) return;
    switch (type) {
    case PopupType::Restart:
        OnRestartByHealth.Invoke();
        break;
    case PopupType::BackToMenu:
        OnBackToMenu.Invoke();
        break;
    case PopupType::Health:
        OnCloseButtonClicked.Invoke();
        break;
    case PopupType::BonusRestart:
    case PopupType::ShopLives:
        break;
    }
}

void PopupStandIns::Hide(PopupType type) {
    EnsureResetRegistered();
    OnHideRequested.Invoke(type);
}

} // namespace UI
