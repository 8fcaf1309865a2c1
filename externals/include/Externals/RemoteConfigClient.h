#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Externals {

// A value the client cannot give in the asked form (absent, or a text that is no such number).
class RemoteConfigValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The client of the hosted remote-configuration service. Fetched values become the
// active ones only on activation; reads see the active values.
//
// Completions run later on a thread of the client's choosing. A client outlives every
// completion it runs, so a completion may call the same client again (fetch, then activate).
class RemoteConfigClient {
public:
    // `error` is empty on success.
    using Completion = std::function<void(bool success, const std::string& error)>;

    virtual ~RemoteConfigClient() = default;

    // The process's client: the one set, else a local client made on first use.
    // Every new Application starts without one.
    static RemoteConfigClient& Default();
    static void SetDefault(std::shared_ptr<RemoteConfigClient> client);

    // Fetches the values, or serves cached ones younger than `cacheExpirationSeconds`.
    virtual void Fetch(int64_t cacheExpirationSeconds, Completion onDone) = 0;
    // Makes the fetched values the active ones.
    virtual void Activate(Completion onDone) = 0;

    // True once a fetch of this run has completed: until then the active keys may be only what
    // an earlier run kept, or none.
    virtual bool IsFetchCompleted() const { return false; }

    virtual std::vector<std::string> ActiveKeys() const = 0;
    // Every active value as its text.
    virtual std::map<std::string, std::string> AllActiveValues() const = 0;

    // One active value; RemoteConfigValueError when it is absent or cannot be read so.
    virtual std::string GetString(const std::string& key) const = 0;
    virtual bool GetBool(const std::string& key) const = 0;
    virtual int64_t GetInt64(const std::string& key) const = 0;
    virtual double GetDouble(const std::string& key) const = 0;
};

} // namespace Externals
