#pragma once

#include <memory>

#include "Engine/Application.h"
#include "Engine/Event.h"
#include "Engine/Routine.h"
#include "kit/core/Coroutines.h"
#include "kit/core/EngineBehaviourEvents.h"

namespace FelsorSDK::detail {

// A process-wide plain-object singleton driven by the lifecycle relay's events.
// `Family` keeps the static state of each public base apart.
//
// The relay's events own their subscribers (as a collected runtime would keep
// them alive), so a replaced instance keeps its calls until it is disposed.
// Handlers are virtual, so the setup that calls them runs once the object is
// fully built, inside InitializeService.
template <class T, class Family>
class SingletonMonolessCore : public std::enable_shared_from_this<SingletonMonolessCore<T, Family>> {
public:
    virtual ~SingletonMonolessCore() = default;
    SingletonMonolessCore(const SingletonMonolessCore&) = delete;
    SingletonMonolessCore& operator=(const SingletonMonolessCore&) = delete;

    // Creates the instance and stores it; an earlier one is replaced, not disposed.
    static void InitializeService() {
        TrackStatics();
        std::shared_ptr<T> created = std::make_shared<T>();
        static_cast<SingletonMonolessCore&>(*created).Init();
        _instance = std::move(created);
    }
    static T* instance() {
        TrackStatics();
        return _instance.get();
    }

    void Dispose() {
        auto self = this->shared_from_this(); // the events may hold the last owners
        OnDestroy();
        using FelsorSDK::TessoMeta::EngineBehaviourEvents;
        const void* key = this;
        EngineBehaviourEvents::OnUpdateEvent.Remove(Engine::Event<>::Handler(key, [] {}));
        EngineBehaviourEvents::OnFixedUpdateEvent.Remove(Engine::Event<>::Handler(key, [] {}));
        EngineBehaviourEvents::OnApplicationPauseEvent.Remove(Engine::Event<bool>::Handler(key, [](bool) {}));
        EngineBehaviourEvents::OnApplicationFocusEvent.Remove(Engine::Event<bool>::Handler(key, [](bool) {}));
        EngineBehaviourEvents::OnApplicationQuitEvent.Remove(Engine::Event<>::Handler(key, [] {}));
        TrackStatics();
        _instance = nullptr;
    }

    // Runs on the kit's persistent routine runner; its life is not tied to this object.
    Engine::Coroutine StartCoroutine(Engine::Routine routine) {
        return Coroutines::StartCoroutine(std::move(routine));
    }

protected:
    SingletonMonolessCore() = default;

    virtual void Awake() {}
    virtual void AwakeSingleton() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

private:
    void Init() {
        using FelsorSDK::TessoMeta::EngineBehaviourEvents;
        Awake();
        auto self = this->shared_from_this();
        const void* key = this;
        EngineBehaviourEvents::OnUpdateEvent.Add(Engine::Event<>::Handler(key, [self] { self->Update(); }));
        EngineBehaviourEvents::OnFixedUpdateEvent.Add(
            Engine::Event<>::Handler(key, [self] { self->FixedUpdate(); }));
        EngineBehaviourEvents::OnApplicationPauseEvent.Add(
            Engine::Event<bool>::Handler(key, [self](bool paused) { self->OnApplicationPause(paused); }));
        EngineBehaviourEvents::OnApplicationFocusEvent.Add(
            Engine::Event<bool>::Handler(key, [self](bool hasFocus) { self->OnApplicationFocus(hasFocus); }));
        EngineBehaviourEvents::OnApplicationQuitEvent.Add(
            Engine::Event<>::Handler(key, [self] { self->OnApplicationQuit(); }));
        AwakeSingleton();
        Coroutines::ActionDelayed([self] { self->Start(); });
    }

    static void TrackStatics() {
        static const bool registered = (Engine::RegisterStaticReset([] { _instance = nullptr; }), true);
        (void)registered;
    }

    static inline std::shared_ptr<T> _instance;
};

} // namespace FelsorSDK::detail
