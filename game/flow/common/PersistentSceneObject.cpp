/*
 * Hands its game object to DontDestroyOnLoad when the component wakes.
 */
#include "flow/common/PersistentSceneObject.h"

#include "Engine/GameObject.h"

namespace Infrastructure {

void PersistentSceneObject::Awake() {
    Engine::Object::DontDestroyOnLoad(GetGameObject());
}

} // namespace Infrastructure
