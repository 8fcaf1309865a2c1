/*
 * Keeps publisher signals in memory in place of a real SDK. Puts are merged into one stored map
 * and also logged one by one, while setters choose what the readers see. One mutex guards all of
 * this state, and readers get copies, so nothing they hold changes after the lock is released.
 */
#include "Externals/PublisherSignalsSdk.h"

#include <mutex>

#include "Engine/Application.h"

namespace Externals {

namespace {

struct SignalsState {
    bool initialized = true;
    // Nullopt means nothing was ever stored, which readers can tell apart from a stored but empty
    // map.
    std::optional<PublisherSignalMap> stored;
    std::vector<PublisherSignalMap> puts;
    int queries = 0;
};

// Guarded: a real SDK answers from any thread.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

SignalsState& State() {
    static SignalsState state;
    // The reset callback takes the lock itself, so it must not run on a thread that already holds
    // it.
    static const bool registered = (Engine::RegisterStaticReset([] { PublisherSignalsSdk::Reset(); }), true);
    (void)registered;
    return state;
}

} // namespace

bool PublisherSignalsSdk::IsInitialized() {
    auto& s = State();
    std::lock_guard lock(Lock());
    // Only this query is counted; the other calls leave the counter alone.
    ++s.queries;
    return s.initialized;
}

std::optional<PublisherSignalMap> PublisherSignalsSdk::GetPublisherSignals() {
    auto& s = State();
    std::lock_guard lock(Lock());
    return s.stored;
}

void PublisherSignalsSdk::PutPublisherSignals(const PublisherSignalMap& signals) {
    auto& s = State();
    std::lock_guard lock(Lock());
    s.puts.push_back(signals);
    // Even an empty put makes the stored map present.
    if (!s.stored) s.stored = PublisherSignalMap{};
    for (const auto& [key, value] : signals) {
        bool replaced = false;
        // Merges by key: stored a=1 with a put of a=2, b=3 becomes a=2, b=3. Keys missing from the
        // put stay, and a key repeated within one put ends with its last value.
        for (auto& [storedKey, storedValue] : *s.stored) {
            if (storedKey == key) {
                storedValue = value;
                replaced = true;
            }
        }
        if (!replaced) s.stored->emplace_back(key, value);
    }
}

void PublisherSignalsSdk::SetInitialized(bool initialized) {
    auto& s = State();
    std::lock_guard lock(Lock());
    s.initialized = initialized;
}

void PublisherSignalsSdk::SetStoredSignals(std::optional<PublisherSignalMap> signals) {
    auto& s = State();
    std::lock_guard lock(Lock());
    s.stored = std::move(signals);
}

std::vector<PublisherSignalMap> PublisherSignalsSdk::Puts() {
    auto& s = State();
    std::lock_guard lock(Lock());
    return s.puts;
}

int PublisherSignalsSdk::InitializedQueries() {
    auto& s = State();
    std::lock_guard lock(Lock());
    return s.queries;
}

void PublisherSignalsSdk::Reset() {
    auto& s = State();
    std::lock_guard lock(Lock());
    s = SignalsState{};
}

} // namespace Externals
