/*
 * Mirrors a button's interactable state onto two lists of objects. It listens to state changes
 * while enabled and stops when disabled.
 */
#include "ui/buttons/UIButtonContentSwitcher.h"

namespace {

// The smart button's own button, also before the smart button has woken and found it.
bool IsInteractable(const TessorinSDK::UIButtonExtension& extension) {
    const Engine::UI::Button* button = extension.button.Get();
    if (!button) button = extension.GetComponent<Engine::UI::Button>();
    return button && button->GetInteractable();
}

} // namespace

void UIButtonContentSwitcher::OnEnable() {
    TessorinSDK::UIButtonExtension* extension = buttonExtension.Get();
    if (!extension) return;
    extension->OnInteractableStateChanged +=
        Engine::Delegate<void(bool)>(this, &UIButtonContentSwitcher::Apply);
    // Applied directly because the event reports changes, and those made while this component was
    // disabled were not heard.
    Apply(IsInteractable(*extension));
}

void UIButtonContentSwitcher::OnDisable() {
    if (TessorinSDK::UIButtonExtension* extension = buttonExtension.Get())
        extension->OnInteractableStateChanged -=
            Engine::Delegate<void(bool)>(this, &UIButtonContentSwitcher::Apply);
}

// Empty references are skipped. An object in both lists follows the second loop, so it is active
// while the button is not interactable.
void UIButtonContentSwitcher::Apply(bool interactable) {
    for (const auto& object : disableWhenInactive)
        if (Engine::GameObject* o = object.Get()) o->SetActive(interactable);
    for (const auto& object : enableWhenInactive)
        if (Engine::GameObject* o = object.Get()) o->SetActive(!interactable);
}
