#pragma once

#include <functional>
#include <string>

#include "Engine/Routine.h"
#include "Engine/ScriptableObject.h"

namespace TessorinSDK {

// The core start-up checks the SDK root waits for before anything else starts.
class CoreServiceBase : public Engine::ScriptableObject {
public:
    static std::string GetCoreKey() { return "core"; }

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // The remote "core" settings; empty when remote configuration has none.
    virtual void UpdateFromRemoteConfig(const std::string& json) {}
};

// The core service: internet and hosted-service checks at start, then the VPN and
// user checks once the API service has reported. Until those checks land it
// reports ready at once and its jobs pass.
class CoreService : public CoreServiceBase {
public:
    void Initialize() override { _isInitialized = true; }
    bool IsInitialized() const override { return _isInitialized; }
    void UpdateFromRemoteConfig(const std::string& json) override { _coreJson = json; }
    const std::string& CoreJson() const { return _coreJson; }

    // The start-up jobs started when the API service reports; onComplete runs when they pass.
    virtual Engine::Routine StartupJobs(std::function<void()> onComplete);
    // The VPN re-check when the application resumes.
    virtual Engine::Routine RunVpnCheckOnResume(std::function<void()> onComplete);

private:
    bool _isInitialized = false;
    std::string _coreJson;
};

} // namespace TessorinSDK
