#pragma once

#include "Engine/Math.h"
#include "puzzle/resources/ResourceType.h"
#include "puzzle/tutorials/targets/TargetBase.h"

namespace Gameplay::Tutorials::Targets {

enum class ChangeType { Equal = 0, Added = 1, Subtracted = 2 };

// Completes once a resource reaches a count (Equal) or has been added or spent by a sum.
class ResourceTarget : public TargetBase {
public:
    ResourceType _type = ResourceType::Coin;
    ChangeType _changeType = ChangeType::Equal;
    int _count = 0;

    void OnStart() override;
    void AddResource(ResourceType type, int amount, Engine::Vector3 position, bool flag);
    void SubtractResource(ResourceType type, int amount);
    void CheckEqual(ResourceType type, int value);

    int ChangeCount() const { return _changeCount; }

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();
    int _changeCount = 0;
};

} // namespace Gameplay::Tutorials::Targets
