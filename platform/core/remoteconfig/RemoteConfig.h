#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/remoteconfig/RemoteConfigBase.h"

namespace TessorinSDK {

// Remote values from the hosted remote-configuration service (its default client),
// fetched and activated once at start-up, plus the per-user game variables of the
// status reply. Reads never fail: they log and answer the caller's default.
class RemoteConfig : public RemoteConfigBase {
public:
    void Initialize() override;
    void FetchAndActivate() override;

    std::string GetValueString(const std::string& key, const std::string& defaultValue) override;
    bool GetValueBool(const std::string& key, bool defaultValue) override;
    int64_t GetValueInt64(const std::string& key, int64_t defaultValue) override;
    double GetValueDouble(const std::string& key, double defaultValue) override;
    int32_t GetValueInt32(const std::string& key, int32_t defaultValue) override;
    float GetValueFloat(const std::string& key, float defaultValue) override;

    // The active values whose keys begin with "exp_", as texts.
    std::map<std::string, std::string> GetExperimentValues() override;

    void InitGameVariables(const std::vector<RemoteVariable>& gameVariables) override;
    bool HasGameValue(const std::string& key) const override;
    const GameVariables& GetAllGameValues() const override;

protected:
    const RemoteValue* FindGameValue(const std::string& key) const override;
    const std::string* FindGameKeyContaining(const std::string& fragment) const override;

private:
    static void CompleteFetch(const std::shared_ptr<FetchState>& state, bool success,
                              const std::string& error);
    template <class T, class Read> T ReadValue(const std::string& key, T defaultValue, Read read);

    GameVariables _gameVariables;
};

// The remote configuration with a place for local overrides of its reads; it answers
// as RemoteConfig does.
class OverridableRemoteConfig : public RemoteConfig {
public:
    std::string GetValueString(const std::string& key, const std::string& defaultValue) override;
    bool GetValueBool(const std::string& key, bool defaultValue) override;
    int64_t GetValueInt64(const std::string& key, int64_t defaultValue) override;
    double GetValueDouble(const std::string& key, double defaultValue) override;
    int32_t GetValueInt32(const std::string& key, int32_t defaultValue) override;
    float GetValueFloat(const std::string& key, float defaultValue) override;

private:
    template <class T> T GetOverridenValue(const std::string& key, T defaultValue);
};

} // namespace TessorinSDK
