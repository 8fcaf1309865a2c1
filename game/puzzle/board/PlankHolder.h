#pragma once

#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"

namespace Gameplay {

class Plank;

// Tracks the planks still on the board and reports when the last one has left.
class PlankHolder : public Engine::Behaviour {
public:
    Engine::Event<> OnAllPlanksReleased;
    // A counted plank fell off the screen.
    static inline Engine::Event<Plank*> OnPlankReleasedByDrop;

    // Template data; when empty, filled from the active child planks.
    std::vector<Engine::Ref<Plank>> _planks;

    PlankHolder() = default;
    PlankHolder(const PlankHolder& other) : Engine::Behaviour(other), _planks(other._planks) {}

    void SetReadyForCount(bool ready) { _readyForCount = ready; }
    bool ReadyForCount() const { return _readyForCount; }
    const std::vector<Engine::Ref<Plank>>& Planks() const { return _planks; }
    // The planks' leave events are heard (four frames after start).
    bool IsSubscribed() const { return _subscribed; }

    void ReleasePlankByDrop(Plank* plank);
    void ReleasePlankByDissolve(Plank* plank);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static Engine::Routine SubscribeAfterStartUp(PlankHolder* self);
    void Subscribe();
    void Unsubscribe(Plank* plank);
    bool Forget(Plank* plank);

    bool _readyForCount = false;
    bool _subscribed = false;
};

} // namespace Gameplay
