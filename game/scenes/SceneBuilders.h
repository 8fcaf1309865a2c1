#pragma once

#include <memory>
#include <string>

#include "Engine/GameObject.h"

namespace Infrastructure {
class PrefabData;
}

namespace Gameplay {
class ILevelPopups;
}

// What the screens' builders share; GameScenes::Install is the one list that puts them together.
namespace Infrastructure::SceneBuilders {

// The scene the boot hands on to.
inline constexpr const char* kPreloaderScene = "Preloader";
// The popups' canvas, above the level scene's windows.
inline constexpr int kPopupsOrder = 5;

// A full-screen window object: its own canvas at `order`, a group, inactive until filled.
Engine::GameObject* MakeWindowObject(const std::string& name, int order, Engine::Transform* parent = nullptr);

void RegisterPopupTemplates();
void RegisterCounterTemplates();
// The popup catalogue from its asset; a data folder without it gets the same templates.
std::shared_ptr<PrefabData> MakePrefabData();
// What the level hears of the popups.
Gameplay::ILevelPopups& ScenePopups();
// The reward amounts, held for the whole run.
void LoadRewardsConfig();

} // namespace Infrastructure::SceneBuilders
