#include "core/root/TessorinMeta.h"

#include <mutex>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "api/consent/UserCentricsController.h"
#include "core/startup/CoreService.h"
#include "core/dispatch/EngineMainThreadDispatcher.h"
#include "core/dispatch/MainThreadDispatcher.h"
#include "core/push/PushController.h"

namespace TessorinSDK {

namespace {

struct RootState {
    Engine::Ref<TessorinMeta> instance;
    bool isApplicationQuitting = false;
};

RootState& State() {
    static RootState state;
    return state;
}

std::mutex& RootLock() {
    static std::mutex lock;
    return lock;
}

const bool kResetRegistered = [] {
    Engine::RegisterStaticReset([] {
        std::lock_guard guard(RootLock());
        State() = RootState{};
        TessorinMeta::OnInitialized.Clear();
        PushController::Cleanup();
    });
    return true;
}();

} // namespace

Engine::Event<bool> TessorinMeta::OnInitialized;

std::string TessorinMetaSetting::GetVersion() const {
    std::string version = VERSION;
    const std::string beta = "-beta";
    for (size_t at = version.find(beta); at != std::string::npos; at = version.find(beta, at))
        version.erase(at, beta.size());
    return version;
}

TessorinMeta::TessorinMeta(const TessorinMeta& other)
    : Engine::Behaviour(other), _tessorinMetaSetting(other._tessorinMetaSetting),
      _coreService(other._coreService), _remoteConfigService(other._remoteConfigService),
      _analytics(other._analytics), _services(other._services), _metaComponents(other._metaComponents),
      shouldAutoInit(other.shouldAutoInit) {}

void TessorinMeta::DeclareFields(Engine::FieldRegistry& fields) {
    fields.Reference("_tessorinMetaSetting", Engine::AssetReference(_tessorinMetaSetting))
        .Reference("_coreService", Engine::AssetReference(_coreService))
        .Reference("_remoteConfigService", Engine::AssetReference(_remoteConfigService))
        .Reference("_analytics", Engine::AssetReference(_analytics))
        .Reference("_services", Engine::AssetListReference(_services))
        .Reference("_metaComponents", Engine::AssetListReference(_metaComponents))
        .Field("shouldAutoInit", shouldAutoInit);
}

CoreService* TessorinMeta::coreService() const {
    return dynamic_cast<CoreService*>(_coreService.get());
}

TessorinMeta* TessorinMeta::Instance() {
    auto& state = State();
    if (state.isApplicationQuitting) {
        Log("TessorinSDK instance is already destroyed on application quit.", "warning");
        return nullptr;
    }
    Engine::GameObject* made = nullptr;
    {
        std::lock_guard guard(RootLock());
        if (!state.instance) {
            if (auto* found = Engine::GameObject::FindObjectOfType<TessorinMeta>(true)) {
                state.instance = found;
                Engine::Object::DontDestroyOnLoad(found->GetGameObject());
            } else {
                made = Engine::GameObject::Create("TessorinSDK");
                // The instance is set before it wakes, so its wake finds itself.
                made->SetActive(false);
                state.instance = made->AddComponent<TessorinMeta>();
                Engine::Object::DontDestroyOnLoad(made);
            }
        }
    }
    // Woken outside the lock: waking takes it too.
    if (made) made->SetActive(true);
    return state.instance.Get();
}

bool TessorinMeta::IsInitialized() {
    TessorinMeta* root = Instance();
    return root && root->_servicesInitialized && root->_metaComponentsLoaded &&
           root->_coreServicesInitialized && root->_analytics && root->_analytics->IsInitialized();
}

bool TessorinMeta::IsServicesInitialized() {
    TessorinMeta* root = Instance();
    return root && root->_servicesInitialized;
}

bool TessorinMeta::IsCoreServicesInitialized() {
    TessorinMeta* root = Instance();
    return root && root->_coreServicesInitialized;
}

bool TessorinMeta::IsMetaComponentsInitialized() {
    TessorinMeta* root = Instance();
    return root && root->_metaComponentsLoaded;
}

TNService* TessorinMeta::GetServiceStatic(const std::string& serviceName, bool requireInitialized) {
    TessorinMeta* root = Instance();
    return root ? root->GetService(serviceName, requireInitialized) : nullptr;
}

TNService* TessorinMeta::GetService(const std::string& serviceName, bool requireInitialized) const {
    return _serviceLoader ? _serviceLoader->GetService(serviceName, requireInitialized) : nullptr;
}

TNMetaComponentScriptableObject* TessorinMeta::GetMetaComponent(const std::string& componentName) const {
    return _serviceLoader ? _serviceLoader->GetMetaComponent(componentName) : nullptr;
}

void TessorinMeta::Log(const std::string& message, const std::string& logType) {
    try {
        if (Engine::IsMainThread())
            WriteLine(message, logType);
        else
            EngineMainThreadDispatcher::EnqueueStatic([message, logType] { WriteLine(message, logType); });
    } catch (...) {
        // The log never fails its caller.
    }
}

void TessorinMeta::WriteLine(const std::string& text, const std::string& logType) {
    // Services log replies, pushed messages and remote values here: one line each, whatever they hold.
    const std::string message = Engine::EscapeForLog(text);
    if (logType == "log")
        Engine::Debug::Log("<color=cyan>[TessorinSDK]</color>: " + message);
    else if (logType == "warning")
        Engine::Debug::LogWarning("<color=yellow>[TessorinSDK]</color>: " + message);
    else if (logType == "error")
        Engine::Debug::LogError("<color=red>[TessorinSDK]</color>: " + message);
}

void TessorinMeta::Awake() {
    _coreServicesInitialized = false;
    auto& state = State();
    {
        std::lock_guard guard(RootLock());
        if (!state.instance) {
            state.instance = this;
            Engine::Object::DontDestroyOnLoad(GetGameObject());
        } else if (state.instance.Get() != this) {
            Log("TessorinSDK instance already exists. Destroying duplicate.", "warning");
            Engine::Object::Destroy(GetGameObject());
            return;
        }
    }

    EngineMainThreadDispatcher::EnsureInitialized();
    MainThreadDispatcher::ServeKit();

    _serviceLoader = std::make_shared<ServiceLoader>(this);
    _serviceLoader->OnAllServicesInitialized.Add(
        Engine::Delegate<void(bool)>(this, &TessorinMeta::HandleAllServicesInitialized));
    _serviceLoader->OnServiceInitialized.Add(
        Engine::Delegate<void(TNService*, bool)>(this, &TessorinMeta::HandleServiceInitialized));
    _serviceLoader->OnMetaComponentFailed.Add(
        Engine::Delegate<void(std::string)>(this, &TessorinMeta::HandleMetaComponentFailed));
    _serviceLoader->OnAllMetaComponentsInitialized.Add(
        Engine::Delegate<void(bool)>(this, &TessorinMeta::HandleAllMetaComponentsInitialized));

    for (const auto& service : _services) {
        if (service) _serviceLoader->RegisterService(service);
    }
    if (!_metaComponents.empty()) {
        _serviceLoader->RegisterMetaComponents(_metaComponents);
        Log("Registered " + std::to_string(_metaComponents.size()) + " meta components with ServiceLoader");
    }
}

void TessorinMeta::Start() {
    if (State().instance.Get() != this) return;
    if (shouldAutoInit)
        StartCoroutine(Init());
    else
        Log("TessorinSDK should be initialized manually, because shouldAutoInit is false");
}

Engine::Routine TessorinMeta::Init() {
    if (!_coreService || !_analytics || !_remoteConfigService) {
        // Nothing can start without its core assets; say so rather than wait silently.
        Log(std::string("TessorinSDK cannot start: no ") +
                (!_coreService ? "core service"
                 : !_analytics ? "analytics"
                               : "remote configuration") +
                " asset",
            "error");
        co_return;
    }
    Log("Starting TessorinSDK initialization...");
    // Waits are named locals: a temporary inside a co_yield expression is not safe with this compiler.
    _coreService->Initialize();
    auto coreReady =
        std::make_shared<const Engine::WaitUntil>([this] { return _coreService->IsInitialized(); });
    co_yield coreReady;

    _analytics->Initialize(this);
    auto analyticsReady =
        std::make_shared<const Engine::WaitUntil>([this] { return _analytics->IsInitialized(); });
    co_yield analyticsReady;

    UserCentricsController::FlushPendingAttStatusUserProperty(_analytics.get());
    _remoteConfigService->Initialize();
    auto remoteReady =
        std::make_shared<const Engine::WaitUntil>([this] { return _remoteConfigService->IsInitialized(); });
    co_yield remoteReady;

    _coreService->UpdateFromRemoteConfig(
        GetRemoteValue<std::string>(CoreServiceBase::GetCoreKey(), std::string()));
    _analytics->SetTestGroupVariants(_remoteConfigService->GetExperimentValues());
    _coreServicesInitialized = true;
    LogAnalyticsEvent("sdk_core_services_initialized");
    _serviceLoader->Initialize(_remoteConfigService.get());
    PushController::Initialize(this, _remoteConfigService.get());
}

void TessorinMeta::LogAnalyticsEvent(const std::string& eventName) {
    if (_analytics) _analytics->LogEvent(eventName, HostedEventData{}, false);
}

void TessorinMeta::HandleServiceInitialized(TNService* service, bool success) {
    if (!service || service->ServiceName() != "APIService") return;
    CoreService* core = coreService();
    if (!core) return;
    StartCoroutine(core->InitJobsRoutine([this] { LogAnalyticsEvent("sdk_startup_jobs_initialized"); }));
}

void TessorinMeta::HandleAllServicesInitialized(bool success) {
    if (_servicesInitialized) return;
    _servicesInitialized = true;
    Log("All core services initialized successfully! Total: " + std::to_string(_services.size()) +
        " services");
    CheckAllComplete();
}

void TessorinMeta::HandleMetaComponentFailed(std::string componentName) {
    Log("Meta component failed to initialize: " + componentName, "error");
}

void TessorinMeta::HandleAllMetaComponentsInitialized(bool success) {
    Log("All meta components initialized successfully!");
    _metaComponentsLoaded = true;
    CheckAllComplete();
}

void TessorinMeta::CheckAllComplete() {
    if (!(_servicesInitialized && _coreServicesInitialized && _metaComponentsLoaded)) return;
    Log("All services and meta components initialized successfully!");
    LogAnalyticsEvent("sdk_all_services_initialized");
    OnInitialized.Invoke(true);
}

void TessorinMeta::OnApplicationPause(bool paused) {
    if (paused) return;
    CoreService* core = coreService();
    if (core && _coreServicesInitialized) StartCoroutine(core->RunVpnCheckOnResume([](bool) {}));
}

void TessorinMeta::OnApplicationFocus(bool hasFocus) {
    PushController::OnApplicationFocus(hasFocus);
}

void TessorinMeta::OnApplicationQuit() {
    State().isApplicationQuitting = true;
    PushController::Cleanup();
}

} // namespace TessorinSDK
