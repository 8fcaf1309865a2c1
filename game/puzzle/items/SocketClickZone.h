#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "puzzle/items/IClickable.h"

namespace Gameplay {

// The tappable area of a socket; every socket hears every zone and picks out its own.
class SocketClickZone : public Engine::Behaviour, public IClickable {
public:
    static inline Engine::Event<SocketClickZone*> OnClickEvent;

    void OnClick() override;
};

} // namespace Gameplay
