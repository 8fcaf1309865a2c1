#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Math.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "Engine/Transform.h"
#include "Engine/Tween.h"
#include "Engine/UI/Image.h"
#include "puzzle/resources/ResourceData.h"
#include "puzzle/resources/ResourceViewElement.h"

namespace Gameplay {

// The resource bar: one counter per shown kind, created on demand, and bursts of
// flying icons when an amount is added.
class ResourceView : public Engine::Behaviour {
public:
    // Scene data.
    Engine::Ref<Engine::Transform> _resourceViewElementParent;
    Engine::Ref<Engine::Transform> _resourceParent;
    ResourcePrefabMap _resourceViewElementPrefabMap;
    bool _resourceFly = true;
    int _maxSpawnCount = 15;
    int _minAddedValueAtOneTime = 10;
    float _randomRadius = 100.0f;
    Engine::Ref<Engine::UI::Image> _resourceViewPrefab;
    std::vector<std::shared_ptr<const ResourceData>> _showResourceData;

    // The counter of a shown kind, created on first use; null when the kind is not shown.
    ResourceViewElement* TryGetElement(ResourceType type);
    // Icons that one addition of this amount flies (0 when the amount per icon is not positive).
    int FlyCount(int value) const;
    // Idle flying icons.
    size_t PooledIconCount() const { return _flyResources.size(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void AddResourceCount(ResourceType type, int value, Engine::Vector3 screenPosition, bool fly);
    void SetResourceCount(ResourceType type, int value);
    void SubtractResource(ResourceType type, int value);
    Engine::Routine AddRoutine(Engine::Ref<ResourceViewElement> element, int value,
                               Engine::Vector3 screenPosition, bool fly);
    Engine::UI::Image* TakeIcon();

    std::map<const ResourceData*, Engine::Ref<ResourceViewElement>> _resourceViewElements;
    std::vector<Engine::Ref<Engine::UI::Image>> _flyResources;
    Engine::Tween _flySequence;
};

} // namespace Gameplay
