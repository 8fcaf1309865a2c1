/*
 * Simulates pings without sending anything: a ping counts as answered once its script's delay has
 * passed on the engine's realtime clock. Tests or the device profile supply the scripts through
 * one shared state, and each new ping also records its address there. The script is picked once,
 * at construction, so later script changes or a reset leave existing pings as they were.
 */
#include "Externals/Ping.h"

#include <map>
#include <optional>

#include "Engine/Application.h"
#include "Engine/Time.h"
#include "Externals/DeviceProfile.h"

namespace Externals {

namespace {

struct PingState {
    std::optional<Ping::Script> all;
    std::map<std::string, Ping::Script> byAddress;
    std::vector<std::string> started;
};

PingState& State() {
    static PingState state;
    static const bool registered = (Engine::RegisterStaticReset([] { state = PingState{}; }), true);
    (void)registered;
    return state;
}

// The script set for this address wins over the one set for all, and the profile's pingAnswers
// changes only the answers flag of a default script. A missing or non-boolean entry keeps the
// default.
Ping::Script ScriptFor(const std::string& address) {
    auto& state = State();
    if (auto it = state.byAddress.find(address); it != state.byAddress.end()) return it->second;
    if (state.all) return *state.all;
    Ping::Script script;
    auto internet = DeviceProfile::Section("internet");
    if (internet && internet->is_object()) {
        auto it = internet->find("pingAnswers");
        if (it != internet->end() && it->is_boolean()) script.answers = it->get<bool>();
    }
    return script;
}

} // namespace

Ping::Ping(std::string address)
    : _address(std::move(address)), _script(ScriptFor(_address)),
      _startedAt(Engine::Time::RealtimeSinceStartupAsDouble()) {
    State().started.push_back(_address);
}

// Polled, not signalled: a ping whose script doesn't answer stays undone forever, so callers need
// their own timeout.
bool Ping::IsDone() const {
    return _script.answers && Engine::Time::RealtimeSinceStartupAsDouble() - _startedAt >=
                                  static_cast<double>(_script.delaySeconds);
}

int Ping::Time() const {
    return IsDone() ? _script.timeMs : -1;
}

void Ping::SetScript(const Script& script) {
    State().all = script;
}

void Ping::SetScriptFor(const std::string& address, const Script& script) {
    State().byAddress[address] = script;
}

std::vector<std::string> Ping::Started() {
    return State().started;
}

void Ping::Reset() {
    State() = PingState{};
}

} // namespace Externals
