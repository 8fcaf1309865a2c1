#pragma once

// An SDK root without services or meta components that reports itself initialized within a few
// frames: what the boot scene's start-up waits for, where a test has no SDK of its own.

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

// Nothing when a root exists already (looked up without making one).
inline void MakeIfMissing() {
    if (Engine::GameObject::FindObjectOfType<TessorinSDK::TessorinMeta>(true)) return;
    auto* object = Engine::GameObject::Create("TessorinSDK");
    object->SetActive(false);
    auto* root = object->AddComponent<TessorinSDK::TessorinMeta>();
    root->_tessorinMetaSetting = Engine::ScriptableObject::CreateInstance<TessorinSDK::TessorinMetaSetting>();
    root->_coreService = Engine::ScriptableObject::CreateInstance<ReadyCore>();
    root->_remoteConfigService = Engine::ScriptableObject::CreateInstance<ReadyRemoteValues>();
    root->_analytics = Engine::ScriptableObject::CreateInstance<TessorinSDK::Analytics>();
    Engine::Object::DontDestroyOnLoad(object);
    object->SetActive(true);
}

} // namespace BareSdk
