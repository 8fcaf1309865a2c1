#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/SpriteRenderer.h"

namespace Gameplay {

class PowerSocket;

// A green lamp while the circuit is powered, a red one while it is not.
class PowerSocketView : public Engine::Behaviour {
public:
    Engine::Ref<PowerSocket> _powerSocket;
    Engine::Ref<Engine::SpriteRenderer> _greenSprite;
    Engine::Ref<Engine::SpriteRenderer> _redSprite;
    // The lamp pictures, by name.
    std::string _greenOn, _greenOff, _redOn, _redOff;

    PowerSocketView() = default;
    PowerSocketView(const PowerSocketView& other);

    void EnableGreenLamp();
    void EnableRedLamp();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Gameplay
