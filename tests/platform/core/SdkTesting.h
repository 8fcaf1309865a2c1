#pragma once

// Shared by the SDK core suites: an Application per test, an SDK root built from
// test assets, scriptable services, handlers and remote values, and the SDK log.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "core/remoteconfig/RemoteConfigBase.h"
#include "core/root/TessorinMeta.h"

namespace SdkTesting {

// Remote values from a map, ready as soon as it is initialized unless held.
class MapRemoteConfig : public TessorinSDK::RemoteConfigBase {
public:
    // Read afresh on each lookup, so a test may change it even after initialization.
    std::map<std::string, std::string> values;
    // While set, Initialize only counts the call and the config stays unready until the test calls
    // Release.
    bool hold = false;
    int initializeCalls = 0;

    void Initialize() override {
        ++initializeCalls;
        if (!hold) Release();
    }
    void Release() { _state->isInitialized = true; }
    // A missing key returns the caller's default and logs a warning, which shows up in tests that
    // compare SdkLines. A key stored with an empty text counts as found.
    std::string GetValueString(const std::string& key, const std::string& defaultValue) override {
        auto it = values.find(key);
        if (it == values.end()) {
            TessorinSDK::TessorinMeta::Log(
                "Remote Config key '" + key + "' not found, returning default value", "warning");
            return defaultValue;
        }
        return it->second;
    }
    std::map<std::string, std::string> GetExperimentValues() override {
        std::map<std::string, std::string> out;
        for (const auto& [k, v] : values) {
            // rfind at position 0 matches a prefix only: "exp_shop" is taken with its full name,
            // "my_exp_shop" is not.
            if (k.rfind("exp_", 0) == 0) out[k] = v;
        }
        return out;
    }
};

// A core gate that passes at once.
class ReadyCoreService : public TessorinSDK::CoreServiceBase {
public:
    void Initialize() override { _isInitialized = true; }
};

// A service whose Initialize does what the test says: succeed, fail, throw or nothing.
class ScriptedService : public TessorinSDK::TNService {
public:
    enum class Outcome { Succeed, Fail, Throw, Silent };
    Outcome outcome = Outcome::Succeed;
    std::vector<std::string> received; // JSON texts handed to UpdateFromRemoteConfig
    // Optional list shared by several services to record the order of their Initialize calls. It
    // is not owned, so it must outlive them; null records nothing.
    std::vector<std::string>* order = nullptr;

    void Initialize() override {
        // Recorded before the outcome is played, so a service that fails or throws is listed too.
        if (order) order->push_back(serviceName);
        switch (outcome) {
        case Outcome::Succeed:
            OnInitializationSuccess();
            break;
        case Outcome::Fail:
            OnInitializationFailed("no backend");
            break;
        case Outcome::Throw:
            throw std::runtime_error("exploded");
        // Leaves the service pending; the test finishes it later through Report.
        case Outcome::Silent:
            break;
        }
    }
    void UpdateFromRemoteConfig(const std::string& json) override { received.push_back(json); }
    // Plays a backend that answers after Initialize has returned. Its failure text, "late",
    // differs from the "no backend" of an immediate failure, so a log tells the two apart.
    void Report(bool success) {
        if (success)
            OnInitializationSuccess();
        else
            OnInitializationFailed("late");
    }
};

// A second service type, so lookups by type can tell them apart.
class OtherService : public ScriptedService {};

class TestConfig : public TessorinSDK::TNMetaComponentScriptableObject {
public:
    bool enabled = true;
    int level = 1;
    void DeclareFields(Engine::FieldRegistry& fields) override {
        // Keeps the base class's fields in the registry beside the two added here.
        TNMetaComponentScriptableObject::DeclareFields(fields);
        fields.Field("enabled", enabled).Field("level", level);
    }
};
class OtherConfig : public TessorinSDK::TNMetaComponentScriptableObject {};

class TestHandler : public TessorinSDK::TNMetaComponentT<TestConfig> {
public:
    // Cleared by a test that wants the handler to stay pending until it calls Report.
    bool reportAtOnce = true;
    int initializeCalls = 0;
    void Initialize() override {
        ++initializeCalls;
        if (reportAtOnce) OnInitializationSuccess();
    }
    using TNMetaComponentT::_config;
    using TNMetaComponentT::_default_config;
    void Report() { OnInitializationSuccess(); }
};

// The name under which SdkTest registers the handler template and by which Component refers to it;
// both must use the same one.
inline constexpr const char* kHandlerTemplate = "TestHandlerTemplate";

// SDK log lines without their colour tags, as "log: ...", "warning: ..." or "error: ...".
inline std::vector<std::string> SdkLines(const Engine::LogCapture& log) {
    std::vector<std::string> out;
    const std::pair<const char*, const char*> tags[] = {
        {"<color=cyan>[TessorinSDK]</color>: ", "log: "},
        {"<color=yellow>[TessorinSDK]</color>: ", "warning: "},
        {"<color=red>[TessorinSDK]</color>: ", "error: "},
    };
    // Entries that begin with none of the tags are skipped, so engine messages do not disturb a
    // comparison. The order of logging is kept.
    for (const auto& entry : log.Entries()) {
        for (const auto& [tag, word] : tags) {
            if (entry.message.rfind(tag, 0) == 0)
                out.push_back(word + entry.message.substr(std::strlen(tag)));
        }
    }
    return out;
}

class SdkTest : public ::testing::Test {
protected:
    // Application, template and remote config all exist once this returns, so a derived fixture
    // can call MakeRoot from its own constructor.
    SdkTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        Engine::Templates::Register(kHandlerTemplate,
                                    [](Engine::GameObject* root) { root->AddComponent<TestHandler>(); });
        remote = Engine::ScriptableObject::CreateInstance<MapRemoteConfig>();
    }
    ~SdkTest() override {
        // The Application goes while stderr is still off, which keeps whatever it logs on the way
        // out quiet.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    std::shared_ptr<ScriptedService> Service(const std::string& name, ScriptedService::Outcome outcome) {
        auto service = Engine::ScriptableObject::CreateInstance<ScriptedService>();
        service->serviceName = name;
        service->outcome = outcome;
        return service;
    }
    // With withTemplate false the config has no handler prefab, for tests of a component that
    // brings no handler.
    std::shared_ptr<TestConfig> Component(const std::string& name, std::vector<std::string> required = {},
                                          bool withTemplate = true) {
        auto config = Engine::ScriptableObject::CreateInstance<TestConfig>();
        config->componentName = name;
        config->_requiredServices = std::move(required);
        if (withTemplate)
            config->handlerPrefab = Engine::TemplateRef<TessorinSDK::TNMetaComponent>(kHandlerTemplate);
        return config;
    }

    // A root with the test's assets, woken now; Start (and so Init) runs on the first frame.
    TessorinSDK::TessorinMeta*
    MakeRoot(std::vector<std::shared_ptr<TessorinSDK::TNService>> services,
             std::vector<std::shared_ptr<TessorinSDK::TNMetaComponentScriptableObject>> components,
             bool autoInit = true) {
        auto* object = Engine::GameObject::Create("TessorinSDK");
        // Kept inactive while the fields are filled, so the root wakes at SetActive(true) with all
        // its assets in place.
        object->SetActive(false);
        auto* root = object->AddComponent<TessorinSDK::TessorinMeta>();
        root->_tessorinMetaSetting =
            Engine::ScriptableObject::CreateInstance<TessorinSDK::TessorinMetaSetting>();
        root->_coreService = Engine::ScriptableObject::CreateInstance<ReadyCoreService>();
        // The fixture's own object, not a copy, so a test can still set values or hold after the
        // root is made.
        root->_remoteConfigService = remote;
        root->_analytics = Engine::ScriptableObject::CreateInstance<TessorinSDK::Analytics>();
        root->_services = std::move(services);
        root->_metaComponents = std::move(components);
        root->shouldAutoInit = autoInit;
        object->SetActive(true);
        return root;
    }

    // Advances n frames of 0.02 s unless told otherwise: Frames(50) is one second.
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            app->Step(dt);
    }
    // Frames until the condition holds; the number of frames it took, or -1.
    int FramesUntil(const std::function<bool()>& done, int max = 5000, float dt = kFrame) {
        for (int i = 0; i < max; ++i) {
            // Asked before each step, so a condition that already holds returns 0 and costs no
            // frame.
            if (done()) return i;
            app->Step(dt);
        }
        // Asked once more after the last step: success exactly there returns max, not -1. The
        // defaults allow 5000 frames of 0.02 s, or 100 s.
        return done() ? max : -1;
    }

    static constexpr float kFrame = 0.02f;
    std::unique_ptr<Engine::Application> app;
    std::shared_ptr<MapRemoteConfig> remote;
};

} // namespace SdkTesting
