#pragma once

#include "Engine/UI/Graphic.h"
#include "puzzle/resources/ResourceType.h"

namespace Gameplay {

// A resource kind's data asset: the kind and the icon that stands for it.
struct ResourceData {
    ResourceType Type = ResourceType::Coin;
    Engine::UI::SpriteRef ResourceIcon;
};

} // namespace Gameplay
