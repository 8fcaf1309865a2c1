/*
 * Gives the coin booster button a condition on start and takes it back on disable, so that the
 * button can ask whether the game window is free of popups.
 */
#include "ui/booster/TessorinMetaListener.h"

#include "Engine/Debug.h"
#include "ui/popups/PrefabProvider.h"

using FelsorSDK::TessoMeta::CoinBoosterButton;

// Registering and removing both build their delegate here, so the two always name the same object
// and method.
CoinBoosterButton::OpenCondition TessorinMetaListener::Condition() {
    return CoinBoosterButton::OpenCondition(this, &TessorinMetaListener::BoosterOpenCondition);
}

void TessorinMetaListener::Start() {
    if (auto* button = coinBoosterButton.Get()) button->RegisterOpenCondition(Condition());
}

// Only undone: a later enabling does not add the condition again.
void TessorinMetaListener::OnDisable() {
    if (auto* button = coinBoosterButton.Get()) button->DeRegisterOpenCondition(Condition());
}

bool TessorinMetaListener::BoosterOpenCondition() {
    const UI::Windows::CanvasBasedWindow* window = _gameWindow.Get();
    // A window that is not set counts as not shown, so the answer is false.
    return window && window->IsShown() && !UI::Popups::PrefabProvider::AnyPopupEnabledAndActive();
}

void TessorinMetaListener::Log(const std::string& text) {
    Engine::Debug::Log("[CoinBooster]: " + text + " ");
}
