/*
 * Keeps the newest game events and analytics messages in two separate lists, each held to the same
 * entry and byte limits. Both adders go through one eviction helper, and readers get copies, so a
 * result stays valid while new entries arrive. One mutex guards the lists, their byte counts and
 * the token.
 */
#include "Sandbox/EventsRecord.h"

namespace Sandbox {

namespace {
size_t SizeOf(const EventsRecord::GameEventEntry& entry) {
    return entry.userId.size() + entry.json.size();
}
size_t SizeOf(const std::string& message) {
    return message.size();
}

// The caller holds the mutex. `bytes` must equal the summed sizes in `list`. With a byte limit of
// 10 and entries of 4 and 5 bytes, adding 3 drops the 4 and leaves 8.
template <class T> void Keep(std::deque<T>& list, size_t& bytes, T entry, size_t limit, size_t byteLimit) {
    const size_t size = SizeOf(entry);
    // Tested before evicting, so an entry that can never fit does not empty the list first.
    if (limit == 0 || size > byteLimit) return;
    while (!list.empty() && (list.size() >= limit || bytes + size > byteLimit)) {
        bytes -= SizeOf(list.front());
        list.pop_front();
    }
    bytes += size;
    list.push_back(std::move(entry));
}
} // namespace

EventsRecord::EventsRecord(std::string token, size_t limit, size_t byteLimit)
    : _token(std::move(token)), _limit(limit), _byteLimit(byteLimit) {}

std::string EventsRecord::Token() const {
    std::lock_guard lock(_mutex);
    return _token;
}

void EventsRecord::SetToken(std::string token) {
    std::lock_guard lock(_mutex);
    _token = std::move(token);
}

void EventsRecord::AddGameEvent(GameEventEntry entry) {
    std::lock_guard lock(_mutex);
    Keep(_gameEvents, _gameEventBytes, std::move(entry), _limit, _byteLimit);
}

void EventsRecord::AddMessage(std::string json) {
    std::lock_guard lock(_mutex);
    Keep(_messages, _messageBytes, std::move(json), _limit, _byteLimit);
}

std::vector<EventsRecord::GameEventEntry> EventsRecord::GameEvents() const {
    std::lock_guard lock(_mutex);
    return {_gameEvents.begin(), _gameEvents.end()};
}

std::vector<std::string> EventsRecord::GameEventsOf(const std::string& userId) const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (const auto& entry : _gameEvents)
        if (entry.userId == userId) out.push_back(entry.json);
    return out;
}

std::vector<std::string> EventsRecord::Messages() const {
    std::lock_guard lock(_mutex);
    return {_messages.begin(), _messages.end()};
}

// The byte counts are reset with the lists, or later adds would evict for bytes no longer held.
// The token stays.
void EventsRecord::Clear() {
    std::lock_guard lock(_mutex);
    _gameEvents.clear();
    _messages.clear();
    _gameEventBytes = 0;
    _messageBytes = 0;
}

} // namespace Sandbox
