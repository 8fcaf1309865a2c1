#pragma once

#include <memory>

#include "Engine/Application.h"

namespace QDKit {

// A bare singleton created on first read. Not safe against two threads creating two.
template <class T> class SingletonSimple {
public:
    virtual ~SingletonSimple() = default;
    SingletonSimple(const SingletonSimple&) = delete;
    SingletonSimple& operator=(const SingletonSimple&) = delete;

    static T* Instance() {
        TrackStatics();
        if (!_instance) {
            _instance = std::make_unique<T>();
            // Run here rather than in the base constructor, where T's override is not yet reachable.
            static_cast<SingletonSimple&>(*_instance).Awake();
        }
        return _instance.get();
    }

protected:
    SingletonSimple() = default;
    virtual void Awake() {}

private:
    static void TrackStatics() {
        static const bool registered = (Engine::RegisterStaticReset([] { _instance.reset(); }), true);
        (void)registered;
    }

    static inline std::unique_ptr<T> _instance;
};

} // namespace QDKit
