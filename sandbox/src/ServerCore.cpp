/*
 * Decides what happens to each request, without touching a socket. Handle looks up the route,
 * checks credentials, records the request, applies a waiting fault and otherwise runs the handler;
 * the caller then carries out the returned Decision. Recorded requests and faults share one mutex,
 * which is not held while a handler runs.
 */
#include "ServerCore.h"

#include <cctype>
#include <exception>

#include "Engine/Base64.h"
#include "Sandbox/Endpoints.h"

namespace Sandbox {

namespace {
// Cuts the body in half and adds text that is not JSON: {"a":1} has 7 characters, keeps 3 and
// becomes {"a<<broken. An empty body turns into the marker alone.
std::string BreakBody(const std::string& body) {
    return body.substr(0, body.size() / 2) + "<<broken";
}
} // namespace

std::string EncodeBase64(const std::string& bytes) {
    return Engine::Base64::Encode(bytes);
}

std::optional<std::string> DecodeBase64(const std::string& text) {
    return Engine::Base64::Decode(text);
}

// The score routes keep references to state, messages and push, so the core must stay alive for as
// long as its router is used.
ServerCore::ServerCore(std::string credentials, const std::filesystem::path& stateDir, size_t recordLimit,
                       std::string eventsToken, size_t eventRecordLimit, size_t eventRecordBytes)
    : state(stateDir), events(std::move(eventsToken), eventRecordLimit, eventRecordBytes),
      credentials(std::move(credentials)), _recordLimit(recordLimit) {
    AddEchoEndpoint(router);
    AddStatusEndpoints(router, state);
    AddSanityEndpoints(router);
    AddMessagesEndpoints(router, state, messages);
    AddOfferEndpoints(router, offers, state, messages, push);
    AddIdentityEndpoints(router, identity, state);
    AddScoreEndpoints(router, state, messages, push);
    AddEventsEndpoints(router, events);
    AddPushEndpoints(router, state, push);
    AddIconEndpoints(router);
}

bool ServerCore::Authorized(const Request& request) const {
    auto header = request.Header("Authorization");
    // Six is the length of "basic ", with its space. The scheme matches in any case, the decoded
    // credentials only exactly.
    if (!header || header->size() < 6) return false;
    std::string scheme = header->substr(0, 6);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "basic ") return false;
    auto decoded = DecodeBase64(header->substr(6));
    return decoded && *decoded == credentials;
}

std::optional<Fault> ServerCore::TakeFault(const std::string& path) {
    std::lock_guard lock(_mutex);
    auto it = _faults.find(path);
    if (it == _faults.end() || it->second.empty()) return std::nullopt;
    // Copied before the count goes down, because the entry may be removed on the next line. Faults
    // for one path are used in the order added: one with count 2 serves two requests, then the
    // next takes over.
    Fault fault = it->second.front();
    if (--it->second.front().count <= 0) it->second.pop_front();
    return fault;
}

void ServerCore::Record(const Request& request) {
    std::lock_guard lock(_mutex);
    // Must come first: with a limit of 0 the next line would pop from an empty queue.
    if (_recordLimit == 0) return;
    if (_requests.size() >= _recordLimit) _requests.pop_front();
    _requests.push_back(request);
}

Decision ServerCore::Handle(Request request) {
    const std::string path = request.Path();
    auto lookup = router.Find(request.method, path);
    const bool authorized = !lookup.basicAuth || Authorized(request);
    // Anyone can send requests without credentials: keeping them would let a stranger fill memory.
    if (authorized) Record(request);

    Decision decision;
    // Taken for unauthorized requests and unknown paths too, so these also use up a fault's count.
    const auto fault = TakeFault(path);
    if (fault) {
        decision.delay = fault->delay;
        // Returns before the handler runs, so a reset or stalled request changes no state.
        if (fault->reset || fault->stall) {
            decision.reset = fault->reset;
            decision.stall = fault->stall;
            return decision;
        }
    }

    // An injected status stands in for both the credential check and the handler.
    if (fault && fault->status > 0) {
        decision.reply = Reply::Error(fault->status, "injected fault");
    } else {
        if (!authorized) {
            decision.reply = Reply::Error(401, "credentials required");
            decision.reply.headers.emplace_back("WWW-Authenticate", "Basic realm=\"sandbox\"");
        } else if (!lookup.pathKnown) {
            decision.reply = Reply::Error(404, "no endpoint at " + path);
        } else if (!lookup.handler) {
            decision.reply = Reply::Error(405, "method not allowed");
        } else {
            try {
                decision.reply = lookup.handler(request);
            } catch (const std::exception& e) {
                decision.reply = Reply::Error(500, e.what());
            }
        }
    }
    // Here the handler has already run, so its effects remain although the client gets no answer.
    if (decision.reply.stall) decision.stall = true;
    if (fault && fault->brokenBody) decision.reply.body = BreakBody(decision.reply.body);
    // Applied last, so a fixed body wins over a broken one.
    if (fault && fault->body) decision.reply.body = *fault->body;
    return decision;
}

std::vector<Request> ServerCore::Requests() const {
    std::lock_guard lock(_mutex);
    return {_requests.begin(), _requests.end()};
}

void ServerCore::ClearRequests() {
    std::lock_guard lock(_mutex);
    _requests.clear();
}

void ServerCore::AddFault(const std::string& path, Fault fault) {
    // TakeFault lowers the count only after use, so a fault with count 0 would still fire once.
    if (fault.count <= 0) return;
    std::lock_guard lock(_mutex);
    _faults[path].push_back(std::move(fault));
}

void ServerCore::ClearFaults() {
    std::lock_guard lock(_mutex);
    _faults.clear();
}

} // namespace Sandbox
