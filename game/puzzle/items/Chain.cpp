/*
 * Watches a chain's links and drops the chain when the last one leaves view. Awake registers the
 * chain with its planks and listens to its links; a link going invisible triggers a recheck, which
 * either stops at a visible link or raises OnDrop and destroys the object.
 */
#include "puzzle/items/Chain.h"

#include "Engine/GameObject.h"
#include "puzzle/items/ChainElement.h"
#include "puzzle/items/Plank.h"

namespace Gameplay {

namespace {
using Handler = Engine::Delegate<void()>;
}

Chain::Chain(const Chain& other)
    : Engine::Behaviour(other), _firstConnectedPlank(other._firstConnectedPlank),
      _secondConnectedPlank(other._secondConnectedPlank), _firstJoint(other._firstJoint),
      _secondJoint(other._secondJoint), _chainElements(other._chainElements) {}

void Chain::GetChainElements() {
    _chainElements.clear();
    for (auto* element : GetComponentsInChildren<ChainElement>(true))
        _chainElements.emplace_back(element);
}

void Chain::Awake() {
    for (const auto& plank : {_firstConnectedPlank, _secondConnectedPlank})
        if (Plank* p = plank.Get()) p->ConnectByChain(this);
    for (const auto& element : _chainElements)
        if (ChainElement* e = element.Get()) e->OnBecamedInvisible += Handler(this, &Chain::CheckVisibility);
}

void Chain::OnDestroy() {
    Unsubscribe();
}

void Chain::Unsubscribe() {
    for (const auto& element : _chainElements)
        if (ChainElement* e = element.Get()) e->OnBecamedInvisible -= Handler(this, &Chain::CheckVisibility);
}

void Chain::CheckVisibility() {
    for (const auto& element : _chainElements)
        if (ChainElement* e = element.Get(); e && e->IsVisible()) return;
    // Unsubscribing first keeps a later link event from raising OnDrop twice; OnDrop precedes
    // Destroy so the planks can still detach from a live chain.
    Unsubscribe();
    OnDrop.Invoke();
    Engine::Object::Destroy(GetGameObject());
}

} // namespace Gameplay
