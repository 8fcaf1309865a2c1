/*
 * Marks the component's scene object on Awake to survive scene loads.
 */
#include "kit/core/KitSingletons.h"

namespace FelsorSDK::Utils {

void DontDestroyOnLoad::Awake() {
    Engine::Object::DontDestroyOnLoad(GetGameObject());
}

} // namespace FelsorSDK::Utils
