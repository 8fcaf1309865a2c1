#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Behaviour.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "kit/core/FullTypeName.h"
#include "kit/core/SingletonUpdateRunner.h"

namespace FelsorSDK::Utils {

// A scene-component singleton: found in the loaded scenes or made on first read, and refused for
// good once the registered one is destroyed. Each T has its own state; the first read belongs on
// the main thread, since it may make a scene object.
template <class T> class SingletonMono : public Engine::Behaviour {
public:
    static T* Instance() {
        TrackStatics();
        if (_applicationIsQuitting.load()) {
            Engine::Debug::LogWarning("[MonoSingleton] Instance '" + FelsorSDK::FullTypeName(typeid(T)) +
                                      "' already destroyed on application quit. Won't create again.");
            return nullptr;
        }
        // One lock for the check and the creation: the handle is not safe to read while another
        // thread writes it.
        std::lock_guard lock(_lock);
        if (_instance == nullptr) {
            _instance = Engine::GameObject::FindObjectOfType<T>();
            if (_instance == nullptr) {
                Engine::GameObject* object = Engine::GameObject::Create();
                _instance = object->AddComponent<T>();
                object->SetName("[Singleton] " + FelsorSDK::FullTypeName(typeid(T)));
                Engine::Object::DontDestroyOnLoad(object);
            }
            static_cast<SingletonMono&>(*_instance).OnInitialize();
        }
        return _instance.Get();
    }

protected:
    virtual void OnInitialize() {}
    // Overrides call this first.
    void OnDestroy() override {
        std::lock_guard lock(_lock);
        if (_instance.CellPtr() == Cell().get()) _applicationIsQuitting = true;
    }

private:
    static void TrackStatics() {
        static const bool registered = (Engine::RegisterStaticReset([] {
                                            std::lock_guard lock(_lock);
                                            _instance = nullptr;
                                            _applicationIsQuitting = false;
                                        }),
                                        true);
        (void)registered;
    }

    static inline Engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline std::atomic<bool> _applicationIsQuitting{false};
};

namespace detail {
// The storage of a plain singleton: the instance, its lock, and the instances forgotten by a
// reset, kept alive so that a pointer read before the reset never dangles.
template <class T> struct PlainSingletonState {
    static inline std::atomic<T*> instance{nullptr};
    static inline std::recursive_mutex lock;
    static inline std::vector<std::unique_ptr<T>> owned;

    static void Track() {
        static const bool registered = (Engine::RegisterStaticReset([] {
                                            std::lock_guard guard(lock);
                                            instance = nullptr;
                                            owned.clear();
                                        }),
                                        true);
        (void)registered;
    }
    // Makes and stores a T under the lock; `setUp` runs once on the new one, after it is stored.
    template <class F> static T* Create(F&& setUp) {
        Track();
        std::lock_guard guard(lock);
        if (T* existing = instance.load()) return existing;
        owned.push_back(std::make_unique<T>());
        T* created = owned.back().get();
        instance.store(created);
        setUp(*created);
        return created;
    }
};
} // namespace detail

// A plain-object singleton made on first read, once even when two threads read together.
template <class T> class Singleton {
public:
    virtual ~Singleton() = default;

    static T* Instance() {
        if (T* existing = State::instance.load()) return existing;
        return State::Create([](T& created) {
            if constexpr (std::is_base_of_v<Singleton, T>) static_cast<Singleton&>(created).OnInitialize();
        });
    }
    // Forgets the instance: nothing is told, and the next read makes a new one.
    static void ResetInstance() {
        State::Track();
        std::lock_guard guard(State::lock);
        State::instance = nullptr;
    }

protected:
    virtual void OnInitialize() {}

private:
    using State = detail::PlainSingletonState<T>;
};

// A plain-object singleton that also hears the frame, late-frame and physics-step callbacks
// through the update runner, from its first read until ResetInstance.
template <class T> class SingletonWithUpdate {
public:
    virtual ~SingletonWithUpdate() = default;

    static T* Instance() {
        if (T* existing = State::instance.load()) return existing;
        return State::Create([](T& created) {
            if constexpr (std::is_base_of_v<SingletonWithUpdate, T>)
                static_cast<SingletonWithUpdate&>(created).Initialize();
        });
    }
    static void ResetInstance() {
        State::Track();
        std::lock_guard guard(State::lock);
        T* existing = State::instance.load();
        if constexpr (std::is_base_of_v<SingletonWithUpdate, T>) {
            if (existing) {
                if (SingletonUpdateRunner* runner = SingletonUpdateRunner::Instance()) {
                    auto& self = static_cast<SingletonWithUpdate&>(*existing);
                    runner->OnUpdate -= Engine::Action(&self, &SingletonWithUpdate::CallUpdate);
                    runner->OnLateUpdate -= Engine::Action(&self, &SingletonWithUpdate::CallLateUpdate);
                    runner->OnFixedUpdate -= Engine::Action(&self, &SingletonWithUpdate::CallFixedUpdate);
                }
            }
        }
        State::instance = nullptr;
    }

protected:
    virtual void OnInitialize() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnLateUpdate() {}

private:
    using State = detail::PlainSingletonState<T>;

    void Initialize() {
        EnsureRunnerExists();
        if (SingletonUpdateRunner* runner = SingletonUpdateRunner::Instance()) {
            runner->OnUpdate += Engine::Action(this, &SingletonWithUpdate::CallUpdate);
            runner->OnLateUpdate += Engine::Action(this, &SingletonWithUpdate::CallLateUpdate);
            runner->OnFixedUpdate += Engine::Action(this, &SingletonWithUpdate::CallFixedUpdate);
        }
        OnInitialize();
    }
    static void EnsureRunnerExists() {
        if (SingletonUpdateRunner::Instance()) return;
        Engine::GameObject* object = Engine::GameObject::Create("[SingletonUpdateRunner]");
        object->SetHideFlags(Engine::HideFlags::HideAndDontSave);
        object->AddComponent<SingletonUpdateRunner>();
    }
    // Non-virtual handles, so the handlers compare equal when they are removed.
    void CallUpdate() { OnUpdate(); }
    void CallLateUpdate() { OnLateUpdate(); }
    void CallFixedUpdate() { OnFixedUpdate(); }
};

// Keeps its scene object across scene loads.
class DontDestroyOnLoad : public Engine::Behaviour {
protected:
    void Awake() override;
};

} // namespace FelsorSDK::Utils
