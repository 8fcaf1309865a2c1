/*
 * Shows a tutorial popup on wake while the saved show count allows it, and takes it down when the
 * circuit reports that its power stopped. Awake subscribes first and then tries to show; the popup
 * waits, scales up from nothing and bobs until TryHidePopup stops it. _showSequence holds
 * whichever animation is current, and _popupEnabled tells whether there is anything to hide.
 */
#include "puzzle/items/PowerSocketTutorialPopup.h"

#include "Engine/GameObject.h"
#include "puzzle/items/PowerSocket.h"

namespace Gameplay {

using Engine::Tween;
using Engine::Tweens;

namespace {
using Handler = Engine::Delegate<void()>;
// Shown on this many wakes in the install.
constexpr int kShows = 3;
} // namespace

// Only template data is copied; the tween, saved pose and enabled flag start fresh in the copy.
PowerSocketTutorialPopup::PowerSocketTutorialPopup(const PowerSocketTutorialPopup& other)
    : Engine::Behaviour(other), _popup(other._popup), _powerSocket(other._powerSocket),
      _showDelay(other._showDelay), _scaleDuration(other._scaleDuration), _scaleEase(other._scaleEase),
      _moveDuration(other._moveDuration), _moveDistance(other._moveDistance) {}

void PowerSocketTutorialPopup::Awake() {
    if (PowerSocket* power = _powerSocket.Get())
        power->OnStopPowerSupplied += Handler(this, &PowerSocketTutorialPopup::TryHidePopup);
    TryShowPopup();
}

void PowerSocketTutorialPopup::OnDestroy() {
    if (PowerSocket* power = _powerSocket.Get())
        power->OnStopPowerSupplied -= Handler(this, &PowerSocketTutorialPopup::TryHidePopup);
}

void PowerSocketTutorialPopup::TryShowPopup() {
    // Stored counts 0, 1 and 2 show the popup and become 1, 2 and 3; from 3 on it is switched off.
    if (_showPopupCount.Value() > kShows - 1) {
        if (Engine::Transform* popup = _popup.Get()) popup->GetGameObject()->SetActive(false);
        return;
    }
    _showPopupCount.SetValue(_showPopupCount.Value() + 1);
    _showPopupCount.Save();
    ShowPopup();
}

void PowerSocketTutorialPopup::ShowPopup() {
    Engine::Transform* popup = _popup.Get();
    if (!popup) return;
    _popupEnabled = true;
    // The designed scale must be read before it is zeroed, because it is the target of the scale
    // tween.
    _defaultPopupScale = popup->GetLocalScale();
    popup->SetLocalScale(Engine::Vector3::Zero());
    _defaultPopupLocalPosition = popup->GetLocalPosition();
    Engine::Vector3 raised = _defaultPopupLocalPosition;
    raised.y += _moveDistance;
    Tween sequence = Tweens::NewSequence();
    sequence.Wait(_showDelay);
    sequence.Then(Tweens::Scale(popup, _defaultPopupScale, _scaleDuration).Curve(_scaleEase));
    // A step of a sequence cannot loop forever: the bobbing follows as a tween of its own.
    sequence.ThenCall([this, popup = Engine::Ref<Engine::Transform>(popup), raised] {
        // The popup may have been destroyed or hidden during the delay and scaling, so the bobbing
        // starts only if it is still wanted.
        if (!popup || !_popupEnabled) return;
        // Replacing the finished sequence here lets TryHidePopup stop the endless bobbing through
        // the same field.
        _showSequence = Tweens::MoveLocal(popup.Get(), raised, _moveDuration)
                            .Repeat(-1, Engine::LoopMode::BackAndForth)
                            .BindTo(popup->GetGameObject());
    });
    sequence.BindTo(popup->GetGameObject());
    _showSequence = sequence;
}

void PowerSocketTutorialPopup::TryHidePopup() {
    // PowerSocket repeats its stop event on each check that finds no power, so later ones end
    // here.
    if (!_popupEnabled) return;
    _popupEnabled = false;
    _showSequence.Stop();
    if (Engine::Transform* popup = _popup.Get()) popup->GetGameObject()->SetActive(false);
}

} // namespace Gameplay
