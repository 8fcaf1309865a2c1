/*
 * Keeps just a start time and an index for each burst and computes particles on demand from the
 * burst's age. Nothing is stepped from frame to frame: position, size and colour follow from the
 * game clock. Bursts past their lifetime are dropped whenever the system is played or queried.
 */
#include "Engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Engine/Time.h"
#include "Engine/Transform.h"

namespace Engine {

namespace {
double Now() {
    return Time::GameTimeAsDouble();
}
} // namespace

void ParticleSystem::Prune() const {
    const double now = Now();
    // A burst ends when its age reaches the lifetime, so a lifetime of 0 keeps none.
    std::erase_if(_bursts, [&](const Burst& b) { return now - b.start >= lifetime; });
}

void ParticleSystem::Play() {
    Prune();
    _bursts.push_back({Now(), _plays++});
    _emitUntil = Now() + duration;
}

void ParticleSystem::Clear() {
    _bursts.clear();
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    // Lies before any time from zero on, so emission ends now while live bursts play out.
    _emitUntil = -1;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) _bursts.clear();
}

bool ParticleSystem::IsEmitting() const {
    return Now() < _emitUntil;
}

bool ParticleSystem::IsPlaying() const {
    Prune();
    // With a duration of 1 and a lifetime of 3, one Play reports true for 3 seconds.
    return IsEmitting() || !_bursts.empty();
}

std::vector<ParticleSystem::Particle> ParticleSystem::LiveParticles() const {
    Prune();
    std::vector<Particle> out;
    // Also guards the divisions by lifetime and burstCount below.
    if (burstCount <= 0 || lifetime <= 0) return out;
    const Vector3 origin = GetTransform()->GetPosition();
    const double now = Now();
    constexpr float kTurn = 6.2831853f;
    for (const Burst& burst : _bursts) {
        // Subtracted as doubles first, since a large clock value narrowed to float would lose
        // short ages.
        const float age = static_cast<float>(now - burst.start);
        const float life = std::clamp(age / lifetime, 0.0f, 1.0f);
        // Each burst turned a little from the last, so repeats do not overlap exactly.
        const float offset =
            0.618034f * static_cast<float>(burst.index) * kTurn / static_cast<float>(burstCount);
        for (int i = 0; i < burstCount; ++i) {
            // With 10 particles the spacing is 36 degrees, and each later burst starts about 22.2
            // degrees further round.
            const float angle = offset + kTurn * static_cast<float>(i) / static_cast<float>(burstCount);
            const float reach = speed * age;
            Particle p;
            p.position = origin + Vector3(std::cos(angle) * reach, std::sin(angle) * reach, 0);
            p.size = startSize * (1.0f - life);
            p.color = Color(color.r, color.g, color.b, color.a * (1.0f - life));
            out.push_back(p);
        }
    }
    return out;
}

} // namespace Engine
