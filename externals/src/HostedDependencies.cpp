/*
 * Plays the dependency check of the hosted services: CheckAndFix counts the check and posts its
 * answer to the main thread, or parks the callback while a hold is on. The status comes from
 * SetStatus if one was set, then from the device profile, then from the default kAvailable.
 */
#include "Externals/HostedDependencies.h"

#include <optional>
#include <vector>

#include "Engine/Application.h"
#include "Engine/MainThread.h"
#include "Externals/DeviceProfile.h"

namespace Externals {

namespace {

struct DependencyState {
    // Empty until SetStatus is called, which is what lets the profile decide; an empty string set
    // there still counts as set.
    std::optional<std::string> status;
    bool hold = false;
    int checks = 0;
    std::vector<std::function<void(const std::string&)>> held;
};

DependencyState& State() {
    static DependencyState state;
    static const bool registered = (Engine::RegisterStaticReset([] { state = DependencyState{}; }), true);
    (void)registered;
    return state;
}

std::string CurrentStatus() {
    auto& state = State();
    if (state.status) return *state.status;
    auto section = DeviceProfile::Section("hostedServices");
    if (section && section->is_object()) {
        auto it = section->find("dependencyStatus");
        if (it != section->end() && it->is_string()) return it->get<std::string>();
    }
    return HostedDependencies::kAvailable;
}

void Answer(std::function<void(const std::string&)> onDone) {
    // The status is read when the answer goes out, as the real check reports what it found then.
    Engine::MainThread::Post([onDone = std::move(onDone)] {
        if (onDone) onDone(CurrentStatus());
    });
}

} // namespace

void HostedDependencies::CheckAndFix(std::function<void(const std::string& status)> onDone) {
    auto& state = State();
    // Held checks are counted too, at the time of the call.
    ++state.checks;
    if (state.hold) {
        state.held.push_back(std::move(onDone));
        return;
    }
    Answer(std::move(onDone));
}

void HostedDependencies::SetStatus(std::string status) {
    State().status = std::move(status);
}

void HostedDependencies::Hold(bool hold) {
    auto& state = State();
    state.hold = hold;
    if (hold) return;
    // Callbacks are posted in the order they came. As the status is read on delivery, one set
    // during the hold is what they all report.
    auto held = std::move(state.held);
    state.held.clear();
    for (auto& onDone : held)
        Answer(std::move(onDone));
}

int HostedDependencies::CheckCount() {
    return State().checks;
}

void HostedDependencies::Reset() {
    // Callbacks still held are discarded and never called; the hold ends as well.
    State() = DependencyState{};
}

} // namespace Externals
