#pragma once

#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Collider2D.h"
#include "Engine/Event.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Rigidbody2D.h"
#include "Engine/Routine.h"
#include "Engine/SpriteRenderer.h"
#include "puzzle/items/HoleAdditor.h"
#include "puzzle/items/IClickable.h"

namespace Gameplay {

class Chain;
class PlankDissolver;
class PlankHole;
class PlankOutline;

// A physics body with holes that hangs on the hinges of the sockets under them and
// leaves the board by falling out of view or by being dissolved.
class Plank : public Engine::Behaviour, public IClickable {
public:
    static inline Engine::Event<Plank*> OnClickEvent;
    Engine::Event<Plank*> OnDropFromScreen;
    Engine::Event<Plank*> OnDissolvePlank;

    // Template data.
    Engine::Ref<Engine::Rigidbody2D> _rigidbody2D;
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    Engine::Ref<PlankDissolver> _plankDissolver;
    Engine::Ref<PlankOutline> _plankOutline;
    std::vector<Engine::Ref<Engine::Collider2D>> _colliders2D;
    HoleAdditor _holeAdditor;

    Plank() = default;
    // Copies the template data; the copy's visibility and listeners are its own.
    Plank(const Plank& other);

    Engine::Rigidbody2D* GetRigidbody2D() const { return _rigidbody2D.Get(); }
    PlankOutline* GetPlankOutline() const;
    const std::vector<Engine::Ref<Engine::Collider2D>>& Colliders2D() const { return _colliders2D; }
    bool IsVisible() const { return _isVisible; }
    // It has left the screen (raised OnDropFromScreen) at least once.
    bool HasDroppedFromScreen() const { return _droppedFromScreen; }

    void OnClick() override;
    void DropFromScreen();
    void DissolvePlank();
    // The chain holds the plank on the board until its links are out of view; then it drops.
    void ConnectByChain(Chain* chain);
    Chain* ConnectedChain() const;
    void AddHole(Engine::Vector3 position);
    std::vector<PlankHole*> GetAllHoles() const;
    // The plank's picture, by name.
    void SetPlankSprite(const std::string& sprite);
    void TryResetColliderSize() {}

protected:
    void Awake() override;
    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    static Engine::Routine FreeAfterStartUp(Plank* self);

    Engine::Ref<Chain> _connectedChain;
    bool _isVisible = false;
    bool _droppedFromScreen = false;
};

} // namespace Gameplay
