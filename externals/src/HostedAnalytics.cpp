#include "Externals/HostedAnalytics.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "Engine/Application.h"

namespace Externals {

namespace {

struct DefaultSlot {
    std::mutex mutex;
    std::shared_ptr<HostedAnalytics> service;
};

DefaultSlot& Slot() {
    static DefaultSlot slot;
    static const bool registered = (Engine::RegisterStaticReset([] {
                                        std::lock_guard guard(slot.mutex);
                                        slot.service.reset();
                                    }),
                                    true);
    (void)registered;
    return slot;
}

} // namespace

HostedAnalytics& HostedAnalytics::Default() {
    auto& slot = Slot();
    std::lock_guard guard(slot.mutex);
    if (!slot.service) slot.service = std::make_shared<HostedAnalytics>();
    return *slot.service;
}

void HostedAnalytics::SetDefault(std::shared_ptr<HostedAnalytics> service) {
    auto& slot = Slot();
    std::lock_guard guard(slot.mutex);
    slot.service = std::move(service);
}

void HostedAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    // A list, not an object: parameters keep their order and a repeated name is not lost.
    auto list = nlohmann::ordered_json::array();
    for (const auto& parameter : parameters) {
        nlohmann::ordered_json entry;
        entry["name"] = parameter.name;
        std::visit([&](const auto& value) { entry["value"] = value; }, parameter.value);
        list.push_back(std::move(entry));
    }
    nlohmann::ordered_json line;
    line["type"] = "event";
    line["name"] = name;
    line["parameters"] = std::move(list);
    {
        std::lock_guard guard(_mutex);
        _events.push_back({name, parameters});
    }
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void HostedAnalytics::SetUserId(const std::string& userId) {
    nlohmann::ordered_json line;
    line["type"] = "user_id";
    line["value"] = userId;
    {
        std::lock_guard guard(_mutex);
        _userId = userId;
    }
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void HostedAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    nlohmann::ordered_json line;
    line["type"] = "user_property";
    line["name"] = name;
    line["value"] = value;
    {
        std::lock_guard guard(_mutex);
        _userProperties[name] = value;
    }
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::vector<AnalyticsEvent> HostedAnalytics::Events() const {
    std::lock_guard guard(_mutex);
    return _events;
}

std::string HostedAnalytics::UserId() const {
    std::lock_guard guard(_mutex);
    return _userId;
}

std::map<std::string, std::string> HostedAnalytics::UserProperties() const {
    std::lock_guard guard(_mutex);
    return _userProperties;
}

void HostedAnalytics::Append(const std::string& line) const {
    const auto& dir = Engine::Application::PersistentDataPath();
    if (dir.empty()) return;
    // Lines of concurrent callers must not interleave.
    std::lock_guard guard(_mutex);
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    // The record is a convenience for people: a file that cannot be written loses nothing the caller needs.
    std::ofstream out(dir / kLogFileName, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
}

} // namespace Externals
