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

// The key's picture and its flight to the padlock it opens.
class KeyView : public Engine::Behaviour {
public:
    // The key has arrived.
    Engine::Event<> OnKeyFlew;

    // Template data.
    float _scaleUpDuration = 0.15f;
    float _scaleUpValue = 1.1f;
    float _moveDuration = 0.5f;
    Engine::Easing _moveEase = Engine::Easing::Linear;
    Engine::Ref<Engine::SpriteRenderer> _keyRenderer;
    Engine::Ref<Engine::SpriteRenderer> _lockRenderer;

    KeyView() = default;
    KeyView(const KeyView& other);

    // Scales up, flies to the socket, scales back; then hides key and padlock, calls back and
    // raises OnKeyFlew. Ignored while a flight is under way.
    void MoveTo(Engine::Transform* socket, std::function<void()> callback);
    void DisableSprites();
    bool IsMoving() const { return _isMoving; }

protected:
    void Awake() override;

private:
    Engine::Tween _moveSequence;
    bool _isMoving = false;
    Engine::Vector3 _defaultScale = Engine::Vector3::One();
};

} // namespace Gameplay
