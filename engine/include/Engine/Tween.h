#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Engine/Easing.h"
#include "Engine/Math.h"

namespace Engine {

class Object;
class Transform;

// Anything whose colour a tween can change (images, sprites, texts).
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

enum class LoopMode {
    FromStart,    // every loop starts over from the start values
    BackAndForth, // every other loop plays backwards
};

enum class Axis { X, Y, Z };

namespace detail {
class TweenCore;
}

// A handle to a tween or a sequence. Copies share the tween; a handle outlives it
// and then reports not live, and every call on an ended or empty handle does nothing.
//
// A tween starts on the first tween update after it was made (the frame's
// AfterLateUpdate point), or after its delay: only then are its start values
// read. It ends by completing (end values, then its completion callback), by a
// Stop, or silently, without callbacks, when its target object is destroyed.
// Game time (scaled, stops at time scale 0) unless RealTime is set.
class Tween {
public:
    Tween() = default;

    // --- configuration (chainable)
    Tween& Curve(Easing easing);
    // Seconds before the tween starts and reads its start values.
    Tween& StartAfter(float seconds);
    // count loops in all; -1 loops forever.
    Tween& Repeat(int count, LoopMode mode = LoopMode::FromStart);
    // The one completion callback; setting it again replaces it.
    Tween& WhenDone(std::function<void()> callback);
    // Runs after every update that moved the tween.
    Tween& EachStep(std::function<void()> callback);
    // Unscaled time: keeps running while the time scale is 0.
    Tween& RealTime(bool unscaled = true);
    // The duration given at creation is a speed (units per second, degrees per
    // second for rotations); the duration is distance / speed, taken at the start.
    Tween& AtSpeed(bool speedBased = true);
    // Ties the tween to an object's life; it is also what StopAllOf finds.
    Tween& BindTo(const Object* object);
    Tween& WithId(std::string id);

    // --- sequences (only before the sequence starts; a step belongs to one sequence)
    // Appends at the current end.
    Tween& Then(Tween step);
    // Runs together with the step added last.
    Tween& With(Tween step);
    // Places a step at a time from the sequence's start; the end moves if needed.
    Tween& At(float seconds, Tween step);
    // Appends a pause.
    Tween& Wait(float seconds);
    // Appends a call.
    Tween& ThenCall(std::function<void()> callback);

    // --- control
    // Ends the tween; with complete, first jumps to its end values (the end of the
    // current loop when it loops forever) and runs its completion callback.
    void Stop(bool complete = false);
    void Pause();
    void Resume();
    // Back to the start values and plays again, with or without the start delay.
    void Replay(bool withDelay = true);

    // --- state
    // Not ended and its target (if any) still exists.
    bool IsLive() const;
    // Live and not paused (also while waiting for its delay).
    bool IsRunning() const;
    // Seconds played since the start, all loops together, delay excluded.
    float ElapsedSeconds() const;
    // One loop's length; a speed-based tween's is known once it started.
    float LoopLength() const;
    bool IsEmpty() const { return !_core; }

private:
    friend class Tweens;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}
    Tween& AddStep(Tween& step, int placement, float seconds);
    std::shared_ptr<detail::TweenCore> _core;
};

// Makes tweens; each one belongs to the current Application's tween manager.
class Tweens {
public:
    static Tween Move(Transform* transform, Vector3 to, float duration);
    static Tween MoveLocal(Transform* transform, Vector3 to, float duration);
    // One coordinate of the local position; the others stay free for other tweens.
    static Tween MoveLocalAxis(Transform* transform, Axis axis, float to, float duration);
    // Local rotation along the shortest path.
    static Tween RotateLocal(Transform* transform, Quaternion to, float duration);
    static Tween Scale(Transform* transform, Vector3 to, float duration);
    // One coordinate of the local scale.
    static Tween ScaleAxis(Transform* transform, Axis axis, float to, float duration);
    // The whole colour, or only its alpha.
    static Tween Tint(IColorTarget* target, Color to, float duration);
    static Tween Fade(IColorTarget* target, float alpha, float duration);
    // Any value through a getter and a setter; target, when given, ties the tween
    // to that object's life and lets StopAllOf find it.
    static Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                       const Object* target = nullptr);
    // Rounded to the nearest integer at every step.
    static Tween Int(std::function<int()> get, std::function<void(int)> set, int to, float duration,
                     const Object* target = nullptr);
    // An empty sequence; fill it with Then, With, At, Wait, ThenCall.
    static Tween NewSequence();

    // Stops every live tween whose target is this object, or a component of this
    // object when it is a GameObject (steps inside sequences are not looked at).
    // Returns how many were stopped.
    static int StopAllOf(const Object* target, bool complete = false);
    static int StopAllWithId(const std::string& id, bool complete = false);
    // Live tweens and sequences (steps of a sequence not counted).
    static int LiveCount();
};

} // namespace Engine
