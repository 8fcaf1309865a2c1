#pragma once

#include <vector>

#include "Engine/GameObject.h"
#include "Engine/Object.h"

namespace FelsorSDK::Utils {

struct SceneObjectUtils {
    // Destroys the object of every live entry, skips dead or missing ones, and empties the list.
    template <class T> static void DestroySceneObjectsInListAndClear(std::vector<Engine::Ref<T>>& list) {
        for (const Engine::Ref<T>& entry : list) {
            T* component = entry.Get();
            if (!component) continue;
            Engine::GameObject* object = component->GetGameObject();
            if (object && object->IsAlive()) Engine::Object::Destroy(object);
        }
        list.clear();
    }
};

} // namespace FelsorSDK::Utils
