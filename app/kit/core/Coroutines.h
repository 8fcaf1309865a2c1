#pragma once

#include <functional>
#include <memory>

#include "Engine/GameObject.h"
#include "Engine/Routine.h"

// Runs routines and delayed actions on the persistent lifecycle relay, so they
// outlive the scene that started them. Any use brings the relay into being.
class Coroutines {
public:
    Coroutines() = delete;

    // A restartable handle around one routine object: a later Start continues
    // that same object from where it stopped.
    class CoroutineExtended {
    public:
        CoroutineExtended(Engine::Routine enumerator, bool isRun);

        void Start();
        void Stop();
        bool isRunning() const { return _state->_isRunning; }

    private:
        // Shared with the running wrapper routine, which may outlive the handle.
        struct State {
            bool _isRunning = false;
            Engine::Routine _enumerator;
        };
        static Engine::Routine Running(std::shared_ptr<State> state);

        std::shared_ptr<State> _state;
    };

    static Engine::Coroutine StartCoroutine(Engine::Routine routine);
    // Stops what was started on the relay with this routine object.
    static void StopCoroutine(const Engine::Routine& routine);
    // Runs the action after `delay` seconds of game time; a delay of 0 means the next frame.
    static void ActionDelayed(std::function<void()> action, float delay = 0.0f);
    // The relay's scene object.
    static Engine::GameObject* Helper();

private:
    static Engine::Routine Waiting(std::function<void()> action, float delay);
};
