#include "Externals/RemoteConfigClient.h"

#include <mutex>
#include <utility>

#include "Engine/Application.h"
#include "Externals/LocalRemoteConfigClient.h"

namespace Externals {

namespace {

struct DefaultSlot {
    std::mutex mutex;
    std::shared_ptr<RemoteConfigClient> client;
};

// Takes the client out under the lock and lets it go outside, since a local client
// waits for its worker when it goes.
void Replace(DefaultSlot& slot, std::shared_ptr<RemoteConfigClient> client) {
    std::shared_ptr<RemoteConfigClient> old;
    {
        std::lock_guard guard(slot.mutex);
        old = std::exchange(slot.client, std::move(client));
    }
}

DefaultSlot& Slot() {
    static DefaultSlot slot;
    static const bool registered = (Engine::RegisterStaticReset([] { Replace(slot, nullptr); }), true);
    (void)registered;
    return slot;
}

} // namespace

RemoteConfigClient& RemoteConfigClient::Default() {
    auto& slot = Slot();
    std::lock_guard guard(slot.mutex);
    if (!slot.client) slot.client = std::make_shared<LocalRemoteConfigClient>();
    return *slot.client;
}

void RemoteConfigClient::SetDefault(std::shared_ptr<RemoteConfigClient> client) {
    Replace(Slot(), std::move(client));
}

} // namespace Externals
