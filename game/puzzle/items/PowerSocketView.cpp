/*
 * Mirrors a circuit's power on two lamps by swapping their sprite names when PowerSocket raises
 * its supply events. It keeps no state of its own: the check PowerSocket makes in Start gives the
 * lamps their first pictures, which is why the handlers are attached earlier, in Awake.
 */
#include "puzzle/items/PowerSocketView.h"

#include "puzzle/items/PowerSocket.h"

namespace Gameplay {

namespace {
using Handler = Engine::Delegate<void()>;

// A lamp that is not assigned is skipped, so a view may have just one.
void Show(const Engine::Ref<Engine::SpriteRenderer>& lamp, const std::string& picture) {
    if (auto* sprite = lamp.Get()) sprite->SetSpriteName(picture);
}
} // namespace

PowerSocketView::PowerSocketView(const PowerSocketView& other)
    : Engine::Behaviour(other), _powerSocket(other._powerSocket), _greenSprite(other._greenSprite),
      _redSprite(other._redSprite), _greenOn(other._greenOn), _greenOff(other._greenOff),
      _redOn(other._redOn), _redOff(other._redOff) {}

void PowerSocketView::Awake() {
    if (PowerSocket* power = _powerSocket.Get()) {
        power->OnStartPowerSupplied += Handler(this, &PowerSocketView::EnableGreenLamp);
        power->OnStopPowerSupplied += Handler(this, &PowerSocketView::EnableRedLamp);
    }
}

void PowerSocketView::OnDestroy() {
    if (PowerSocket* power = _powerSocket.Get()) {
        power->OnStartPowerSupplied -= Handler(this, &PowerSocketView::EnableGreenLamp);
        power->OnStopPowerSupplied -= Handler(this, &PowerSocketView::EnableRedLamp);
    }
}

// Both lamps are set in each handler, so one goes dark as the other lights.
void PowerSocketView::EnableGreenLamp() {
    Show(_greenSprite, _greenOn);
    Show(_redSprite, _redOff);
}

void PowerSocketView::EnableRedLamp() {
    Show(_greenSprite, _greenOff);
    Show(_redSprite, _redOn);
}

} // namespace Gameplay
