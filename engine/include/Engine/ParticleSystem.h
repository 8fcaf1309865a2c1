#pragma once

#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Math.h"

namespace Engine {

enum class ParticleSystemStopBehavior {
    StopEmittingAndClear, // the particles in flight vanish too
    StopEmitting,         // the particles in flight live out their lifetime
};

// A burst of small round particles thrown out evenly from its object each time it plays, on game time.
// A particle's place follows from the time since its burst, so nothing runs per frame; the renderer draws
// the live ones in the system's sorting order. Each burst moves with the object.
class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vector3 position; // world
        float size = 0;   // world units across
        Color color;
    };

    // Settings.
    int burstCount = 8;
    float lifetime = 0.35f; // seconds a particle lives
    float speed = 1.5f;     // world units per second, outwards
    float startSize = 0.1f; // shrinks to nothing over the lifetime
    Color color = Color::White();
    float duration = 0.35f; // seconds the system emits after Play
    int sortingOrder = 0;

    // Emits a new burst now; bursts already in flight go on.
    void Play();
    // Removes the particles in flight; emitting goes on.
    void Clear();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmittingAndClear);
    // Emitting, or particles still in flight.
    bool IsPlaying() const;
    bool IsEmitting() const;
    // Bursts started since creation.
    int PlayCount() const { return _plays; }
    std::vector<Particle> LiveParticles() const;

private:
    struct Burst {
        double start = 0;
        int index = 0;
    };
    void Prune() const;

    mutable std::vector<Burst> _bursts;
    double _emitUntil = -1;
    int _plays = 0;
};

} // namespace Engine
