#pragma once

#include <string>

#include "Engine/Serialization.h"
#include "core/root/TNService.h"

namespace TessorinSDK {

// The coin layer's remote-configurable settings.
class MetaSettings : public Engine::Serializable {
public:
    bool enabled = true;
    // The top coin bar is open; it then takes topUIHeight pixels below the top of the safe area.
    bool IsTopUIEnabled = false;
    float topUIHeight = 0.0f;

    void DeclareFields(Engine::FieldRegistry& fields) override;
};

// Holds the coin presentation settings.
class MetaService : public TNService {
public:
    MetaService() { serviceName = "MetaService"; }

    MetaSettings _settings;
    MetaSettings _default_settings;

    void Initialize() override;
    void UpdateFromRemoteConfig(const std::string& jsonData) override;
    void DeclareFields(Engine::FieldRegistry& fields) override;

    // The live settings.
    MetaSettings* Settings() { return &_settings; }
};

} // namespace TessorinSDK
