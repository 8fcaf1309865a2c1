/*
 * Replaces the current scene with the one that follows it in the build list, using a routine that
 * waits until the load is done.
 */
#include "flow/loading/Loader.h"

#include <memory>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Scene.h"
#include "kit/core/Coroutines.h"

namespace Infrastructure {

void Loader::Log(const std::string& message) {
    Engine::Debug::Log("[Loader] " + message);
}

void Loader::Start() {
    // A loader in scene 0 opens scene 1. The routines are static and get only this number, so they
    // need nothing from the loader once its scene closes.
    Coroutines::StartCoroutine(WaitUlvaneSDKRoutine(GetGameObject()->GetScene().GetBuildIndex() + 1));
}

// Waits for nothing but the scene load.
Engine::Routine Loader::WaitUlvaneSDKRoutine(int nextBuildIndex) {
    Engine::Routine load = LoadMainScene(nextBuildIndex);
    co_yield load;
}

Engine::Routine Loader::LoadMainScene(int buildIndex) {
    std::shared_ptr<Engine::AsyncOperation> operation =
        Engine::SceneManager::LoadSceneAsync(buildIndex, Engine::LoadSceneMode::Single);
    // No time-out: a load that never ends keeps this routine asking.
    while (operation && !operation->IsDone())
        co_yield nullptr;
}

} // namespace Infrastructure
