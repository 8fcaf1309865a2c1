#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Sandbox {

// The push side of the sandbox: the websocket connections of each user and the frames waiting
// for them. Each frame goes out as one binary websocket frame, exactly as queued. Thread-safe:
// the server thread and the tests share it.
class PushChannel {
public:
    // One open connection, as the server thread serves it.
    class Connection {
    public:
        virtual ~Connection() = default;
        virtual void Send(std::string frame) = 0;
        // With a close frame, or by a TCP reset.
        virtual void Disconnect(bool clean) = 0;
    };

    // Sent at once to every open connection of the user, else kept until one opens. Any bytes:
    // tests push malformed frames, messages without an id or the same message twice this way.
    void Enqueue(const std::string& userId, std::string frame);
    // `messageJson` is an InGameMessage in its JSON form, sent in its binary form; throws
    // std::invalid_argument when it is not one.
    void EnqueueJson(const std::string& userId, const std::string& messageJson);
    // Ends every open connection of the user.
    void Disconnect(const std::string& userId, bool clean);

    size_t OpenConnections(const std::string& userId) const;
    // Connections accepted for the user since the start, closed ones included.
    size_t AcceptedConnections(const std::string& userId) const;
    // Frames queued for the user and not yet handed to a connection.
    size_t Waiting(const std::string& userId) const;
    // Frames written to a connection of the user, oldest first (the newest kMaxDelivered).
    std::vector<std::string> Delivered(const std::string& userId) const;
    static constexpr size_t kMaxDelivered = 1000;

    // The server thread's side: an accepted connection takes what waits for its user.
    void Attach(const std::string& userId, const std::shared_ptr<Connection>& connection);
    void Detach(const std::string& userId, const Connection* connection);
    // A connection's write of a frame completed.
    void Wrote(const std::string& userId, const std::string& frame);

private:
    struct User {
        std::vector<std::weak_ptr<Connection>> open;
        std::vector<std::string> waiting;
        std::vector<std::string> delivered;
        size_t accepted = 0;
    };
    mutable std::mutex _mutex;
    std::map<std::string, User> _users;
};

} // namespace Sandbox
