#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Sandbox/EventsRecord.h"
#include "Sandbox/Fault.h"
#include "Sandbox/GameState.h"
#include "Sandbox/IdentityState.h"
#include "Sandbox/MessagesState.h"
#include "Sandbox/OfferBook.h"
#include "Sandbox/PushChannel.h"
#include "Sandbox/Request.h"
#include "Sandbox/Router.h"

namespace Sandbox {

// What to do with one request: the network side (reset, delay) and the reply.
struct Decision {
    bool reset = false;
    // Take the request and never answer it.
    bool stall = false;
    std::chrono::milliseconds delay{0};
    Reply reply;
};

// Everything the server does apart from sockets: recording, faults, credentials, routing.
class ServerCore {
public:
    ServerCore(std::string credentials, const std::filesystem::path& stateDir, size_t recordLimit,
               std::string eventsToken = "sandbox-events", size_t eventRecordLimit = 1000,
               size_t eventRecordBytes = EventsRecord::kDefaultByteLimit);

    Decision Handle(Request request);

    std::vector<Request> Requests() const;
    void ClearRequests();
    void AddFault(const std::string& path, Fault fault);
    void ClearFaults();
    bool Authorized(const Request& request) const;

    Router router;
    GameState state;
    MessagesState messages;
    OfferBook offers;
    IdentityState identity;
    EventsRecord events;
    PushChannel push;
    const std::string credentials;

private:
    std::optional<Fault> TakeFault(const std::string& path);

    void Record(const Request& request);

    const size_t _recordLimit;
    mutable std::mutex _mutex;
    std::deque<Request> _requests;
    std::map<std::string, std::deque<Fault>> _faults;
};

// Decoded bytes of standard Base64, or nothing.
std::optional<std::string> DecodeBase64(const std::string& text);
std::string EncodeBase64(const std::string& bytes);

} // namespace Sandbox
