#pragma once

#include <functional>

#include "Engine/Behaviour.h"
#include "Engine/Easing.h"
#include "Engine/Event.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/SpriteRenderer.h"
#include "Engine/Transform.h"
#include "Engine/Tween.h"

namespace Gameplay {

class BoltHighlight;
class Socket;

// The piece the player moves between sockets; it animates, the holder and the socket decide.
class Bolt : public Engine::Behaviour {
public:
    Engine::Event<> OnStartBoltProcess;
    Engine::Event<> OnScrewInBolt;
    Engine::Event<> OnRemove;

    // Template data.
    Engine::Ref<BoltHighlight> _boltHighlight;
    Engine::Ref<Engine::SpriteRenderer> _hat;
    Engine::Ref<Engine::SpriteRenderer> _rod;
    Engine::Ref<Engine::Transform> _body;
    float _moveSpeed = 0.75f;
    Engine::Vector3 _unscrewTargetHatRotation;
    float _rotationDuration = 0.15f;
    float _unscrewHatScale = 0.75f;
    float _unscrewHatPosition = 0.5f;
    float _unscrewBodyPosition = 0.5f;
    float _unscrewDuration = 0.75f;
    Engine::Easing _ease = Engine::Easing::InOutSine;

    Engine::Ref<Socket> CurrentSocket;

    Bolt() = default;
    // Copies the template data; the copy's socket and animations are its own.
    Bolt(const Bolt& other);

    void Unscrew(std::function<void()> callback = nullptr);
    void ScrewIn(std::function<void()> callback = nullptr);
    void MoveTo(Engine::Vector3 position, std::function<void()> callback = nullptr);
    // The bolt remover booster's removal: frees the socket and hides the bolt.
    void Remove();
    void ToggleBolt();
    void EnableHighlight();
    void DisableHighlight();

    int HatDefaultSortOrder() const { return _hatDefaultSortOrder; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StopSequences();
    void SetSortOrders(int hat, int rod);

    bool _screwedUp = true;
    int _hatDefaultSortOrder = 0;
    int _rodDefaultSortOrder = 0;
    Engine::Quaternion _defaultHatRotation;
    Engine::Tween _screwUpSequence;
    Engine::Tween _unscrewSequence;
    Engine::Tween _move;
};

} // namespace Gameplay
