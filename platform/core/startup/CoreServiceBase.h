#pragma once

#include <functional>
#include <string>

#include "Engine/Routine.h"
#include "Engine/ScriptableObject.h"

namespace TessorinSDK {

// The core start-up checks the SDK root waits for before anything else starts.
// The base does nothing: its routines end at once without calling back.
class CoreServiceBase : public Engine::ScriptableObject {
public:
    static std::string GetCoreKey() { return "core"; }

    bool IsInitialized() const { return _isInitialized; }

    virtual void Initialize() {}
    // The remote "core" settings; empty when remote configuration has none.
    virtual void UpdateFromRemoteConfig(const std::string& jsonData) {}
    virtual std::string GetDefaultConfigJson() { return ""; }
    // The start-up jobs (VPN and user check); onComplete runs only when they pass.
    virtual Engine::Routine InitJobsRoutine(std::function<void()> onComplete);
    virtual Engine::Routine StartupJobsRoutine(std::function<void()> onComplete);
    virtual void CheckInternetConnection() {}

protected:
    bool _isInitialized = false;
};

} // namespace TessorinSDK
