#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace Sandbox {

// What the platform heard of the game: the game events posted to the game API (by user) and the
// analytics messages posted to the events endpoint, each list keeping its newest `limit` entries
// and at most `byteLimit` bytes of their texts (the oldest dropped first; an entry larger than that
// alone is not kept). Thread-safe: the server thread and the tests share it.
class EventsRecord {
public:
    struct GameEventEntry {
        std::string userId; // the envelope's user id, empty when it had none
        std::string json;   // the envelope as the sandbox read it, in protobuf JSON
    };

    // Bodies may be megabytes each: a count alone would let a few hundred posts take gigabytes.
    static constexpr size_t kDefaultByteLimit = 16 * 1024 * 1024;

    EventsRecord(std::string token, size_t limit, size_t byteLimit = kDefaultByteLimit);

    // The "x-api-token" value the events endpoint takes.
    std::string Token() const;
    void SetToken(std::string token);

    void AddGameEvent(GameEventEntry entry);
    void AddMessage(std::string json);

    // Oldest first.
    std::vector<GameEventEntry> GameEvents() const;
    std::vector<std::string> GameEventsOf(const std::string& userId) const;
    // The decoded "message" objects, as compact JSON.
    std::vector<std::string> Messages() const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::string _token;
    const size_t _limit;
    const size_t _byteLimit;
    std::deque<GameEventEntry> _gameEvents;
    std::deque<std::string> _messages;
    size_t _gameEventBytes = 0;
    size_t _messageBytes = 0;
};

} // namespace Sandbox
