/*
 * Compares the published model with the target each time the object is enabled, at once or after a
 * wait for the economy. It only ever hides the object and never shows it again.
 */
#include "flow/economy/EconomyElement.h"

#include "Engine/GameObject.h"
#include "flow/economy/EconomyManager.h"

namespace Infrastructure {

void EconomyElement::OnEnable() {
    if (EconomyManager::IsInitialized())
        Check();
    else
        StartCoroutine(WaitingForEconomy(this));
}

Engine::Routine EconomyElement::WaitingForEconomy(EconomyElement* self) {
    static const auto initialized =
        std::make_shared<const Engine::WaitUntil>([] { return EconomyManager::IsInitialized(); });
    co_yield initialized;
    self->Check();
}

void EconomyElement::Check() {
    const int model = static_cast<int>(EconomyManager::EconomyModel());
    // With target 3, model 1 leaves no bit and the object stays, while model 4 leaves bit 4 and
    // hides it. A model of 0 hides nothing.
    if ((model & ~static_cast<int>(_targetEconomyModel)) != 0) GetGameObject()->SetActive(false);
}

} // namespace Infrastructure
