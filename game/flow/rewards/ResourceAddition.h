#pragma once

#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Serialization.h"
#include "puzzle/resources/ResourceType.h"

namespace RewardConfig {

// One resource and the count to top it up to.
class ResourceAdd : public Engine::Serializable {
public:
    ResourceAdd() = default;
    ResourceAdd(int price, Gameplay::ResourceType type) : _resourcePrice(price), _resourceType(type) {}
    int Price() const { return _resourcePrice; }
    Gameplay::ResourceType Type() const { return _resourceType; }
    void DeclareFields(Engine::FieldRegistry& fields) override;

private:
    int _resourcePrice = 0;
    Gameplay::ResourceType _resourceType = Gameplay::ResourceType::Coin;
};

// Tops resources up to configured counts, for a scene control.
class ResourceAddition : public Engine::Behaviour {
public:
    // Scene data.
    std::vector<ResourceAdd> _resourceAdds;

    // Each finite resource below its count is raised to exactly that count; others are left alone.
    void AddResources();
};

} // namespace RewardConfig
