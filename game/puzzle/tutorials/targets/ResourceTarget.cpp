/*
 * Waits for a resource to reach a count, or for enough of it to be gained or spent since the
 * start. OnStart either completes at once or subscribes to the one event that fits the change
 * type. The add and subtract handlers sum their amounts and pass the total to CheckEqual, which is
 * also the direct handler for plain value changes. Whichever way it is reached, CheckEqual
 * unsubscribes before it completes.
 */
#include "puzzle/tutorials/targets/ResourceTarget.h"

#include "Engine/Debug.h"
#include "puzzle/resources/ResourceHandler.h"

namespace Gameplay::Tutorials::Targets {

namespace {
using ValueHandler = Engine::Delegate<void(ResourceType, int)>;
using AddHandler = Engine::Delegate<void(ResourceType, int, Engine::Vector3, bool)>;
} // namespace

void ResourceTarget::OnStart() {
    TargetBase::OnStart();
    _changeCount = 0;
    switch (_changeType) {
    case ChangeType::Equal: {
        const auto [count, infinite] = ResourceHandler::GetResourceCount(_type);
        // A count already reached may bring no further change event, so it is settled here; an
        // infinite resource counts as reached.
        if (infinite || _count <= count)
            Complete();
        else
            ResourceHandler::OnValueChanged += ValueHandler(this, &ResourceTarget::CheckEqual);
        break;
    }
    case ChangeType::Added:
        if (_count == 0)
            Complete();
        else
            ResourceHandler::OnValueAdded += AddHandler(this, &ResourceTarget::AddResource);
        break;
    case ChangeType::Subtracted:
        if (_count == 0)
            Complete();
        else
            ResourceHandler::OnValueSubtracted += ValueHandler(this, &ResourceTarget::SubtractResource);
        break;
    default:
        Engine::Debug::LogError("[ResourceTarget] change type out of range: " +
                                    std::to_string(static_cast<int>(_changeType)),
                                this);
    }
}

void ResourceTarget::AddResource(ResourceType type, int amount, Engine::Vector3, bool) {
    if (type != _type) return;
    // Amounts add up over several events: for a _count of 5, two gains of 3 give 3, which waits,
    // then 6, which completes.
    _changeCount += amount;
    CheckEqual(type, _changeCount);
}

void ResourceTarget::SubtractResource(ResourceType type, int amount) {
    if (type != _type) return;
    _changeCount += amount;
    CheckEqual(type, _changeCount);
}

void ResourceTarget::CheckEqual(ResourceType type, int value) {
    // The type is tested here too, since value changes arrive directly. Despite the name, any
    // value from _count upwards passes, so a jump over the exact count still completes.
    if (type != _type || value < _count) return;
    Unsubscribe();
    Complete();
}

void ResourceTarget::Unsubscribe() {
    // Removes all three handlers whatever the change type, so it need not know which one was
    // added.
    ResourceHandler::OnValueChanged -= ValueHandler(this, &ResourceTarget::CheckEqual);
    ResourceHandler::OnValueAdded -= AddHandler(this, &ResourceTarget::AddResource);
    ResourceHandler::OnValueSubtracted -= ValueHandler(this, &ResourceTarget::SubtractResource);
}

void ResourceTarget::OnDestroy() {
    Unsubscribe();
}

} // namespace Gameplay::Tutorials::Targets
