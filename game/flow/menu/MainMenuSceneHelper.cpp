/*
 * Holds the menu scene's root objects in a static list, so code without a menu reference can hide
 * or show them together.
 */
#include "flow/menu/MainMenuSceneHelper.h"

#include "Engine/Application.h"

namespace Infrastructure {

void MainMenuSceneHelper::RegisterRoots(const std::vector<Engine::Ref<Engine::GameObject>>& roots) {
    static const bool registered = (Engine::RegisterStaticReset([] { _sceneRoots.clear(); }), true);
    (void)registered;
    // Replaces the earlier list, so roots of a previous menu are dropped.
    _sceneRoots = roots;
}

void MainMenuSceneHelper::SetActive(bool active) {
    // Destroyed roots are passed over.
    for (const auto& root : _sceneRoots)
        if (Engine::GameObject* object = root.Get()) object->SetActive(active);
}

void MainMenuSceneHelper::HideRoots() {
    SetActive(false);
}
void MainMenuSceneHelper::ShowRoots() {
    SetActive(true);
}

} // namespace Infrastructure
