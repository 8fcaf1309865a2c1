/*
 * Keeps one component of type T in static state that two paths fill: the component's own Awake,
 * which registers it, and the first Instance call, which searches for one and otherwise makes one.
 * The search goes from an object in the scene to a template named after T, then to whatever
 * FindObjectsOfTypeAll returns, and last to a new object. A subclass that overrides Awake or
 * OnDestroy must call the base version, or registration and clean-up are lost.
 */
#pragma once

#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Behaviour.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "Engine/Time.h"
#include "Engine/TypeName.h"

// A persistent scene singleton: the first instance survives scene loads, later
// copies destroy themselves, and the first access finds, copies or creates one.
template <class T> class SingletonMono : public Engine::Behaviour {
public:
    bool IsQuitting = false;

    // None during the frame in which the instance was destroyed (at game time > 0).
    static T* Instance() {
        TrackStatics();
        // Once the flag is set, access is a plain handle read; the search runs again only after
        // the flag is cleared by OnDestroy or a static reset.
        if (!_isInited) InitInstance();
        return _instance.Get();
    }
    static T* instance() { return Instance(); }

protected:
    void Awake() override { Init(); }
    // Called by Init once the instance is registered, so an override may use Instance. A duplicate
    // returns before this point and never gets the call.
    virtual void AwakeSingleton() {}
    void OnApplicationQuit() override { IsQuitting = true; }
    void OnDestroy() override {
        TrackStatics();
        // A duplicate that destroys itself must not clear the state of the instance that stays.
        if (_instance.Get() == this) {
            _instance = nullptr;
            _isInited = false;
        }
        _destroyedTime = Engine::Time::GameTime();
    }

    void Init() {
        TrackStatics();
        if (_instance == nullptr) {
            _instance = GetComponent<T>();
            _destroyedTime = -1;
            _isInited = true;
            Engine::Object::DontDestroyOnLoad(GetGameObject());
        } else if (_instance.Get() != this) {
            // Switched off first, so the duplicate is inactive however long the destruction takes.
            // The whole object goes, including its other components.
            GetGameObject()->SetActive(false);
            Engine::Object::Destroy(GetGameObject());
            return;
        }
        AwakeSingleton();
    }

private:
    // After a destruction at game time 12.5, a call at 12.5 leaves the instance empty, while one
    // at 12.52 searches again. The initial -1 and a time of 0 both fail the second test, so
    // neither blocks the search.
    static void InitInstance() {
        // Nothing is brought back in the frame that destroyed it (typically while quitting).
        if (_destroyedTime == Engine::Time::GameTime() && _destroyedTime > 0) return;
        if (_instance != nullptr) {
            Engine::Object::DontDestroyOnLoad(_instance->GetGameObject());
            return;
        }
        _instance = Engine::GameObject::FindObjectOfType<T>();
        if (_instance != nullptr) {
            _isInited = true;
            return;
        }

        const std::string& name = Engine::SimpleTypeNameOf<T>();
        // The type name serves as both folder and item: a type called Foo is loaded from
        // "Foo/Foo".
        T* source = Engine::Templates::Load<T>(name + "/" + name);
        if (!source) {
            std::vector<T*> all = Engine::GameObject::FindObjectsOfTypeAll<T>();
            if (!all.empty()) source = all.front();
        }
        if (source) {
            // The copy's own wake registers it first; this is the same object.
            _instance = Engine::Instantiate(source);
            if (_instance != nullptr) Engine::Object::DontDestroyOnLoad(_instance->GetGameObject());
        }
        if (_instance != nullptr) {
            _isInited = true;
            return;
        }

        Engine::GameObject* object = Engine::GameObject::Create(name);
        _instance = object->AddComponent<T>();
        _isInited = true;
        Engine::Object::DontDestroyOnLoad(object);
        object->GetTransform()->SetPosition(Engine::Vector3(0, 0, 0));
        object->GetTransform()->SetLocalScale(Engine::Vector3(1, 1, 1));
    }

    static void TrackStatics() {
        // Each T has its own copy of these statics, so each registers its own reset, once.
        static const bool registered = (Engine::RegisterStaticReset([] {
                                            _instance = nullptr;
                                            _destroyedTime = -1;
                                            _isInited = false;
                                        }),
                                        true);
        (void)registered;
    }

    static inline Engine::Ref<T> _instance;
    // Negative means that no destruction has been recorded since the last registration or reset.
    static inline float _destroyedTime = -1;
    static inline bool _isInited = false;
};
