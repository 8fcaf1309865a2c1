#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Engine/GameObject.h"
#include "Engine/Math.h"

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
// The settings menu's privacy corner in four item slots from `first` (`place` gives a slot's anchor).
void MakePrivacyCorner(Engine::Transform* items, const std::function<Engine::Vector2(int)>& place, int first,
                       Engine::Vector2 item, float menuWidth);
// The menu's animated logo, its title the main logo.
Engine::GameObject* MakeMenuLogo(Engine::Transform* parent);
// Ten quick taps on `title` open the debug panel while development mode allows.
void MakeDebugPanelOpener(Engine::GameObject* title);
// The override panel's window, inactive, at canvas order `order`; its rows' templates.
Engine::GameObject* MakeOverridePanel(int order);
void RegisterOverridePanelTemplates();
// The studio's rate-us popup, and its manager: its own canvas above the popups, outside the
// menu's roots, so its timer runs on under a level.
inline constexpr const char* kRateUsPopUp = "RateUsPopUp";
void RegisterRateUsTemplate();
Engine::GameObject* MakeRateUsManager();

} // namespace Infrastructure::SceneBuilders
