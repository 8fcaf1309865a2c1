#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Externals/LocalRemoteConfigClient.h"
#include "Externals/RemoteConfigClient.h"

// Active remote values held in memory and read at once, with the local client's readings.
class FakeRemoteConfigClient : public Externals::RemoteConfigClient {
public:
    std::map<std::string, std::string> values;
    // Reading this key fails as an unavailable service does.
    std::string failingKey;
    // Whether a fetch of this run has completed.
    bool fetched = true;

    static FakeRemoteConfigClient& Install(std::map<std::string, std::string> values = {}) {
        auto client = std::make_shared<FakeRemoteConfigClient>();
        client->values = std::move(values);
        Externals::RemoteConfigClient::SetDefault(client);
        return *client;
    }

    void Fetch(int64_t, Completion onDone) override { onDone(true, ""); }
    void Activate(Completion onDone) override { onDone(true, ""); }
    bool IsFetchCompleted() const override { return fetched; }
    std::vector<std::string> ActiveKeys() const override {
        std::vector<std::string> keys;
        for (const auto& [key, value] : values)
            keys.push_back(key);
        return keys;
    }
    std::map<std::string, std::string> AllActiveValues() const override { return values; }
    std::string GetString(const std::string& key) const override {
        if (!failingKey.empty() && key == failingKey) throw std::runtime_error("service unavailable");
        auto it = values.find(key);
        if (it == values.end()) throw Externals::RemoteConfigValueError("no active value for '" + key + "'");
        return it->second;
    }
    bool GetBool(const std::string& key) const override {
        return Externals::LocalRemoteConfigClient::ParseBool(GetString(key));
    }
    int64_t GetInt64(const std::string& key) const override {
        return Externals::LocalRemoteConfigClient::ParseInt64(GetString(key));
    }
    double GetDouble(const std::string& key) const override {
        return Externals::LocalRemoteConfigClient::ParseDouble(GetString(key));
    }
};
