#pragma once

#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Routine.h"

namespace Infrastructure {

// Opens the next scene in build order, on the persistent runner so the load outlives this scene.
class Loader : public Engine::Behaviour {
public:
    static void Log(const std::string& message);

protected:
    void Start() override;

private:
    static Engine::Routine WaitUlvaneSDKRoutine(int nextBuildIndex);
    static Engine::Routine LoadMainScene(int buildIndex);
};

} // namespace Infrastructure
