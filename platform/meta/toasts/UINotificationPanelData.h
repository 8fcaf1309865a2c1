#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "Engine/Math.h"
#include "Engine/UI/Graphic.h"
#include "core/ui/UIGameEvent.h"
#include "core/vibration/Vibration.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace TessorinSDK {

// One toast: what the toast panel shows and the callbacks the queue wraps.
struct UINotificationPanelData : UIPanelData {
    UINotificationPanelData() { panelName = "PanelTNNotification"; }
    UINotificationPanelData(const UINotificationPanelData& other) = default;

    std::string text;
    std::string iconUrl;
    // None: the panel shows its default icon.
    Engine::UI::SpriteRef icon;
    Engine::Color backgroundColor{1, 1, 1, 1};
    Engine::Color textColor{0, 0, 0, 1};
    std::function<void()> onClick;
    std::function<void()> onDismiss;
    // Seconds on screen; 0 or less stays until dismissed.
    float autoHideDelay = 0.0f;
    HapticTypes hapticFeedback = HapticTypes::Notice;
    bool isSoundEnabled = true;
    // The balance summary is never updated in place.
    bool isCustomSummary = false;
    // The message's own enums, so the values are the wire numbers.
    tessorin::gameapi::messaging::SoundType soundType = tessorin::gameapi::messaging::DEFAULT_SOUND_TYPE;
    std::optional<tessorin::gameapi::messaging::InGameMessageType> messageType;
};

} // namespace TessorinSDK
