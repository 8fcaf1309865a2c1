/*
 * Ties the confirm button to the consent handler from wake until destruction.
 */
#include "ui/windows/AttConsentWindow.h"

#include "Engine/GameObject.h"
#include "ui/buttons/MyButton.h"

namespace TessorinSDK {

void AttConsentWindow::Awake() {
    if (auto* button = _consentButton.Get()) button->OnClick.Add({this, &AttConsentWindow::HandleConsent});
}

void AttConsentWindow::OnDestroy() {
    // Must name the same object and method as in Awake for the handler to be found.
    if (auto* button = _consentButton.Get()) button->OnClick.Remove({this, &AttConsentWindow::HandleConsent});
}

void AttConsentWindow::HandleConsent() {
    // The event goes first, so listeners are called before the window is destroyed.
    if (!OnAttConsentEvent.Empty()) OnAttConsentEvent.Invoke();
    Engine::Object::Destroy(GetGameObject());
}

} // namespace TessorinSDK
