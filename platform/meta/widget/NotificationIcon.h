#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/UI/Text.h"

// The coin widget's badge: a small mark with a text ("!" on an item, a count on the widget),
// shown by activating its own scene object.
class NotificationIcon : public Engine::Behaviour {
public:
    // May be unset: the badge then shows without a text.
    Engine::Ref<Engine::UI::Text> _text;

    void Show(const std::string& text);
    void Hide();
};
