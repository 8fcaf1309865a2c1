/*
 * Plays the poof effect when the key view reports its arrival; the subscription lasts from Awake
 * to OnDestroy, and missing references are skipped.
 */
#include "puzzle/items/KeyVFX.h"

#include "puzzle/items/KeyView.h"

namespace Gameplay {

namespace {
using Handler = Engine::Delegate<void()>;
}

void KeyVFX::Awake() {
    if (KeyView* view = _keyView.Get()) view->OnKeyFlew += Handler(this, &KeyVFX::PlayPoof);
}

void KeyVFX::OnDestroy() {
    if (KeyView* view = _keyView.Get()) view->OnKeyFlew -= Handler(this, &KeyVFX::PlayPoof);
}

void KeyVFX::PlayPoof() {
    if (auto* poof = _poof.Get()) poof->Play();
}

} // namespace Gameplay
