#include "Engine/Debug.h"
#include "kit/events/GameEventListeners.h"

namespace FelsorSDK {

namespace {
template <class E> bool Assigned(const std::shared_ptr<E>& ev, const Engine::Object* trigger) {
    if (!Engine::IsMissing(ev.get())) return true;
    Engine::Debug::LogError("[GameEventTrigger] no event asset assigned", trigger);
    return false;
}
} // namespace

void GameEventTrigger::Raise() {
    if (Assigned(ev, this)) ev->Raise();
}

void BoolGameEventTrigger::RaiseTrue() {
    if (Assigned(ev, this)) ev->Raise(true);
}

void BoolGameEventTrigger::RaiseFalse() {
    if (Assigned(ev, this)) ev->Raise(false);
}

} // namespace FelsorSDK
