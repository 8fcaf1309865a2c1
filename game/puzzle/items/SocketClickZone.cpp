/*
 * Forwards a tap to the shared static event with the zone itself as sender.
 */
#include "puzzle/items/SocketClickZone.h"

#include "Engine/Application.h"

namespace Gameplay {

namespace {
const bool kResetRegistered =
    (Engine::RegisterStaticReset([] { SocketClickZone::OnClickEvent.Clear(); }), true);
}

void SocketClickZone::OnClick() {
    OnClickEvent.Invoke(this);
}

} // namespace Gameplay
