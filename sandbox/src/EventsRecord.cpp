#include "Sandbox/EventsRecord.h"

namespace Sandbox {

namespace {
template <class T> void Keep(std::deque<T>& list, T entry, size_t limit) {
    if (limit == 0) return;
    if (list.size() >= limit) list.pop_front();
    list.push_back(std::move(entry));
}
} // namespace

EventsRecord::EventsRecord(std::string token, size_t limit) : _token(std::move(token)), _limit(limit) {}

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
    Keep(_gameEvents, std::move(entry), _limit);
}

void EventsRecord::AddMessage(std::string json) {
    std::lock_guard lock(_mutex);
    Keep(_messages, std::move(json), _limit);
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

void EventsRecord::Clear() {
    std::lock_guard lock(_mutex);
    _gameEvents.clear();
    _messages.clear();
}

} // namespace Sandbox
