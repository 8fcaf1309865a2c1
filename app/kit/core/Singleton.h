#pragma once

#include "Engine/Application.h"
#include "Engine/Behaviour.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"

namespace Utils {

// A per-scene singleton: remembers the instance that woke first, finds one on
// demand, never creates one and does not keep it across scene loads.
template <class T> class Singleton : public Engine::Behaviour {
public:
    // The registered instance, else the first active T in the loaded scenes (or none).
    static T* Instance() {
        TrackStatics();
        if (_instance == nullptr) _instance = Engine::GameObject::FindObjectOfType<T>();
        return _instance.Get();
    }
    static bool IsInitialized() {
        TrackStatics();
        return _instance != nullptr;
    }

protected:
    void Awake() override {
        TrackStatics();
        if (_instance != nullptr && _instance.Get() != this) {
            Engine::Debug::LogWarning(
                "[Singleton] Trying to instantiate a second instance of a singleton class.");
            Engine::Object::Destroy(this);
            return;
        }
        _instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (Instance() == this) _instance = nullptr;
    }

private:
    static void TrackStatics() {
        static const bool registered = (Engine::RegisterStaticReset([] { _instance = nullptr; }), true);
        (void)registered;
    }

    static inline Engine::Ref<T> _instance;
};

} // namespace Utils
