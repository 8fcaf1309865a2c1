#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"
#include "core/root/TNMetaComponent.h"
#include "core/root/TNService.h"

namespace TessorinSDK {

class RemoteConfigBase;

// Registry of the SDK's services and meta components: hands each its remote JSON,
// initializes the services in registration order, starts every component once the
// services it needs are up (or after the time-out), and counts the reports.
class ServiceLoader {
public:
    // The runner owns the loader's routines and parents the objects it makes.
    explicit ServiceLoader(Engine::Behaviour* routineRunner);

    Engine::Event<TNService*, bool> OnServiceInitialized;
    Engine::Event<bool> OnAllServicesInitialized;
    Engine::Event<std::string> OnMetaComponentFailed;
    Engine::Event<bool> OnAllMetaComponentsInitialized;

    void RegisterService(const std::shared_ptr<TNService>& service);
    void
    RegisterMetaComponents(const std::vector<std::shared_ptr<TNMetaComponentScriptableObject>>& components);
    void RegisterMetaComponent(const std::shared_ptr<TNMetaComponentScriptableObject>& component);

    void Initialize(RemoteConfigBase* remoteConfigService);
    void InitializeServices();
    void InitializeMetaComponents();

    template <class T> T* GetService(bool requireInitialized = true) const {
        for (const auto& [name, service] : _services) {
            if (auto* typed = dynamic_cast<T*>(service.get())) {
                if (!requireInitialized || typed->IsInitialized) return typed;
            }
        }
        return nullptr;
    }
    TNService* GetService(const std::string& serviceName, bool requireInitialized = true) const;
    template <class T> T* GetMetaComponent() const {
        for (const auto& [name, component] : _metaComponents) {
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        }
        return nullptr;
    }
    TNMetaComponentScriptableObject* GetMetaComponent(const std::string& componentName) const;
    template <class T> bool IsServiceInitialized() const {
        for (const auto& [name, service] : _services) {
            if (dynamic_cast<T*>(service.get()) && service->IsInitialized) return true;
        }
        return false;
    }
    bool IsServiceInitialized(const std::string& serviceName) const;
    template <class T> bool IsMetaComponentInitialized() const {
        for (const auto& [name, handler] : _instantiatedMetaComponents) {
            auto* typed = dynamic_cast<T*>(handler.Get());
            if (typed && typed->IsInitialized()) return true;
        }
        return false;
    }

    int TotalServicesToLoad() const { return _totalServicesToLoad; }
    int CompletedServices() const { return _completedServices; }
    int TotalComponentsToLoad() const { return _totalComponentsToLoad; }
    int CompletedComponents() const { return _completedComponents; }

    // How long a component waits for its services, and how often it looks.
    static constexpr float kDependencyTimeout = 30.0f;
    static constexpr float kDependencyPoll = 0.1f;

private:
    Engine::Routine ComponentRoutine(std::shared_ptr<TNMetaComponentScriptableObject> component);
    Engine::Routine DependencyCheck(std::shared_ptr<TNMetaComponentScriptableObject> component);
    Engine::Routine WaitForServices(std::vector<std::string> names);
    void OnServiceReport(TNService* service, bool success);
    void CountComponentCompletion();
    void InitializeOneService(TNService& service);

    std::vector<std::pair<std::string, std::shared_ptr<TNService>>> _services;
    bool _isInitializing = false;
    Engine::Ref<Engine::Behaviour> _routineRunner;
    std::vector<std::pair<std::string, std::shared_ptr<TNMetaComponentScriptableObject>>> _metaComponents;
    std::vector<std::pair<std::string, Engine::Ref<TNMetaComponent>>> _instantiatedMetaComponents;
    bool _isInitializingMetaComponents = false;
    int _totalServicesToLoad = 0;
    int _completedServices = 0;
    int _totalComponentsToLoad = 0;
    int _completedComponents = 0;
    RemoteConfigBase* _remoteConfigService = nullptr;
    // Handlers and services call back into the loader; the cell tells them it is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

public:
    ~ServiceLoader() { *_alive = false; }
    ServiceLoader(const ServiceLoader&) = delete;
    ServiceLoader& operator=(const ServiceLoader&) = delete;
};

} // namespace TessorinSDK
