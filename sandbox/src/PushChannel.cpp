#include "Sandbox/PushChannel.h"

#include <algorithm>
#include <stdexcept>

#include "Sandbox/Endpoints.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace Sandbox {

void PushChannel::Enqueue(const std::string& userId, std::string frame) {
    std::lock_guard lock(_mutex);
    auto& user = _users[userId];
    std::vector<std::shared_ptr<Connection>> live;
    for (auto& weak : user.open)
        if (auto connection = weak.lock()) live.push_back(std::move(connection));
    if (live.empty()) {
        user.waiting.push_back(std::move(frame));
        return;
    }
    // Under the lock, so frames keep their order across users of the channel.
    for (auto& connection : live)
        connection->Send(frame);
}

void PushChannel::EnqueueJson(const std::string& userId, const std::string& messageJson) {
    tessorin::gameapi::messaging::InGameMessage message;
    if (auto result = tessorin::gameapi::ParseJson(messageJson, message); !result)
        throw std::invalid_argument("Not an InGameMessage: " + result.Error());
    Enqueue(userId, message.SerializeAsString());
}

void PushChannel::Disconnect(const std::string& userId, bool clean) {
    std::vector<std::shared_ptr<Connection>> live;
    {
        std::lock_guard lock(_mutex);
        auto it = _users.find(userId);
        if (it == _users.end()) return;
        for (auto& weak : it->second.open)
            if (auto connection = weak.lock()) live.push_back(std::move(connection));
    }
    for (auto& connection : live)
        connection->Disconnect(clean);
}

size_t PushChannel::OpenConnections(const std::string& userId) const {
    std::lock_guard lock(_mutex);
    auto it = _users.find(userId);
    if (it == _users.end()) return 0;
    return static_cast<size_t>(std::count_if(it->second.open.begin(), it->second.open.end(),
                                             [](const auto& weak) { return !weak.expired(); }));
}

size_t PushChannel::AcceptedConnections(const std::string& userId) const {
    std::lock_guard lock(_mutex);
    auto it = _users.find(userId);
    return it == _users.end() ? 0 : it->second.accepted;
}

size_t PushChannel::Waiting(const std::string& userId) const {
    std::lock_guard lock(_mutex);
    auto it = _users.find(userId);
    return it == _users.end() ? 0 : it->second.waiting.size();
}

std::vector<std::string> PushChannel::Delivered(const std::string& userId) const {
    std::lock_guard lock(_mutex);
    auto it = _users.find(userId);
    return it == _users.end() ? std::vector<std::string>{} : it->second.delivered;
}

void PushChannel::Wrote(const std::string& userId, const std::string& frame) {
    std::lock_guard lock(_mutex);
    auto& delivered = _users[userId].delivered;
    if (delivered.size() >= kMaxDelivered) delivered.erase(delivered.begin());
    delivered.push_back(frame);
}

void PushChannel::Attach(const std::string& userId, const std::shared_ptr<Connection>& connection) {
    std::lock_guard lock(_mutex);
    auto& user = _users[userId];
    ++user.accepted;
    std::erase_if(user.open, [](const auto& weak) { return weak.expired(); });
    user.open.push_back(connection);
    for (auto& frame : user.waiting)
        connection->Send(std::move(frame));
    user.waiting.clear();
}

void PushChannel::Detach(const std::string& userId, const Connection* connection) {
    std::lock_guard lock(_mutex);
    auto it = _users.find(userId);
    if (it == _users.end()) return;
    std::erase_if(it->second.open, [connection](const auto& weak) {
        auto live = weak.lock();
        return !live || live.get() == connection;
    });
}

void AddPushEndpoints(Router& router, GameState& state, PushChannel& push) {
    // The upgrade itself is made by the server; this only says whether it may be.
    router.Add(
        "GET", kPushPath,
        [&state](const Request& request) {
            const auto userId = request.Param("userId");
            const auto packageName = request.Param("packageName");
            if (!userId || userId->empty()) return Reply::Error(400, "userId is required");
            if (!packageName || packageName->empty()) return Reply::Error(400, "packageName is required");
            const auto user = state.FindUser(*userId);
            if (!user) return Reply::Error(404, "Unknown user " + *userId);
            // The package the install named when it asked for its status: the game's, not any app's.
            if (*packageName != user->packageId)
                return Reply::Error(403,
                                    "The package " + *packageName + " is not the game of user " + *userId);
            Reply reply;
            reply.status = 101;
            return reply;
        },
        false);
    router.Add("POST", kPushControlPath, [&state, &push](const Request& request) {
        const auto userId = request.Param("userId");
        if (!userId || userId->empty()) return Reply::Error(400, "userId is required");
        // Frames for a user who never connects would wait for ever.
        if (!state.FindUser(*userId)) return Reply::Error(404, "Unknown user " + *userId);
        try {
            push.EnqueueJson(*userId, request.body);
        } catch (const std::invalid_argument& e) {
            return Reply::Error(400, e.what());
        }
        return Reply::Json("{}");
    });
}

} // namespace Sandbox
