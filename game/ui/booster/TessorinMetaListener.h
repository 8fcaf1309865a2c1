#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "kit/booster/CoinBoosterButton.h"
#include "ui/windows/CanvasBasedWindow.h"

// The level scenes' part of the kit booster button: it shows only over the game window with no
// game popup up.
class TessorinMetaListener : public Engine::Behaviour {
public:
    // Scene data.
    Engine::Ref<FelsorSDK::TessoMeta::CoinBoosterButton> coinBoosterButton;
    Engine::Ref<UI::Windows::CanvasBasedWindow> _gameWindow;

    bool BoosterOpenCondition();
    // "[CoinBooster]: " + text + " " on the engine log.
    static void Log(const std::string& text);

protected:
    void Start() override;
    void OnDisable() override;

private:
    FelsorSDK::TessoMeta::CoinBoosterButton::OpenCondition Condition();
};
