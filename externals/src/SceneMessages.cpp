/*
 * Delivers a named message to the receivers on one scene object, warning when the object is
 * missing or nobody takes it.
 */
#include "Externals/SceneMessages.h"

#include "Engine/Debug.h"
#include "Engine/GameObject.h"

namespace Externals {

bool SendMessage(const std::string& objectName, const std::string& method, const std::string& argument) {
    Engine::GameObject* target = Engine::GameObject::Find(objectName);
    if (!target) {
        Engine::Debug::LogWarning("SendMessage " + method + ": no object named " + objectName);
        return false;
    }
    bool taken = false;
    // The call stands left of the || so that every receiver gets the message, even after an
    // earlier one took it.
    for (auto* receiver : target->GetComponents<MessageReceiver>())
        taken = receiver->ReceiveMessage(method, argument) || taken;
    if (!taken) Engine::Debug::LogWarning("SendMessage " + method + " has no receiver on " + objectName);
    return taken;
}

} // namespace Externals
