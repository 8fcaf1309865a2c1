#pragma once

#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "meta/widget/NotificationIcon.h"

namespace TessorinSDK {

// Base of the floating coin widget's items: a text label over a background, and a badge.
class PanelWidgetItem : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Text> _textContent;
    Engine::Ref<Engine::UI::Image> _background;
    Engine::Ref<::NotificationIcon> _notificationIcon;

    // The item's badge; null when the template has none.
    ::NotificationIcon* NotificationIcon() const { return _notificationIcon.Get(); }

    // Sets the label's text and the background's picture.
    void SetData(const std::string& text, Engine::UI::SpriteRef background);
    // Shows the badge with "!".
    void ShowNotification();
    void HideNotification();

protected:
    // Writes the label when there is one.
    void SetText(const std::string& text);
};

} // namespace TessorinSDK
