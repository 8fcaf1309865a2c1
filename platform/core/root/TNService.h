#pragma once

#include <map>
#include <string>
#include <variant>

#include "Engine/Event.h"
#include "Engine/GameObject.h"
#include "Engine/ScriptableObject.h"

namespace TessorinSDK {

// A value of a service's info table.
using ServiceInfoValue = std::variant<bool, std::string>;

// Base of the SDK's long-lived services. Each is initialized once by the service
// loader and ends Initialize in exactly one report, at once or later.
class TNService : public Engine::ScriptableObject {
public:
    std::string serviceName;
    std::string serviceVersion = "1.0.0";
    // Made by the loader from servicePrefab, named serviceName + "_Instance".
    Engine::Ref<Engine::GameObject> serviceObject;
    Engine::TemplateRef<Engine::GameObject> servicePrefab;
    std::string description;

    bool IsInitialized = false;
    Engine::Event<TNService*, bool> OnInitializationComplete;

    const std::string& ServiceName() const { return serviceName; }

    virtual void Initialize() = 0;
    virtual void InitFromExperiment(const std::string& jsonData);
    virtual std::string GetRemoteConfigKey();
    virtual void UpdateFromRemoteConfig(const std::string& jsonData) {}
    virtual std::string GetDefaultConfigJson();
    virtual std::map<std::string, ServiceInfoValue> GetServiceInfo();

    void DeclareFields(Engine::FieldRegistry& fields) override;

protected:
    friend class ServiceLoader;
    virtual void OnInitializationSuccess();
    virtual void OnInitializationFailed(const std::string& error);
};

} // namespace TessorinSDK
