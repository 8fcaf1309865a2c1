#pragma once

#include <string>

#include "Engine/Serialization.h"
#include "core/TNService.h"

namespace TessorinSDK {

// Consent and identifier settings, remote-configurable.
class UserSettings : public Engine::Serializable {};

// The service that owns the player's consent and the device identifiers.
class UserService : public TNService {
public:
    UserService() { serviceName = "UserService"; }

    UserSettings _settings;
    UserSettings _default_settings;

    void Initialize() override;
    void UpdateFromRemoteConfig(const std::string& jsonData) override;
    // The default settings as JSON, so the remote value starts from them.
    std::string GetDefaultConfigJson() override;
    void DeclareFields(Engine::FieldRegistry& fields) override;
};

} // namespace TessorinSDK
