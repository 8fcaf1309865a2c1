#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "Engine/Renderer.h"

namespace Engine {
class SpriteRenderer;
}

namespace Gameplay {

// How the board's sprites look: the level builder's sprite names to drawn shapes.
// Sockets that are padlocked or reward-locked draw a padlock or a chain over their pin.
class SpriteShapes {
public:
    SpriteShapes() = delete;

    static constexpr const char* PadlockedSocket = "socket+padlock";
    static constexpr const char* ChainedSocket = "socket+chain";

    // Every entry, by name.
    static const std::map<std::string, std::vector<Engine::SpriteShape>>& Table();
    // What a sprite draws as now; empty (a plain rectangle) for a name the table lacks.
    static std::span<const Engine::SpriteShape> For(const Engine::SpriteRenderer& sprite);
    // Makes the renderer use the table (for the current Application).
    static void Install();
};

} // namespace Gameplay
