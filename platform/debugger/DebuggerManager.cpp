#include "debugger/DebuggerManager.h"

#include <ctime>

#include "Engine/Application.h"
#include "Engine/GameObject.h"
#include "core/ui/UIGameEvent.h"

namespace TessorinSDK::Debugger {

Engine::Ref<DebuggerManager> DebuggerManager::_instance;

namespace {

[[maybe_unused]] const bool instanceResetRegistered =
    (Engine::RegisterStaticReset([] { DebuggerManager::ResetInstance(); }), true);

std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

Engine::Event<const TNLogMessage&>& DebuggerManager::OnLogMessageReceived() {
    static Engine::Event<const TNLogMessage&> event;
    static const bool registered = (Engine::RegisterStaticReset([] { event.Clear(); }), true);
    (void)registered;
    return event;
}

DebuggerManager* DebuggerManager::Instance() {
    auto& recorded = _instance;
    if (auto* live = recorded.Get()) return live;
    DebuggerManager* found = nullptr;
    Engine::GameObject::VisitSceneObjects(true, false, [&](Engine::GameObject& object) {
        found = object.GetComponent<DebuggerManager>();
        return found == nullptr;
    });
    if (found) {
        recorded = found;
        return found;
    }
    auto* object = Engine::GameObject::Create("DebuggerManager");
    // Its wake records it and keeps it across scene loads.
    return object->AddComponent<DebuggerManager>();
}

void DebuggerManager::Awake() {
    auto& recorded = _instance;
    if (DebuggerManager* live = recorded.Get(); live && live != this) {
        Engine::Object::Destroy(GetGameObject());
        return;
    }
    recorded = this;
    Engine::Object::DontDestroyOnLoad(GetGameObject());
}

void DebuggerManager::SubscribeToLogMessage(const std::string& logString, const std::string& stackTrace,
                                            const std::string& type) {
    auto& event = OnLogMessageReceived();
    if (event.Empty()) return;
    event.Invoke(TNLogMessage{LocalTimeStamp(), logString, stackTrace, type});
}

} // namespace TessorinSDK::Debugger
