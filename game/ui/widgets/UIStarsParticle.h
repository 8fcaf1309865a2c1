#pragma once

#include "Engine/Behaviour.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"

namespace UI {

// Twinkling stars: one new star every `_spawnInterval` seconds at a random spot of the area; each
// grows while invisible, fades in, fades out and is gone after 3 x `_fadeDuration`.
class UIStarsParticle : public Engine::Behaviour {
public:
    // Scene data.
    Engine::UI::SpriteRef _star;
    float _spawnInterval = 1.0f;
    float _fadeDuration = 1.0f;
    float _scaleRatio = 1.0f;
    Engine::Ref<Engine::UI::RectTransform> _canvasRectTransform;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Engine::Routine SpawnStars(Engine::Ref<UIStarsParticle> self);
    void SpawnStar();

    Engine::Coroutine _starSpawnRoutine;
};

} // namespace UI
