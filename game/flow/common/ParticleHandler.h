#pragma once

#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/ParticleSystem.h"

namespace Gameplay {
class Plank;
}

namespace Infrastructure {

// The bottom edge of the screen below a world point.
class ScreenEdgePosition {
public:
    ScreenEdgePosition() = delete;
    // The world point of viewport (x, 0) at depth 0 for the point's viewport x; zero without a camera.
    static Engine::Vector3 GetDownEdgePosition(Engine::Vector3 worldPosition);
};

// Effects made from one template and reused once they have deactivated themselves.
class ParticlesPool : public Engine::Behaviour {
public:
    // Scene data: the effect's template, which must deactivate its object when it has played.
    Engine::Ref<Engine::ParticleSystem> _particlePrefab;

    // The first idle effect, activated; a new one under the pool when all are busy.
    Engine::ParticleSystem* GetParticle();
    size_t Size() const { return _particles.size(); }

protected:
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particles;
};

// Dust at the bottom edge of the screen where a plank falls out.
class ParticleHandler : public Engine::Behaviour {
public:
    // Scene data.
    Engine::Ref<ParticlesPool> _particlesPool;
    float _particlePlayOffset = 0.5f;

    void OnPlankReleased(Gameplay::Plank* plank);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Infrastructure
