/*
 * Declares a window whose exit button and level caption are driven by its own methods, while the
 * close button is only handed out through its getter.
 */
#pragma once

#include <string>

#include "Engine/Object.h"
#include "Engine/Transform.h"
#include "Engine/UI/Text.h"
#include "ui/buttons/MyButton.h"
#include "ui/windows/CanvasBasedWindow.h"

namespace UI::Windows {

// Shown when the level timer ran out: restart, or buy time.
class LosingWindow : public CanvasBasedWindow {
public:
    // Scene data.
    Engine::Ref<Buttons::MyButton> _exitButton;
    Engine::Ref<Buttons::MyButton> _closeButton;
    Engine::Ref<Engine::UI::Text> _currentLevelText;
    // This block and `_coinBlock` exclude each other: Awake turns on the coin one under the
    // coins-only model and this one otherwise.
    Engine::Ref<Engine::Transform> _rewardBlock;
    Engine::Ref<Engine::Transform> _coinBlock;

    Buttons::MyButton* ExitButton() const { return _exitButton.Get(); }
    Buttons::MyButton* CloseButton() const { return _closeButton.Get(); }

    void Enable(bool value, float delay = -1.0f, float duration = -1.0f) override;
    void SetLevelText(const std::string& text);

protected:
    void Awake() override;
};

} // namespace UI::Windows
