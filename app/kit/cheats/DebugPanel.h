#pragma once

#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Routine.h"
#include "Engine/UI/UIBehaviour.h"
#include "kit/cheats/BuildInfo.h"

namespace TessorinSDK {
class RemoteConfigBase;
}

namespace FelsorSDK::Cheats {

// The build and device facts and the player's consent state, as one text to show and copy.
class DebugPanel : public Engine::Behaviour {
public:
    std::shared_ptr<BuildInfo> buildInfo;
    Engine::UI::ListenerEvent<std::string> onDebugInfoContentChanged;

    void ValidateDebugInfo();
    void CopyDebugInfoToClipboard();
    const std::string& DebugInfo() const { return _debugInfo; }

    // The version code of the app's package through the Android runtime, "Unknown" (warned)
    // when the runtime cannot tell.
    static std::string AndroidVersionCode();

protected:
    void OnEnable() override { ValidateDebugInfo(); }

private:
    std::string _debugInfo;
};

// The install's three identifiers, each to its own label and copy button.
class DebugUserIds : public Engine::Behaviour {
public:
    Engine::UI::ListenerEvent<std::string> onIdfvUpdated;
    Engine::UI::ListenerEvent<std::string> onIdfaUpdated;
    Engine::UI::ListenerEvent<std::string> onUserIdUpdated;

    void ValidateDebugInfo();
    void CopyUserId();
    void CopyIdfv();
    void CopyIdfa();

protected:
    void OnEnable() override { ValidateDebugInfo(); }
};

// Frame rate and heap size, reported once per interval while enabled.
class PerformanceMonitor : public Engine::Behaviour {
public:
    float updateInterval = 1.0f;
    Engine::UI::ListenerEvent<std::string> onPerformanceUpdated;

    // The report's text for a frame rate and a heap size in bytes.
    static std::string Format(float framesPerSecond, double heapBytes);
    // Bytes the process's heap holds in use now.
    static double HeapSize();

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Report();
    int frames = 0;
    float timeElapsed = 0;
};

// The platform's game variables and the hosted service's values, as one text.
class RemoteConfigReportProvider : public Engine::Behaviour {
public:
    Engine::UI::ListenerEvent<std::string> onPrint;
    std::shared_ptr<TessorinSDK::RemoteConfigBase> tnRemoteConfig;

    static constexpr const char* kHostedServiceName = "Hosted";

    void ValidateView();
    void CopyToClipboard();
    std::string BuildMessage() const;

protected:
    void OnEnable() override { ValidateView(); }
};

} // namespace FelsorSDK::Cheats
