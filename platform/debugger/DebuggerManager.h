#pragma once

#include <memory>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Event.h"

namespace TessorinSDK {
class UIGameEvent;
}

namespace TessorinSDK::Debugger {

// One platform log line.
struct TNLogMessage {
    std::string timeStamp;
    std::string logString;
    std::string stackTrace;
    // error, assert, warning, log or exception.
    std::string type;
};

// The debugger's persistent object: the panel command channel for the tester screens and an
// idle relay of log lines (nothing connects it to the log stream).
class DebuggerManager : public Engine::Behaviour {
public:
    std::shared_ptr<UIGameEvent> _uiGameEvent;

    // The recorded instance; else the first one among the scene objects; else a new persistent one.
    static DebuggerManager* Instance();
    static Engine::Event<const TNLogMessage&>& OnLogMessageReceived();
    // Forgets the recorded instance; run with the engine's static resets.
    static void ResetInstance() { _instance = nullptr; }

    // The panel command channel (the meta-message tester opens the cash-out sheet with it).
    const std::shared_ptr<TessorinSDK::UIGameEvent>& GetUIGameEvent() const { return _uiGameEvent; }
    // Builds and raises a record only while someone listens.
    void SubscribeToLogMessage(const std::string& logString, const std::string& stackTrace,
                               const std::string& type);

protected:
    void Awake() override;

private:
    // The recorded instance; each new application starts without one.
    static Engine::Ref<DebuggerManager> _instance;
};

} // namespace TessorinSDK::Debugger
