#pragma once

// An SDK root without services or meta components that reports itself initialized within a few
// frames: what the boot scene's start-up waits for, where a test has no SDK of its own.

#include <map>
#include <string>

#include "Engine/Engine.h"
#include "core/analytics/Analytics.h"
#include "core/remoteconfig/RemoteConfigBase.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/CoreServiceBase.h"

namespace BareSdk {

class ReadyCore : public TessorinSDK::CoreServiceBase {
public:
    void Initialize() override { _isInitialized = true; }
};

class ReadyRemoteValues : public TessorinSDK::RemoteConfigBase {
public:
    void Initialize() override { _state->isInitialized = true; }
};

// Analytics that is ready at once and writes nothing: hosted analytics would write its file into
// the test's data folder from a thread of its own while the test removes that folder.
class QuietAnalytics : public TessorinSDK::Analytics {
public:
    using TessorinSDK::Analytics::LogEvent;
    using TessorinSDK::Analytics::SetUserProperty;
    void Initialize(Engine::Behaviour*) override { _isInitialized = true; }
    void LogEvent(const std::string&, const TessorinSDK::HostedEventData&, bool) override {}
    void LogEvent(const std::string&, const TessorinSDK::PlatformEventData&, bool) override {}
    void SetUserId(const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetTestGroupVariant(const std::string&, const std::string&) override {}
    void SetTestGroupVariants(const std::map<std::string, std::string>&) override {}
};

// Nothing when a root exists already (looked up without making one).
inline void MakeIfMissing() {
    if (Engine::GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>(true)) return;
    auto* object = Engine::GameObject::Create("TessorinSDK");
    object->SetActive(false);
    auto* root = object->AddComponent<TessorinSDK::TessorinMeta>();
    root->_tessorinMetaSetting = Engine::ScriptableObject::CreateInstance<TessorinSDK::TessorinMetaSetting>();
    root->_coreService = Engine::ScriptableObject::CreateInstance<ReadyCore>();
    root->_remoteConfigService = Engine::ScriptableObject::CreateInstance<ReadyRemoteValues>();
    root->_analytics = Engine::ScriptableObject::CreateInstance<QuietAnalytics>();
    Engine::Object::DontDestroyOnLoad(object);
    object->SetActive(true);
}

} // namespace BareSdk
