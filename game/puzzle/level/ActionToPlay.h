#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Object.h"
#include "Engine/Tween.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"

namespace UI {

// The overlay that waits for the player's first tap before a level starts.
class ActionToPlay : public Engine::Behaviour {
public:
    // Scene data.
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::UI::Button> _button;
    Engine::Ref<Engine::UI::Image> _image;
    bool _blockedControl = false;
    float _hideTime = 0.5f;

    Engine::Event<> OnComplete;

    ActionToPlay();

    // Blocked control: only the overlay's button starts the level; otherwise any tap does.
    void Init(bool blockedControl, float hideTime);
    void ShowView();
    void HideView();
    bool IsActive() const { return _active; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnButtonClick();

    bool _active = false;
    Engine::Tween _fade;
};

} // namespace UI
