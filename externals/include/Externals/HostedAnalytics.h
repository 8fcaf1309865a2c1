#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace Externals {

// One named event parameter: a text or a number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;

    static AnalyticsParameter Text(std::string name, std::string value) {
        return {std::move(name), std::move(value)};
    }
    static AnalyticsParameter Number(std::string name, double value) { return {std::move(name), value}; }

    bool IsNumber() const { return std::holds_alternative<double>(value); }
    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

// The hosted analytics service. This stand-in records what it is given and appends
// each call as one JSON line to "analytics_events.jsonl" in the persistent data folder
// (nothing is written without one), so a person can read what would have been sent.
// The lines are written on a thread of its own, in the order of the calls, so no caller
// waits on the disk; destroying the service writes what is still queued first. A file
// that cannot be written is reported once, as an error, until a write succeeds again.
class HostedAnalytics {
public:
    static constexpr const char* kLogFileName = "analytics_events.jsonl";

    HostedAnalytics();
    virtual ~HostedAnalytics();
    HostedAnalytics(const HostedAnalytics&) = delete;
    HostedAnalytics& operator=(const HostedAnalytics&) = delete;

    // The process's service: the one set, else one made on first use.
    // Every new Application starts without one.
    static HostedAnalytics& Default();
    static void SetDefault(std::shared_ptr<HostedAnalytics> service);

    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
    virtual void SetUserId(const std::string& userId);
    virtual void SetUserProperty(const std::string& name, const std::string& value);

    // What was received so far.
    std::vector<AnalyticsEvent> Events() const;
    std::string UserId() const;
    std::map<std::string, std::string> UserProperties() const;

    // Returns once every line of the calls made so far is written (or has failed).
    void Flush();

private:
    class FileWriter;

    void Append(std::string line);

    std::unique_ptr<FileWriter> _writer;
    mutable std::mutex _mutex;
    std::vector<AnalyticsEvent> _events;
    std::string _userId;
    std::map<std::string, std::string> _userProperties;
};

} // namespace Externals
