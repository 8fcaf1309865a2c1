#include "core/root/ServiceLoader.h"

#include <exception>

#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Time.h"
#include "core/remoteconfig/RemoteConfigBase.h"
#include "core/root/TessorinMeta.h"

namespace TessorinSDK {

namespace {

const auto kPoll = std::make_shared<const Engine::WaitForSeconds>(ServiceLoader::kDependencyPoll);

} // namespace

ServiceLoader::ServiceLoader(Engine::Behaviour* routineRunner) : _routineRunner(routineRunner) {}

void ServiceLoader::RegisterService(const std::shared_ptr<TNService>& service) {
    if (!service) return;
    for (const auto& [name, existing] : _services) {
        if (name == service->serviceName) return;
    }
    if (service->servicePrefab.IsSet()) {
        try {
            Engine::GameObject* source = service->servicePrefab.Get();
            if (!source)
                throw std::runtime_error("template '" + service->servicePrefab.Name() + "' not found");
            auto* parent = _routineRunner ? _routineRunner->GetTransform() : nullptr;
            Engine::GameObject* copy = Engine::Instantiate(source, parent);
            if (!copy) throw std::runtime_error("the copy could not be made");
            copy->SetName(service->serviceName + "_Instance");
            service->serviceObject = copy;
        } catch (const std::exception& error) {
            TessorinMeta::Log("Failed to instantiate service object for " + service->serviceName + ": " +
                                  error.what(),
                              "error");
        }
    }
    _services.emplace_back(service->serviceName, service);
    // The subscribers of this moment first, so the root hears of a report before it is counted.
    auto subscribers = OnServiceInitialized;
    service->OnInitializationComplete.Add(
        [subscribers](TNService* s, bool ok) { subscribers.Invoke(s, ok); });
    std::weak_ptr<bool> alive = _alive;
    service->OnInitializationComplete.Add([this, alive](TNService* s, bool ok) {
        if (auto a = alive.lock(); a && *a) OnServiceReport(s, ok);
    });
}

void ServiceLoader::RegisterMetaComponents(
    const std::vector<std::shared_ptr<TNMetaComponentScriptableObject>>& components) {
    for (const auto& component : components)
        RegisterMetaComponent(component);
}

void ServiceLoader::RegisterMetaComponent(const std::shared_ptr<TNMetaComponentScriptableObject>& component) {
    if (!component) return;
    for (const auto& [name, existing] : _metaComponents) {
        if (name == component->componentName) return;
    }
    _metaComponents.emplace_back(component->componentName, component);
}

void ServiceLoader::Initialize(RemoteConfigBase* remoteConfigService) {
    _remoteConfigService = remoteConfigService;
    InitializeServices();
    InitializeMetaComponents();
}

void ServiceLoader::InitializeServices() {
    if (_isInitializing) return;
    if (_services.empty()) {
        OnAllServicesInitialized.Invoke(true);
        return;
    }
    _isInitializing = true;
    _totalServicesToLoad = static_cast<int>(_services.size());
    _completedServices = 0;
    // A copy: a report may run code that registers more.
    auto services = _services;
    for (auto& [name, service] : services)
        InitializeOneService(*service);
}

void ServiceLoader::InitializeOneService(TNService& service) {
    service.IsInitialized = false;
    try {
        std::string key = service.GetRemoteConfigKey();
        std::string defaultJson = service.GetDefaultConfigJson();
        std::string json = _remoteConfigService
                               ? _remoteConfigService->GetValue<std::string>(key, defaultJson)
                               : defaultJson;
        service.UpdateFromRemoteConfig(json);
        service.Initialize();
    } catch (...) {
        // One service's throw must not hold back the ones after it, nor the SDK's readiness.
        service.OnInitializationFailed(Engine::ExceptionMessage(std::current_exception()));
    }
}

void ServiceLoader::OnServiceReport(TNService* service, bool success) {
    ++_completedServices;
    if (_completedServices >= _totalServicesToLoad) OnAllServicesInitialized.Invoke(true);
}

TNService* ServiceLoader::GetService(const std::string& serviceName, bool requireInitialized) const {
    for (const auto& [name, service] : _services) {
        if (name == serviceName)
            return (!requireInitialized || service->IsInitialized) ? service.get() : nullptr;
    }
    return nullptr;
}

TNMetaComponentScriptableObject* ServiceLoader::GetMetaComponent(const std::string& componentName) const {
    for (const auto& [name, component] : _metaComponents) {
        if (name == componentName) return component.get();
    }
    return nullptr;
}

bool ServiceLoader::IsServiceInitialized(const std::string& serviceName) const {
    for (const auto& [name, service] : _services) {
        if (name == serviceName && service->IsInitialized) return true;
    }
    return false;
}

void ServiceLoader::InitializeMetaComponents() {
    if (_isInitializingMetaComponents) return;
    if (_metaComponents.empty()) {
        OnAllMetaComponentsInitialized.Invoke(true);
        return;
    }
    _totalComponentsToLoad = 0;
    _completedComponents = 0;
    _isInitializingMetaComponents = true;
    auto components = _metaComponents;
    for (auto& [name, component] : components) {
        if (_routineRunner)
            _routineRunner->StartCoroutine(ComponentRoutine(component));
        else
            TessorinMeta::Log("No runner for meta component " + name, "error");
    }
    if (_totalComponentsToLoad == 0) OnAllMetaComponentsInitialized.Invoke(true);
}

void ServiceLoader::CountComponentCompletion() {
    ++_completedComponents;
    if (_completedComponents >= _totalComponentsToLoad) OnAllMetaComponentsInitialized.Invoke(true);
}

Engine::Routine ServiceLoader::ComponentRoutine(std::shared_ptr<TNMetaComponentScriptableObject> component) {
    const std::string key = component->GetRemoteConfigKey();
    const std::string defaultJson = component->GetDefaultConfigJson();
    const std::string remoteJson =
        _remoteConfigService ? _remoteConfigService->GetValue<std::string>(key, defaultJson) : defaultJson;
    TessorinMeta::Log("Remote Config Key: " + key + ", Default JSON: " + defaultJson +
                      " Remote JSON: " + (remoteJson.empty() ? std::string("NULL") : remoteJson));
    const std::string json = remoteJson.empty() ? defaultJson : remoteJson;

    MetaComponentConfig gate;
    try {
        Engine::JsonUtility::FromJsonOverwrite(json, gate);
    } catch (const std::exception& error) {
        TessorinMeta::Log(std::string("Failed to parse meta component config JSON: ") + error.what(),
                          "error");
        gate.enabled = true;
    }

    if (!gate.enabled) {
        TessorinMeta::Log("Meta component " + component->componentName + " is disabled by Remote Config",
                          "warning");
        try {
            Engine::JsonUtility::FromJsonOverwrite(json, *component);
        } catch (const std::exception& error) {
            TessorinMeta::Log("Failed to apply Remote Config to disabled component " +
                                  component->componentName + ": " + error.what(),
                              "error");
        }
        co_return;
    }

    ++_totalComponentsToLoad;
    auto check = DependencyCheck(component);
    co_yield check;

    TNMetaComponent* handler = nullptr;
    if (TNMetaComponent* source = component->handlerPrefab.Get()) {
        auto* parent = _routineRunner ? _routineRunner->GetTransform() : nullptr;
        handler = Engine::Instantiate(source, parent);
    }
    if (!handler) {
        OnMetaComponentFailed.Invoke(component->componentName);
        CountComponentCompletion();
        co_return;
    }

    component->handler = handler;
    _instantiatedMetaComponents.emplace_back(component->componentName, Engine::Ref<TNMetaComponent>(handler));
    std::weak_ptr<bool> alive = _alive;
    handler->OnInitializationComplete.Add([this, alive](TNMetaComponent*, bool) {
        if (auto a = alive.lock(); a && *a) CountComponentCompletion();
    });
    try {
        handler->UpdateFromRemoteConfig(json, component.get());
    } catch (const std::exception& error) {
        TessorinMeta::Log(
            "Failed to apply Remote Config for " + component->componentName + ": " + error.what(), "error");
    }
    try {
        handler->Initialize();
    } catch (...) {
        // As with services: a throw counts as the handler's failure report.
        TessorinMeta::Log("Meta component " + component->componentName +
                              " initialization failed: " + Engine::ExceptionMessage(std::current_exception()),
                          "error");
        handler->ReportThrownFailure(Engine::ExceptionMessage(std::current_exception()));
    }
}

Engine::Routine ServiceLoader::DependencyCheck(std::shared_ptr<TNMetaComponentScriptableObject> component) {
    std::vector<std::string> missing;
    std::vector<std::string> waitList;
    for (const auto& name : component->RequiredServices()) {
        TNService* service = GetService(name, false);
        if (!service)
            missing.push_back("Service:" + name);
        else if (!service->IsInitialized)
            waitList.push_back(name);
    }
    if (!missing.empty() || waitList.empty()) co_return;
    auto wait = WaitForServices(waitList);
    co_yield wait;
}

Engine::Routine ServiceLoader::WaitForServices(std::vector<std::string> names) {
    // Counted in steps, not measured: the time-out falls after the 300th poll.
    int polls = 0;
    const int maxPolls = static_cast<int>(kDependencyTimeout / kDependencyPoll + 0.5f);
    for (;;) {
        bool all = true;
        for (const auto& name : names) {
            if (!IsServiceInitialized(name)) {
                all = false;
                break;
            }
        }
        if (all) {
            TessorinMeta::Log("All required services initialized for dependency check");
            co_return;
        }
        co_yield kPoll;
        if (++polls >= maxPolls) {
            std::string list;
            for (size_t i = 0; i < names.size(); ++i)
                list += (i ? ", " : "") + names[i];
            TessorinMeta::Log("Timeout waiting for services to initialize: " + list, "warning");
            co_return;
        }
    }
}

} // namespace TessorinSDK
