#pragma once

#include "Engine/GameObject.h"
#include "Engine/UI/Button.h"

namespace UI::Windows {

// Until the game's own animated buttons land, a window's button shows and hides with its object.
inline void ShowButton(Engine::UI::Button* button, bool shown) {
    if (button) button->GetGameObject()->SetActive(shown);
}

} // namespace UI::Windows
