/*
 * Gathers the clicks of many smart buttons into one event. Adding a button hooks a listener to its
 * onClick that passes the click on with the button as argument; removing it needs that same stored
 * listener, so both lists change together.
 */
#include "core/ui/UIButtonManager.h"

#include <algorithm>

#include "core/ui/UIButtonExtension.h"

namespace TessorinSDK {

void UIButtonManager::AddSmartButton(UIButtonExtension* smartButton) {
    if (!smartButton) return;
    // A button added twice would report each click twice.
    for (const auto& [known, listener] : buttonListeners)
        if (known == smartButton) return;
    Engine::Ref<UIButtonExtension> ref(smartButton);
    // Captures a reference, not the bare pointer, so a click arriving after the component is
    // destroyed raises nothing.
    Engine::Delegate<void()> listener([this, ref] {
        if (UIButtonExtension* live = ref.Get()) OnSmartButtonClicked.Invoke(live);
    });
    if (Engine::UI::Button* button = smartButton->button.Get()) button->onClick.Add(listener);
    buttonListeners.emplace_back(ref, listener);
    smartButtons.push_back(ref);
}

void UIButtonManager::RemoveSmartButton(UIButtonExtension* smartButton) {
    auto entry = std::find_if(buttonListeners.begin(), buttonListeners.end(),
                              [smartButton](const auto& pair) { return pair.first == smartButton; });
    if (entry != buttonListeners.end()) {
        // Without a live Button there is nothing to unhook, but the entry is still erased below.
        if (Engine::UI::Button* button = smartButton ? smartButton->button.Get() : nullptr)
            button->onClick.Remove(entry->second);
        buttonListeners.erase(entry);
    }
    // Entries of buttons destroyed meanwhile go too.
    std::erase_if(buttonListeners, [](const auto& pair) { return pair.first == nullptr; });
    std::erase_if(smartButtons,
                  [smartButton](const auto& ref) { return ref == smartButton || ref == nullptr; });
}

} // namespace TessorinSDK
