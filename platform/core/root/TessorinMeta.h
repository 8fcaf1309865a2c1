#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/ScriptableObject.h"
#include "core/analytics/Analytics.h"
#include "core/startup/CoreServiceBase.h"
#include "core/remoteconfig/RemoteConfigBase.h"
#include "core/root/ServiceLoader.h"
#include "core/root/TNMetaComponent.h"
#include "core/root/TNService.h"

namespace TessorinSDK {

class CoreService;

// The SDK version asset.
class TessorinMetaSetting : public Engine::ScriptableObject {
public:
    std::string VERSION = "0.0.33";
    // VERSION without "-beta", so a beta reads as its plain number.
    std::string GetVersion() const;
    void DeclareFields(Engine::FieldRegistry& fields) override { fields.Field("VERSION", VERSION); }
};

// The SDK's root: one persistent scene component that owns the service loader,
// runs the start-up sequence and is how everything else reaches the SDK.
class TessorinMeta : public Engine::Behaviour, public Engine::Serializable {
public:
    // Scene data.
    std::shared_ptr<TessorinMetaSetting> _tessorinMetaSetting;
    std::shared_ptr<CoreServiceBase> _coreService;
    std::shared_ptr<RemoteConfigBase> _remoteConfigService;
    std::shared_ptr<Analytics> _analytics;
    std::vector<std::shared_ptr<TNService>> _services;
    std::vector<std::shared_ptr<TNMetaComponentScriptableObject>> _metaComponents;
    bool shouldAutoInit = true;

    void DeclareFields(Engine::FieldRegistry& fields) override;

    TessorinMetaSetting* tessorinMetaSetting() const { return _tessorinMetaSetting.get(); }
    RemoteConfigBase* remoteConfigService() const { return _remoteConfigService.get(); }
    Analytics* analytics() const { return _analytics.get(); }
    // The core service when the asset is one, else null.
    CoreService* coreService() const;

    // The root; made on an empty object when no loaded scene holds one; null once quitting.
    static TessorinMeta* Instance();
    static bool IsInitialized();
    static bool IsServicesInitialized();
    static bool IsCoreServicesInitialized();
    static bool IsMetaComponentsInitialized();
    static Engine::Event<bool> OnInitialized;

    template <class T> static T GetRemoteValue(const std::string& key, T defaultValue = T{}) {
        TessorinMeta* root = Instance();
        if (root && root->_remoteConfigService)
            return root->_remoteConfigService->GetValue<T>(key, defaultValue);
        return defaultValue;
    }
    template <class T> static T* GetServiceStatic() {
        TessorinMeta* root = Instance();
        return root ? root->GetService<T>(true) : nullptr;
    }
    static TNService* GetServiceStatic(const std::string& serviceName, bool requireInitialized = true);

    // The SDK log: "log", "warning" or "error" (exact words; others write nothing). Any
    // thread: off the main thread the line is queued to the main thread.
    static void Log(const std::string& message, const std::string& logType = "log");

    // The start-up sequence; started on the first frame when shouldAutoInit.
    Engine::Routine Init();

    template <class T> T* GetService(bool requireInitialized = true) const {
        return _serviceLoader ? _serviceLoader->GetService<T>(requireInitialized) : nullptr;
    }
    TNService* GetService(const std::string& serviceName, bool requireInitialized = true) const;
    template <class T> T* GetMetaComponent() const {
        return _serviceLoader ? _serviceLoader->GetMetaComponent<T>() : nullptr;
    }
    TNMetaComponentScriptableObject* GetMetaComponent(const std::string& componentName) const;
    template <class T> bool IsServiceInitialized() const {
        return _serviceLoader && _serviceLoader->IsServiceInitialized<T>();
    }
    template <class T> bool IsMetaComponentInitialized() const {
        return _serviceLoader && _serviceLoader->IsMetaComponentInitialized<T>();
    }

    ServiceLoader* Loader() const { return _serviceLoader.get(); }

    TessorinMeta() = default;
    // A copy is a second root: it shares the data, not the loader.
    TessorinMeta(const TessorinMeta& other);

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    static void WriteLine(const std::string& message, const std::string& logType);
    void HandleServiceInitialized(TNService* service, bool success);
    void HandleAllServicesInitialized(bool success);
    void HandleMetaComponentFailed(std::string componentName);
    void HandleAllMetaComponentsInitialized(bool success);
    void CheckAllComplete();
    void LogAnalyticsEvent(const std::string& eventName);

    std::shared_ptr<ServiceLoader> _serviceLoader;
    bool _coreServicesInitialized = false;
    bool _servicesInitialized = false;
    bool _metaComponentsLoaded = false;
};

} // namespace TessorinSDK
