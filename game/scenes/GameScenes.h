#pragma once

#include <string>

#include "Engine/Scene.h"

namespace Infrastructure {

// The build list: boot, preloader, menu, and the game and bonus scenes over the menu.
class GameScenes {
public:
    GameScenes() = delete;

    // When set, the level list plays this one level file (its debug level) again and again.
    static inline std::string onlyLevel;

    enum BuildIndex : int { Loading = 0, Preloader = 1, Menu = 2, Game = 3, Bonus = 4, BoardGenerator = 5 };

    // The build list, the asset types its scenes load, and the links by which the levels reach
    // the loading cover, the splash screen and the game window. Once per Application, before the
    // boot scene loads.
    static void Install();

    static void BuildLoading(Engine::Scene scene);
    static void BuildPreloader(Engine::Scene scene);
    static void BuildMenu(Engine::Scene scene);
    static void BuildGame(Engine::Scene scene);
    // The calendar day's bonus level, over the menu.
    static void BuildBonus(Engine::Scene scene);
    // The board generator, a design tool of its own (`game --board-generator`).
    static void BuildBoardGenerator(Engine::Scene scene);
    // Where the generator's Save writes its level file.
    static std::string GeneratedLevelPath();
};

} // namespace Infrastructure
