/*
 * Gives behaviours their enabled state, coroutines and delayed calls by name, mostly by handing
 * the work to the Runtime. Calls that start something go through Runtime::Get with the operation's
 * name; those that stop or query use Runtime::Current and do nothing, or answer false, when there
 * is none.
 */
#include "Engine/Behaviour.h"

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/TypeName.h"
#include "Runtime.h"

namespace Engine {

// A copy starts its own life: same settings, none of the original's bookkeeping
// or methods (those are bound to the original; define them again in Awake).
Behaviour::Behaviour(const Behaviour& other) : Component(other), _enabled(other._enabled) {}

Behaviour::~Behaviour() = default;

void Behaviour::FixedUpdate() {
    // Reached when a subclass has no override, or when its override calls the base; the flag is
    // set either way. Update and LateUpdate do the same with their own flags.
    _defaults |= kNoFixedUpdate;
}
void Behaviour::Update() {
    _defaults |= kNoUpdate;
}
void Behaviour::LateUpdate() {
    _defaults |= kNoLateUpdate;
}

namespace {
uint64_t enabledVersion = 1;
}

uint64_t Behaviour::EnabledVersion() {
    return enabledVersion;
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    // One counter serves all behaviours, so comparing two readings of EnabledVersion shows whether
    // any was switched in between. Setting the value it already has does not count.
    ++enabledVersion;
    // An attached behaviour is switched by the Runtime; without a Runtime or an object only the
    // field changes.
    if (auto* rt = detail::Runtime::Current(); rt && GetGameObject()) rt->SetBehaviourEnabled(this, enabled);
    else _enabled = enabled;
}

bool Behaviour::IsActiveAndEnabled() const {
    // Asks _enabledCalled rather than _enabled, so having the setting on is not enough by itself.
    return IsAlive() && _enabledCalled && GetGameObject() && GetGameObject()->ActiveInHierarchy();
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    AssertMainThread("StartCoroutine");
    return detail::Runtime::Get("StartCoroutine").StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(const Routine& routine) {
    if (auto* rt = detail::Runtime::Current()) rt->StopRoutine(this, routine);
}

void Behaviour::StopCoroutine(const Coroutine& running) {
    auto* rt = detail::Runtime::Current();
    // A handle to a coroutine owned by another behaviour is ignored.
    if (rt && running && running.State()->ownerBehaviour == this) rt->StopRunning(running.State());
}

void Behaviour::StopAllCoroutines() {
    if (auto* rt = detail::Runtime::Current()) rt->StopAllRoutines(this);
}

void Behaviour::DefineMethod(const std::string& name, std::function<void()> method) {
    _methods[name] = std::move(method);
}

void Behaviour::Invoke(const std::string& methodName, float delay) {
    // The 0 stands where InvokeRepeating passes its rate, and that method refuses rates this
    // small, so it cannot be confused with a repeating call.
    detail::Runtime::Get("Invoke").AddInvoke(this, methodName, delay, 0);
}

void Behaviour::InvokeRepeating(const std::string& methodName, float delay, float repeatRate) {
    if (repeatRate <= 0.00001f) {
        Debug::LogError("Invoke repeat rate has to be larger than 0.00001F", this);
        return;
    }
    detail::Runtime::Get("InvokeRepeating").AddInvoke(this, methodName, delay, repeatRate);
}

void Behaviour::CancelInvoke() {
    // A null name covers all methods; the overload below passes a pointer to the one it means.
    if (auto* rt = detail::Runtime::Current()) rt->CancelInvokes(this, nullptr);
}

void Behaviour::CancelInvoke(const std::string& methodName) {
    if (auto* rt = detail::Runtime::Current()) rt->CancelInvokes(this, &methodName);
}

bool Behaviour::IsInvoking(const std::string& methodName) const {
    auto* rt = detail::Runtime::Current();
    return rt && rt->IsInvoking(this, &methodName);
}

bool Behaviour::IsInvoking() const {
    auto* rt = detail::Runtime::Current();
    return rt && rt->IsInvoking(this, nullptr);
}

} // namespace Engine
