#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "Externals/RemoteConfigClient.h"

namespace Externals {

// The remote-configuration service on this machine. The service's values come from
// "remote_config/defaults.json" in the data folder (an object: a string member is the
// value's text, any other member is stored as its JSON text, so service settings can be
// written as objects), overlaid by the device profile's "remoteConfig" object.
//
// Fetch and Activate complete on the client's own worker thread, in call order. When the
// application has a persistent data path, the activated values are kept in
// "remote_config_active.json" there and are the active values of the next run's client.
class LocalRemoteConfigClient : public RemoteConfigClient {
public:
    static constexpr const char* kActiveValuesFile = "remote_config_active.json";

    LocalRemoteConfigClient();
    // A service holding exactly these values (the data folder and the profile are not read).
    explicit LocalRemoteConfigClient(std::map<std::string, std::string> serviceValues);
    // Work not yet completed is dropped: its completions never run.
    ~LocalRemoteConfigClient() override;
    LocalRemoteConfigClient(const LocalRemoteConfigClient&) = delete;
    LocalRemoteConfigClient& operator=(const LocalRemoteConfigClient&) = delete;

    void Fetch(int64_t cacheExpirationSeconds, Completion onDone) override;
    void Activate(Completion onDone) override;
    bool IsFetchCompleted() const override { return _fetchCompleted; }
    std::vector<std::string> ActiveKeys() const override;
    std::map<std::string, std::string> AllActiveValues() const override;
    std::string GetString(const std::string& key) const override;
    bool GetBool(const std::string& key) const override;
    int64_t GetInt64(const std::string& key) const override;
    double GetDouble(const std::string& key) const override;

    // Readings of a value's text; RemoteConfigValueError when the whole text is not one.
    // Truth values: "true"/"false", "1"/"0", "yes"/"no", "on"/"off", "t"/"f", "y"/"n" in any case.
    static bool ParseBool(std::string_view text);
    // An optional sign and decimal digits, within the 64-bit range.
    static int64_t ParseInt64(std::string_view text);
    // A finite decimal number with '.' as the point, exponent allowed, whatever the locale.
    static double ParseDouble(std::string_view text);

    // What the service holds: the next fetch and activation make it active.
    void SetValue(const std::string& key, std::string value);
    void RemoveValue(const std::string& key);
    void ReplaceValues(std::map<std::string, std::string> values);
    std::map<std::string, std::string> ServiceValues() const;

    // Fetches complete this long after they were asked for.
    void SetFetchDelay(std::chrono::milliseconds delay);
    // While held, fetches (and what was asked after them) wait.
    void HoldFetches(bool hold);
    // The next fetch fails with this message (empty: a failure without one).
    void FailNextFetch(std::string message);
    // The next activation fails with this message.
    void FailNextActivation(std::string message);
    // The next Fetch call throws a std::runtime_error with this message instead of starting.
    void ThrowOnNextFetch(std::string message);

    size_t FetchCount() const;
    // True once everything asked so far has completed (tests wait on it).
    bool WaitIdle(std::chrono::milliseconds timeout) const;

private:
    enum class JobKind { Fetch, Activate };
    struct Job {
        JobKind kind;
        Completion onDone;
        std::chrono::steady_clock::time_point due;
        std::optional<std::string> failure;
    };

    void Run();
    void Persist(const std::map<std::string, std::string>& values) const;
    void LoadPersisted();
    std::string ActiveText(const std::string& key) const;

    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    std::map<std::string, std::string> _service;
    std::optional<std::map<std::string, std::string>> _fetched;
    std::atomic<bool> _fetchCompleted{false};
    std::map<std::string, std::string> _active;
    std::deque<Job> _jobs;
    bool _running = false; // a job taken off the queue has not completed yet
    bool _stopping = false;
    bool _holdFetches = false;
    std::chrono::milliseconds _fetchDelay{0};
    std::optional<std::string> _failNextFetch;
    std::optional<std::string> _failNextActivation;
    std::optional<std::string> _throwOnNextFetch;
    size_t _fetchCount = 0;
    std::filesystem::path _persistFile;
    std::thread _worker; // last: starts once everything it reads exists
};

} // namespace Externals
