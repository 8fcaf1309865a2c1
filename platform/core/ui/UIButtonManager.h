#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Engine/Event.h"
#include "Engine/Object.h"
#include "Engine/ScriptableObject.h"

namespace TessorinSDK {

class UIButtonExtension;

// The registry every enabled smart button joins; it raises one event for each of their clicks.
class UIButtonManager : public Engine::ScriptableObject {
public:
    Engine::Event<UIButtonExtension*> OnSmartButtonClicked;

    void AddSmartButton(UIButtonExtension* smartButton);
    void RemoveSmartButton(UIButtonExtension* smartButton);
    // In registration order.
    const std::vector<Engine::Ref<UIButtonExtension>>& SmartButtons() const { return smartButtons; }

private:
    // The click listener added to each button, so it can be taken off again.
    std::vector<std::pair<Engine::Ref<UIButtonExtension>, Engine::Delegate<void()>>> buttonListeners;
    std::vector<Engine::Ref<UIButtonExtension>> smartButtons;
};

} // namespace TessorinSDK
