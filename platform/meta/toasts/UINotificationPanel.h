#pragma once

#include <functional>
#include <string>

#include "Engine/Math.h"
#include "Engine/UI/Graphic.h"
#include "core/ui/UIPanel.h"

namespace TessorinSDK {

// The toast's panel, "PanelTNNotification": a plain container; its controller does the work.
class UINotificationPanel : public UIPanel {
public:
    // An older shape of a toast's data; the toasts travel as UINotificationPanelData.
    struct NotificationData {
        std::string text;
        Engine::UI::SpriteRef icon;
        Engine::Color backgroundColor{1, 1, 1, 1};
        Engine::Color textColor{0, 0, 0, 1};
        std::function<void()> onClick;
        std::function<void()> onDismiss;
        float autoHideDelay = 0.0f;
    };
};

} // namespace TessorinSDK
