#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Easing.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Transform.h"
#include "Engine/Tween.h"
#include "flow/state/DataValueSavable.h"

namespace Gameplay {

class PowerSocket;

// A hint at a circuit, shown on the first three wakes of any such hint in the install and gone
// once the circuit is first unpowered.
class PowerSocketTutorialPopup : public Engine::Behaviour {
public:
    // Template data.
    Engine::Ref<Engine::Transform> _popup;
    Engine::Ref<PowerSocket> _powerSocket;
    float _showDelay = 1.0f;
    float _scaleDuration = 0.25f;
    Engine::Easing _scaleEase = Engine::Easing::OutBack;
    float _moveDuration = 0.5f;
    float _moveDistance = 0.5f;

    PowerSocketTutorialPopup() = default;
    PowerSocketTutorialPopup(const PowerSocketTutorialPopup& other);

    void TryShowPopup();
    void TryHidePopup();
    void ShowPopup();
    bool PopupEnabled() const { return _popupEnabled; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Tween _showSequence;
    Engine::Vector3 _defaultPopupScale = Engine::Vector3::One();
    Engine::Vector3 _defaultPopupLocalPosition;
    bool _popupEnabled = false;
    Infrastructure::IntDataValueSavable _showPopupCount{"_showPopupCount"};
};

} // namespace Gameplay
