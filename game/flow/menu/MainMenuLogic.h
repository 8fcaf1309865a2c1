#pragma once

#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "flow/menu/MenuGUI.h"

namespace Infrastructure {

// The menu: gates the play button, grants the first-start ticket, keeps the level label.
class MainMenuLogic : public Engine::Behaviour {
public:
    static constexpr int GameSceneBuildIndex = 3;

    // Scene data.
    Engine::Ref<MenuGUI> _menuGUI;
    std::vector<Engine::Ref<Engine::GameObject>> _sceneRoots;

    void TryLoadGame();
    // The loading cover on top, the game scene additively over the menu, the menu hidden.
    static void LoadGameScene();
    void TryShowHealthPopup();
    void UpdateLevelText();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Bind(bool bind);
};

} // namespace Infrastructure
