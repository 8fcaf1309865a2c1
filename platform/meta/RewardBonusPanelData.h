#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/facade/ReactiveProperty.h"
#include "core/ui/UIGameEvent.h"

namespace TessorinSDK {

// What the inactivity bonus popup shows; the handler sets the amount once the offer is known.
struct UIPopupInactivityBonusPanelData : UIPanelData {
    UIPopupInactivityBonusPanelData() { panelName = "PanelPopupInactivityBonus"; }

    std::string title;
    std::string body;
    std::string coinCounter;
    // Shared so the popup can hold it past the handler's request.
    std::shared_ptr<ReactiveProperty<float>> coinAmount = std::make_shared<ReactiveProperty<float>>(0.0f);
    std::string PlacementId;
};

// What the mid-game and end-game bonus popup shows (isMidSession false: the end-game offer).
struct UIPopupMidEndSessionsBonusPanelData : UIPanelData {
    UIPopupMidEndSessionsBonusPanelData() { panelName = "PanelPopupMidEndSessionsBonus"; }

    bool isMidSession = true;
    std::string title;
    std::string body;
    std::string coinCounter;
    float closeDelay = 3.0f;
    std::shared_ptr<ReactiveProperty<float>> coinAmount = std::make_shared<ReactiveProperty<float>>(0.0f);
    std::string PlacementId;
    std::function<void()> OnCancelCallback;
    std::function<void()> OnSuccessCallback;
};

} // namespace TessorinSDK
