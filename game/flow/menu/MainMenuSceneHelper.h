#pragma once

#include <vector>

#include "Engine/GameObject.h"
#include "Engine/Object.h"

namespace Infrastructure {

// The menu's root objects, hidden while a level scene is loaded over the menu.
class MainMenuSceneHelper {
public:
    MainMenuSceneHelper() = delete;

    // Replaces the registered roots.
    static void RegisterRoots(const std::vector<Engine::Ref<Engine::GameObject>>& roots);
    static void HideRoots();
    static void ShowRoots();
    static size_t RootCount() { return _sceneRoots.size(); }

private:
    static void SetActive(bool active);
    static inline std::vector<Engine::Ref<Engine::GameObject>> _sceneRoots;
};

} // namespace Infrastructure
