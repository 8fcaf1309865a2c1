#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Sandbox/EventsRecord.h"
#include "Sandbox/Fault.h"
#include "Sandbox/GameState.h"
#include "Sandbox/IdentityState.h"
#include "Sandbox/MessagesState.h"
#include "Sandbox/PushChannel.h"
#include "Sandbox/Request.h"
#include "Sandbox/Router.h"

namespace Sandbox {

class OfferBook;

struct ServerOptions {
    // 0 picks a free port; Port() tells which.
    uint16_t port = 0;
    // Where the SQLite state lives; empty keeps it in memory.
    std::filesystem::path stateDir;
    // "user:password" that every game-API request must carry as HTTP Basic credentials.
    std::string credentials = "sandbox:sandbox";
    // How many requests Requests() keeps: the newest, the oldest dropped first. A bound, so a
    // long run or a flood cannot grow the sandbox without end; tests that need more raise it.
    size_t recordLimit = 100;
    // Bodies longer than this many bytes are refused with 413 before they are read.
    size_t bodyLimit = 4 * 1024 * 1024;
    // The "x-api-token" the events endpoint takes: the game's embedded default.
    std::string eventsToken = "sandbox-events";
    // How many game events and analytics messages Events() keeps, each the newest.
    size_t eventRecordLimit = 1000;
    // How many bytes of game events, and of analytics messages, Events() keeps, each the newest.
    size_t eventRecordBytes = EventsRecord::kDefaultByteLimit;
    // After a failed accept (out of file descriptors, say) the listener waits this long and tries again.
    std::chrono::milliseconds acceptRetryDelay{100};
};

// The platform's side of the game API on 127.0.0.1, served from a thread of its own.
// Records the requests that pass the credential check (the newest `recordLimit` of them); a
// fault script per path makes it misbehave on purpose.
class SandboxServer {
public:
    // Throws std::invalid_argument for credentials without ":", std::runtime_error for a bad state folder.
    explicit SandboxServer(ServerOptions options = {});
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    // Binds and starts serving; throws std::runtime_error when the port cannot be bound.
    void Start();
    // Closes the listener and every connection and joins the thread; safe to call twice.
    void Stop();
    bool IsRunning() const;

    uint16_t Port() const;
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    // The credential text a client puts after "Basic ": Base64 of "user:password".
    std::string CredentialText() const;

    // Oldest first.
    std::vector<Request> Requests() const;
    // Requests whose path (the raw target up to "?") is exactly this one.
    std::vector<Request> RequestsTo(const std::string& path) const;
    size_t RequestCount() const;
    void ClearRequests();

    // Queued per path: each request to the path uses up one count of the first fault.
    void AddFault(const std::string& path, Fault fault);
    void ClearFaults();

    // More endpoints can be added at any time.
    Router& Routes();
    GameState& State();
    // In-game messages, cash-out and earnings data, scripted game-data results.
    MessagesState& Messages();
    // The offer catalogue and each user's offers.
    OfferBook& Offers();
    // The identity-token and plain calls' scripted answers and recorded revenue posts.
    IdentityState& Identity();
    EventsRecord& Events();
    // The websocket push channel's connections and queued frames.
    PushChannel& Push();

    // Base64 (standard alphabet, padded) of raw bytes.
    static std::string Base64(const std::string& bytes);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Sandbox
