/*
 * Animates values over time, alone or as steps of a sequence. A Tween is a handle on a shared
 * TweenCore; the Tweens factories create the core and add it to the TweenManager, whose Update
 * ticks the live cores once per frame. Tick uses up the delay, captures the start values on first
 * use, seeks to the new time and finishes at the end. ValueTween turns a time into an eased value
 * for its setter, while SequenceCore seeks its steps itself, so a nested core is dropped from the
 * manager's list. A bound target that is gone ends its tween.
 */
#include "Engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Component.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Object.h"
#include "Engine/Time.h"
#include "Engine/Transform.h"

namespace Engine {

namespace detail {

namespace {

// Frame deltas arrive as floats; sums of them miss exact boundaries by a little.
constexpr double kEps = 1e-6;

// Exceptions from callbacks are logged and swallowed here, so the tween goes on. One thrown by a
// getter or setter instead reaches TweenManager::Update, which ends the tween.
void SafeCall(const std::function<void()>& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

// Callbacks may replace themselves while they run, so a copy is what runs.
void RunCopy(const std::function<void()>& callback) {
    auto copy = callback;
    SafeCall(copy);
}

float Interpolate(float a, float b, float t) {
    return a + (b - a) * t;
}
int Interpolate(int a, int b, float t) {
    // Computed in double so that b - a cannot overflow for ints far apart. Halves round away from
    // zero: 0 to 5 at t 0.5 gives 2.5, which becomes 3.
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
}
Vector3 Interpolate(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
Color Interpolate(Color a, Color b, float t) {
    return {Interpolate(a.r, b.r, t), Interpolate(a.g, b.g, t), Interpolate(a.b, b.b, t),
            Interpolate(a.a, b.a, t)};
}
// Spherical, along the shorter arc; also extrapolates for curves that overshoot.
Quaternion Interpolate(Quaternion a, Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so flipping one side when the dot product is negative picks
    // the shorter way round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1 - t, wb = t;
    // Close to parallel, sin(theta) approaches 0 and the division below would blow up. The linear
    // weights set above are accurate enough there, and the final normalization restores unit
    // length.
    if (dot < 0.9995f) {
        float theta = std::acos(std::min(dot, 1.0f));
        float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

double Distance(float a, float b) {
    return std::fabs(b - a);
}
double Distance(int a, int b) {
    return std::fabs(static_cast<double>(b) - a);
}
double Distance(Vector3 a, Vector3 b) {
    return Vector3::Distance(a, b);
}
double Distance(Color a, Color b) {
    float dr = b.r - a.r, dg = b.g - a.g, db = b.b - a.b, da = b.a - a.a;
    return std::sqrt(dr * dr + dg * dg + db * db + da * da);
}
double Distance(Quaternion a, Quaternion b) {
    return Quaternion::Angle(a, b);
}

} // namespace

// Holds the settings and the playback state shared by single tweens and sequences. Tick and
// Complete drive the timeline, while SeekTo, Capture and Rewind say what a position on it means.
// The ended flag is final: no method here clears it, and Replay refuses an ended tween.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // --- configuration
    double requested = 0; // the duration given, or the speed when speedBased
    double duration = 0;  // one loop
    double delay = 0;
    Easing easing = kDefaultEasing;
    int loops = 1;
    LoopMode loopMode = LoopMode::FromStart;
    bool realTime = false;
    bool speedBased = false;
    std::function<void()> onDone, onStep;
    Ref<Object> target;
    bool hasTarget = false;
    std::string id;

    // --- state
    bool ended = false;
    bool paused = false;
    // Set once the start values have been read. Replay leaves it set, so a replay starts from the
    // first captured values instead of reading them again.
    bool captured = false;
    // Set by AddStep; from then on the sequence seeks this core, and the manager skips and drops
    // it.
    bool nested = false;
    bool busy = false; // inside its own update
    // Set when Complete is called from inside an update; Tick acts on it once the update is over.
    bool completeRequested = false;
    double delayLeft = 0;
    double elapsed = 0;

    virtual bool IsSequence() const { return false; }
    // Only a target that was set and has since gone counts as dead; a tween without one counts as
    // alive.
    virtual bool TargetsAlive() const { return !hasTarget || target; }
    // Ends without running onDone; Finish is what adds the callback.
    virtual void MarkEnded() { ended = true; }
    // Reads the start values.
    virtual void Capture() {}
    // Moves to a time of the whole timeline (all loops), running what it passes.
    virtual void SeekTo(double time) = 0;
    // Puts the start values back.
    virtual void Rewind() = 0;
    virtual double Distance() const { return 0; }

    // A loop of no length is played once.
    double Total() const {
        // Checked before the loop count, so even an endless tween of no length has a total of 0
        // and ends on its first tick.
        if (duration <= kEps) return 0;
        return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
    }
    bool IsLive() const { return !ended && TargetsAlive(); }

    void Begin() {
        captured = true;
        Capture();
        // Has to follow Capture, because the distance runs from the captured start: 10 units at
        // speed 5 give 2 seconds. A speed of 0 gives a duration of 0, so the end value is set at
        // once.
        if (speedBased && !nested) duration = requested > 0 ? Distance() / requested : 0;
    }

    void Tick(double dt) {
        if (ended || paused) return;
        if (delayLeft > kEps) {
            delayLeft -= dt;
            if (delayLeft > kEps) return;
            // Time beyond the delay goes to playing: with 0.1 left and a frame of 0.25, the tween
            // advances by 0.15.
            dt = std::max(0.0, -delayLeft);
            delayLeft = 0;
        }
        {
            // The inner block ends the busy state before the Complete call below, which would
            // otherwise only set the request again.
            BusyScope scope(*this);
            if (!captured) Begin();
            double to = std::min(elapsed + dt, Total());
            SeekTo(to);
            elapsed = to;
            // Seeking may run sequence callbacks that stop this tween, hence the new check of
            // ended before each further callback.
            if (!ended) RunCopy(onStep);
            if (!ended && !completeRequested && elapsed >= Total() - kEps) Finish();
        }
        if (completeRequested && !ended) Complete();
    }

    void Complete() {
        completeRequested = false;
        if (ended) return;
        if (!TargetsAlive()) {
            MarkEnded();
            return;
        }
        if (busy) {
            completeRequested = true;
            return;
        }
        BusyScope scope(*this);
        delayLeft = 0;
        if (!captured) Begin();
        double end = Total();
        // An endless tween completes at the end of its current loop: elapsed 2.5 with a duration
        // of 1 gives 3. The small subtraction keeps an exact 2.0 at 2, and the minimum of 1 covers
        // a tween that has not moved yet.
        if (loops < 0 && duration > kEps)
            end = std::max(1.0, std::ceil(elapsed / duration - 1e-9)) * duration;
        SeekTo(end);
        elapsed = end;
        if (ended) return;
        RunCopy(onStep);
        if (!ended) Finish();
    }

    void Replay(bool withDelay) {
        if (ended) return;
        if (busy) {
            Debug::LogWarning("Tween: a tween cannot replay from inside its own update");
            return;
        }
        // Puts the start values back at once, not on the next tick. A tween that has not started
        // has nothing to undo.
        if (captured && TargetsAlive()) Rewind();
        elapsed = 0;
        delayLeft = withDelay ? delay : 0;
        paused = false;
    }

protected:
    struct BusyScope {
        explicit BusyScope(TweenCore& c) : core(c) { core.busy = true; }
        ~BusyScope() { core.busy = false; }
        TweenCore& core;
    };

    void Finish() {
        // Ended before the callback runs, so onDone sees the tween as no longer live, and a Stop
        // from inside it cannot finish it twice.
        MarkEnded();
        RunCopy(onDone);
    }
};

namespace {

// Moves one value of type T from what the getter returns at the start to a fixed end value. SeekTo
// depends only on the given time, so it can jump forwards or backwards, which sequences need for
// later loops and for playing in reverse.
template <class T> class ValueTween final : public TweenCore {
public:
    std::function<T()> get;
    std::function<void(T)> set;
    T from{}, to{};

    void Capture() override { from = get(); }
    void SeekTo(double time) override {
        // Stored here too because a step of a sequence is moved by SeekTo alone and never passes
        // through Tick.
        elapsed = time;
        set(Interpolate(from, to, Progress(time)));
    }
    void Rewind() override {
        elapsed = 0;
        set(from);
    }
    double Distance() const override { return detail::Distance(from, to); }

private:
    // A loop's end belongs to that loop, so a finished loop shows its end values.
    float Progress(double time) const {
        if (duration <= kEps) return 1;
        // With a duration of 2, time 4 gives ceil(2) - 1 = loop 1 and a fraction of 1, the end of
        // the second loop and not the start of the third. Time 5 gives loop 2 and a fraction of
        // 0.5.
        double loop = std::max(0.0, std::ceil(time / duration - 1e-9) - 1);
        if (loops > 0) loop = std::min(loop, static_cast<double>(loops - 1));
        double fraction = std::clamp((time - loop * duration) / duration, 0.0, 1.0);
        // Odd loops run in reverse. Mirroring before the easing makes the way back retrace the
        // same curve, and two loops end at the start value.
        if (loopMode == LoopMode::BackAndForth && std::fmod(loop, 2.0) == 1.0) fraction = 1 - fraction;
        return Eased(easing, static_cast<float>(fraction));
    }
};

} // namespace

// Plays steps laid out on a shared timeline, each a tween or a plain call. Steps stay sorted by
// start, and a done flag per step keeps finished ones from running again within a loop. Steps are
// never marked ended one by one, only with the whole sequence, so the next loop can use them
// again.
class SequenceCore final : public TweenCore {
public:
    struct Step {
        std::shared_ptr<TweenCore> tween; // or a call
        std::function<void()> call;
        double start = 0;
        double length = 0;
    };
    std::vector<Step> steps;
    std::vector<bool> done; // per step, in the current loop
    double lastStart = 0;
    int loop = 0;

    bool IsSequence() const override { return true; }
    bool TargetsAlive() const override {
        if (hasTarget && !target) return false;
        // One dead step target ends the whole sequence.
        for (const auto& step : steps)
            if (step.tween && !step.tween->TargetsAlive()) return false;
        return true;
    }
    void MarkEnded() override {
        ended = true;
        for (auto& step : steps)
            if (step.tween) step.tween->ended = true;
    }
    void Capture() override {
        // Reads no step values; each step captures its own when it is first reached, after earlier
        // steps have had their effect.
        done.assign(steps.size(), false);
        loop = 0;
    }

    void Insert(Step step) {
        // upper_bound places a step after those with the same start, so simultaneous steps run in
        // the order they were added.
        auto at = std::upper_bound(steps.begin(), steps.end(), step.start,
                                   [](double start, const Step& s) { return start < s.start; });
        duration = std::max(duration, step.start + step.length);
        steps.insert(at, std::move(step));
        // Taken when the sequence is built, not when it starts playing.
        done.reserve(steps.size());
    }

    void SeekTo(double time) override {
        const double length = duration;
        if (length <= kEps) {
            PlayForward(0);
            return;
        }
        // Every loop passed is played to its end before the next begins, so a long frame skips no
        // step. With length 1 and a seek from loop 0 to 2.5, two full loops are played, then half
        // of the third.
        while (!ended) {
            double loopEnd = (loop + 1) * length;
            double into = std::min(time, loopEnd) - loop * length;
            if (Backward())
                PlayBackward(length - into);
            else
                PlayForward(into);
            // A time exactly on a loop's end stays in that loop; the next one begins with the
            // first seek beyond it.
            if (ended || time <= loopEnd + kEps) break;
            if (loops > 0 && loop + 1 >= loops) break;
            ++loop;
            done.assign(steps.size(), false);
            // Loops that restart need the start values back first. Back-and-forth loops go on from
            // where the last one ended.
            if (!Backward() && loopMode == LoopMode::FromStart) RewindSteps();
        }
    }

    void Rewind() override {
        RewindSteps();
        done.assign(steps.size(), false);
        loop = 0;
    }

private:
    bool Backward() const { return loopMode == LoopMode::BackAndForth && loop % 2 == 1; }

    void RewindSteps() {
        // Last to first: when several steps change the same property, the earliest step's start
        // value is written last and wins.
        for (size_t i = steps.size(); i-- > 0;)
            if (steps[i].tween && steps[i].tween->captured) steps[i].tween->Rewind();
    }

    // Steps in start order, so a later step reads what an earlier one left.
    void PlayForward(double at) {
        for (size_t i = 0; i < steps.size() && !ended; ++i) {
            if (done[i]) continue;
            Step& step = steps[i];
            // Steps are sorted by start, so no later one is due either.
            if (at + kEps < step.start) break;
            if (step.call) {
                done[i] = true;
                SafeCall(step.call);
                continue;
            }
            TweenCore& tween = *step.tween;
            if (!tween.TargetsAlive()) {
                MarkEnded();
                return;
            }
            if (!tween.captured) tween.Begin();
            // The clamp brings a step that the frame jumped over to its end value instead of
            // leaving it partway.
            tween.SeekTo(std::clamp(at - step.start, 0.0, step.length));
            RunCopy(tween.onStep);
            if (at + kEps >= step.start + step.length) {
                // Only flagged as done for this loop; marking the tween ended would keep it from
                // being reported as live while the sequence still replays it.
                done[i] = true;
                RunCopy(tween.onDone);
            }
        }
    }

    // Playing backwards runs no callbacks.
    void PlayBackward(double at) {
        for (size_t i = steps.size(); i-- > 0 && !ended;) {
            if (done[i]) continue;
            Step& step = steps[i];
            // Skips steps not yet reached from the end. This cannot be a break, since the order is
            // by start and an earlier step may last longer: at 3, a step over 1 to 2 is skipped
            // while one over 0 to 5 plays.
            if (at - kEps > step.start + step.length) continue;
            // A call has no value to move back, so it is only flagged as done.
            if (step.tween) {
                TweenCore& tween = *step.tween;
                if (!tween.TargetsAlive()) {
                    MarkEnded();
                    return;
                }
                if (!tween.captured) tween.Begin();
                tween.SeekTo(std::clamp(at - step.start, 0.0, step.length));
                RunCopy(tween.onStep);
            }
            if (at <= step.start + kEps) done[i] = true;
        }
    }
};

// Per-application list of tweens, advanced once per frame after LateUpdate.
class TweenManager {
public:
    TweenManager() {
        _hook = Application::Current()->AddHook(FrameHook::AfterLateUpdate, [this] { Update(); });
    }
    ~TweenManager() {
        // Handles that outlive the application report not live.
        for (auto& core : _live)
            core->MarkEnded();
        for (auto& core : _added)
            core->MarkEnded();
        if (auto* app = Application::Current()) app->RemoveHook(_hook);
    }
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Starts on the next update; one made during an update waits for the next frame's.
    void Add(std::shared_ptr<TweenCore> core) { _added.push_back(std::move(core)); }

    void Update() {
        for (auto& core : _added)
            _live.push_back(std::move(core));
        _added.clear();
        const double scaled = Time::DeltaTime();
        const double unscaled = Time::UnscaledDeltaTime();
        for (size_t i = 0; i < _live.size(); ++i) {
            // Holds its own reference, so the core outlives its callbacks even if they drop the
            // last handle.
            std::shared_ptr<TweenCore> core = _live[i];
            if (core->ended || core->nested) continue;
            if (!core->TargetsAlive()) {
                core->MarkEnded();
                continue;
            }
            try {
                core->Tick(core->realTime ? unscaled : scaled);
            } catch (const std::exception& e) {
                Debug::LogException(e);
                // Ended so that a failing getter or setter does not throw again on every frame.
                core->MarkEnded();
            } catch (...) {
                Debug::LogException(std::current_exception());
                core->MarkEnded();
            }
        }
        // Steps taken into a sequence leave the list here and live on through the sequence's
        // reference.
        std::erase_if(_live, [](const std::shared_ptr<TweenCore>& c) { return c->ended || c->nested; });
    }

    template <class Match> int StopMatching(Match match, bool complete) {
        // Works on a copy because Complete runs callbacks that may add tweens. Liveness is tested
        // again for each core, since an earlier callback may have ended a later one.
        auto snapshot = _live;
        snapshot.insert(snapshot.end(), _added.begin(), _added.end());
        int count = 0;
        for (auto& core : snapshot) {
            if (core->nested || !core->IsLive() || !match(*core)) continue;
            ++count;
            if (complete)
                core->Complete();
            else
                core->MarkEnded();
        }
        return count;
    }

    int LiveCount() const {
        int count = 0;
        for (const auto* list : {&_live, &_added})
            for (const auto& core : *list)
                if (!core->nested && core->IsLive()) ++count;
        return count;
    }

private:
    std::vector<std::shared_ptr<TweenCore>> _live;
    std::vector<std::shared_ptr<TweenCore>> _added;
    int _hook = 0;
};

namespace {

TweenManager* ManagerFor(const char* caller) {
    // Has to come first: the TweenManager constructor dereferences the current Application to add
    // its hook.
    if (!Application::Current()) {
        Debug::LogError(std::string(caller) + ": no running Application");
        return nullptr;
    }
    AssertMainThread(caller);
    return &Application::Subsystem<TweenManager>();
}

void Link(TweenCore& core, const Object* target) {
    core.target = Ref<Object>(const_cast<Object*>(target));
    // Kept apart from the reference so that a tween never bound can be told from one whose target
    // is gone. The transform factories capture raw pointers, and this link is what ends their
    // tweens before a destroyed target would be used.
    core.hasTarget = target != nullptr;
}

template <class T>
std::shared_ptr<TweenCore> MakeValue(const char* caller, std::function<T()> get, std::function<void(T)> set,
                                     T to, float duration, const Object* target) {
    auto* manager = ManagerFor(caller);
    if (!manager) return nullptr;
    if (!get || !set) {
        Debug::LogError(std::string(caller) + ": a getter and a setter are needed");
        return nullptr;
    }
    auto core = std::make_shared<ValueTween<T>>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->to = to;
    // A negative duration becomes 0, which sets the end value on the first update. The start value
    // is not read here but when playing begins, after any delay.
    core->requested = core->duration = std::max(0.0f, duration);
    Link(*core, target);
    manager->Add(core);
    return core;
}

bool Usable(Transform* transform, const char* caller) {
    if (IsMissing(transform)) {
        Debug::LogError(std::string(caller) + ": the transform is missing");
        return false;
    }
    return true;
}

float& AxisRef(Vector3& v, Axis axis) {
    return axis == Axis::X ? v.x : (axis == Axis::Y ? v.y : v.z);
}

} // namespace

} // namespace detail

using detail::SequenceCore;
using detail::TweenCore;

// ---------------------------------------------------------------- Tween

namespace {
// Steps are driven by their sequence and cannot be controlled one by one.
bool RefuseNested(const std::shared_ptr<TweenCore>& core, const char* what) {
    if (core && core->nested) {
        Debug::LogWarning(std::string("Tween::") + what + ": a step of a sequence follows its sequence");
        return true;
    }
    return false;
}
} // namespace

Tween& Tween::Curve(Easing easing) {
    if (!_core) return *this;
    if (_core->IsSequence())
        Debug::LogWarning("Tween::Curve: a sequence plays its steps linearly; ignored");
    else
        _core->easing = easing;
    return *this;
}

Tween& Tween::StartAfter(float seconds) {
    if (!_core) return *this;
    _core->delay = std::max(0.0f, seconds);
    // Once playing has begun, a new delay applies only to a Replay that asks for the delay.
    if (!_core->captured) _core->delayLeft = _core->delay;
    return *this;
}

Tween& Tween::Repeat(int count, LoopMode mode) {
    if (!_core) return *this;
    // Any negative count means endless, and 0 is raised to 1.
    _core->loops = count < 0 ? -1 : std::max(1, count);
    _core->loopMode = mode;
    return *this;
}

Tween& Tween::WhenDone(std::function<void()> callback) {
    if (_core) _core->onDone = std::move(callback);
    return *this;
}

Tween& Tween::EachStep(std::function<void()> callback) {
    if (_core) _core->onStep = std::move(callback);
    return *this;
}

Tween& Tween::RealTime(bool unscaled) {
    if (_core) _core->realTime = unscaled;
    return *this;
}

Tween& Tween::AtSpeed(bool speedBased) {
    if (!_core) return *this;
    if (_core->IsSequence())
        Debug::LogWarning("Tween::AtSpeed: a sequence has no speed; ignored");
    else if (!_core->captured) {
        _core->speedBased = speedBased;
        // Unknown until the start measures the distance.
        _core->duration = speedBased ? 0 : _core->requested;
    }
    return *this;
}

Tween& Tween::BindTo(const Object* object) {
    if (_core) detail::Link(*_core, object);
    return *this;
}

Tween& Tween::WithId(std::string id) {
    if (_core) _core->id = std::move(id);
    return *this;
}

namespace {
// Returns the sequence only while it can still be changed, and logs the reason otherwise. A
// sequence waiting out its delay is not captured yet and stays editable; after that the step list
// is fixed, which playback needs because it holds references into it.
SequenceCore* EditableSequence(const std::shared_ptr<TweenCore>& core, const char* what) {
    if (!core) return nullptr;
    auto* sequence = core->IsSequence() ? static_cast<SequenceCore*>(core.get()) : nullptr;
    const char* problem = !sequence                                     ? "not a sequence"
                          : sequence->ended                             ? "the sequence has ended"
                          : sequence->captured || sequence->elapsed > 0 ? "the sequence has started"
                                                                        : nullptr;
    if (problem) {
        Debug::LogError(std::string("Tween::") + what + ": " + problem);
        return nullptr;
    }
    return sequence;
}
} // namespace

// Places a step by placement: 0 after the current end, 1 at the last step's start, 2 at the given
// seconds. The argument also indexes kNames, so it must stay within 0 to 2.
Tween& Tween::AddStep(Tween& step, int placement, float seconds) {
    static const char* const kNames[] = {"Then", "With", "At"};
    const char* what = kNames[placement];
    auto* sequence = EditableSequence(_core, what);
    if (!sequence) return *this;
    auto& core = step._core;
    const char* problem = !core                                             ? "the step is empty"
                          : core.get() == _core.get() || core->IsSequence() ? "sequences cannot be nested"
                          : core->nested                  ? "the step is already in a sequence"
                          : core->ended || core->captured ? "the step has already started"
                                                          : nullptr;
    if (problem) {
        Debug::LogError(std::string("Tween::") + what + ": " + problem);
        return *this;
    }
    if (core->loops < 0) {
        Debug::LogWarning(std::string("Tween::") + what + ": a step cannot loop forever; it plays once");
        core->loops = 1;
    }
    if (core->speedBased) {
        Debug::LogWarning(std::string("Tween::") + what +
                          ": a step cannot be speed-based; the speed is taken as its duration");
        core->speedBased = false;
    }
    // After a 1 second step, Then with a 2 second step delayed by 0.5 has base 1, starts at 1.5
    // and extends the sequence to 3.5. A following With starts from base 1, because lastStart
    // leaves out the delay.
    double base = placement == 0 ? sequence->duration
                                 : (placement == 1 ? sequence->lastStart : std::max(0.0f, seconds));
    sequence->lastStart = base;
    core->nested = true;
    // The delay becomes part of the start below, so it must not be waited for a second time.
    core->delayLeft = 0;
    SequenceCore::Step entry;
    entry.tween = core;
    entry.start = base + core->delay;
    entry.length = core->duration * core->loops;
    sequence->Insert(std::move(entry));
    return *this;
}

Tween& Tween::Then(Tween step) {
    return AddStep(step, 0, 0);
}
Tween& Tween::With(Tween step) {
    return AddStep(step, 1, 0);
}
Tween& Tween::At(float seconds, Tween step) {
    return AddStep(step, 2, seconds);
}

Tween& Tween::Wait(float seconds) {
    // Only moves the end: a later Then starts after the gap, With still uses the last step's
    // start, and a gap at the very end lengthens each loop.
    if (auto* sequence = EditableSequence(_core, "Wait")) sequence->duration += std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::ThenCall(std::function<void()> callback) {
    auto* sequence = EditableSequence(_core, "ThenCall");
    if (!sequence || !callback) return *this;
    SequenceCore::Step entry;
    entry.call = std::move(callback);
    // Runs when everything added so far is over. It has no length and leaves lastStart alone, so a
    // following With still lines up with the step before the call.
    entry.start = sequence->duration;
    sequence->Insert(std::move(entry));
    return *this;
}

// Without complete the value stays where it is and onDone does not run. With it the tween jumps to
// its end and runs its callbacks, or does so after the current update when called from inside one.
void Tween::Stop(bool complete) {
    if (!_core || RefuseNested(_core, "Stop")) return;
    if (complete)
        _core->Complete();
    else
        _core->MarkEnded();
}

void Tween::Pause() {
    // Tick returns before touching the delay, so a pause freezes the delay as well.
    if (_core && !RefuseNested(_core, "Pause")) _core->paused = true;
}

void Tween::Resume() {
    if (_core && !RefuseNested(_core, "Resume")) _core->paused = false;
}

void Tween::Replay(bool withDelay) {
    if (_core && !RefuseNested(_core, "Replay")) _core->Replay(withDelay);
}

bool Tween::IsLive() const {
    return _core && _core->IsLive();
}
bool Tween::IsRunning() const {
    // Also true while the delay is still running.
    return IsLive() && !_core->paused;
}
float Tween::ElapsedSeconds() const {
    // Counts across all loops and leaves out the delay.
    return _core ? static_cast<float>(_core->elapsed) : 0.0f;
}
float Tween::LoopLength() const {
    // Reads 0 for a speed-based tween until its start has measured the distance.
    return _core ? static_cast<float>(_core->duration) : 0.0f;
}

// ---------------------------------------------------------------- Tweens

Tween Tweens::Move(Transform* transform, Vector3 to, float duration) {
    if (!detail::Usable(transform, "Tweens::Move")) return {};
    return Tween(detail::MakeValue<Vector3>(
        "Tweens::Move", [transform] { return transform->GetPosition(); },
        [transform](Vector3 v) { transform->SetPosition(v); }, to, duration, transform));
}

Tween Tweens::MoveLocal(Transform* transform, Vector3 to, float duration) {
    if (!detail::Usable(transform, "Tweens::MoveLocal")) return {};
    return Tween(detail::MakeValue<Vector3>(
        "Tweens::MoveLocal", [transform] { return transform->GetLocalPosition(); },
        [transform](Vector3 v) { transform->SetLocalPosition(v); }, to, duration, transform));
}

namespace detail {
// One coordinate of a vector property, read and written through the whole vector.
static std::shared_ptr<TweenCore> AxisTween(const char* what, Transform* transform, Axis axis, float to,
                                            float duration, Vector3 (Transform::*get)() const,
                                            void (Transform::*set)(Vector3)) {
    return MakeValue<float>(
        what,
        [transform, axis, get] {
            Vector3 v = (transform->*get)();
            return AxisRef(v, axis);
        },
        [transform, axis, get, set](float value) {
            // Reads the whole vector again on each write, so the other axes keep what other code
            // or a tween on another axis has set.
            Vector3 v = (transform->*get)();
            AxisRef(v, axis) = value;
            (transform->*set)(v);
        },
        to, duration, transform);
}
} // namespace detail

Tween Tweens::MoveLocalAxis(Transform* transform, Axis axis, float to, float duration) {
    if (!detail::Usable(transform, "Tweens::MoveLocalAxis")) return {};
    return Tween(detail::AxisTween("Tweens::MoveLocalAxis", transform, axis, to, duration,
                                   &Transform::GetLocalPosition, &Transform::SetLocalPosition));
}

Tween Tweens::RotateLocal(Transform* transform, Quaternion to, float duration) {
    // The end rotation is normalized below because the quaternion interpolation takes the dot
    // product as a cosine, which holds only for unit length.
    if (!detail::Usable(transform, "Tweens::RotateLocal")) return {};
    return Tween(detail::MakeValue<Quaternion>(
        "Tweens::RotateLocal", [transform] { return transform->GetLocalRotation(); },
        [transform](Quaternion q) { transform->SetLocalRotation(q); }, to.Normalized(), duration, transform));
}

Tween Tweens::Scale(Transform* transform, Vector3 to, float duration) {
    if (!detail::Usable(transform, "Tweens::Scale")) return {};
    return Tween(detail::MakeValue<Vector3>(
        "Tweens::Scale", [transform] { return transform->GetLocalScale(); },
        [transform](Vector3 v) { transform->SetLocalScale(v); }, to, duration, transform));
}

Tween Tweens::ScaleAxis(Transform* transform, Axis axis, float to, float duration) {
    if (!detail::Usable(transform, "Tweens::ScaleAxis")) return {};
    return Tween(detail::AxisTween("Tweens::ScaleAxis", transform, axis, to, duration,
                                   &Transform::GetLocalScale, &Transform::SetLocalScale));
}

Tween Tweens::Tint(IColorTarget* target, Color to, float duration) {
    // When the target is not an Object, the cast below gives null and the tween is left unbound.
    // The caller must then keep the target alive until the tween has ended.
    if (!target) {
        Debug::LogError("Tweens::Tint: the target is missing");
        return {};
    }
    return Tween(detail::MakeValue<Color>(
        "Tweens::Tint", [target] { return target->GetColor(); }, [target](Color c) { target->SetColor(c); },
        to, duration, dynamic_cast<const Object*>(target)));
}

Tween Tweens::Fade(IColorTarget* target, float alpha, float duration) {
    if (!target) {
        Debug::LogError("Tweens::Fade: the target is missing");
        return {};
    }
    return Tween(detail::MakeValue<float>(
        "Tweens::Fade", [target] { return target->GetColor().a; },
        [target](float a) {
            // Reads the current color each time, so changes to red, green and blue made during the
            // fade survive.
            Color c = target->GetColor();
            c.a = a;
            target->SetColor(c);
        },
        alpha, duration, dynamic_cast<const Object*>(target)));
}

Tween Tweens::Float(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                    const Object* target) {
    return Tween(
        detail::MakeValue<float>("Tweens::Float", std::move(get), std::move(set), to, duration, target));
}

Tween Tweens::Int(std::function<int()> get, std::function<void(int)> set, int to, float duration,
                  const Object* target) {
    return Tween(detail::MakeValue<int>("Tweens::Int", std::move(get), std::move(set), to, duration, target));
}

Tween Tweens::NewSequence() {
    auto* manager = detail::ManagerFor("Tweens::NewSequence");
    if (!manager) return {};
    auto core = std::make_shared<SequenceCore>();
    manager->Add(core);
    return Tween(core);
}

int Tweens::StopAllOf(const Object* target, bool complete) {
    auto* manager = Application::FindSubsystem<detail::TweenManager>();
    if (!manager || !target) return 0;
    return manager->StopMatching(
        [target](const TweenCore& core) {
            // A tween bound to a component also matches that component's game object, so passing
            // the object stops a Move on its transform. Passing a component does not stop tweens
            // bound to its game object.
            const Object* bound = core.hasTarget ? core.target.Get() : nullptr;
            if (!bound) return false;
            if (bound == target) return true;
            auto* component = dynamic_cast<const Engine::Component*>(bound);
            return component && component->GetGameObject() == target;
        },
        complete);
}

int Tweens::StopAllWithId(const std::string& id, bool complete) {
    auto* manager = Application::FindSubsystem<detail::TweenManager>();
    if (!manager) return 0;
    return manager->StopMatching([&id](const TweenCore& core) { return core.id == id; }, complete);
}

int Tweens::LiveCount() {
    auto* manager = Application::FindSubsystem<detail::TweenManager>();
    // A sequence counts as one, since its steps are left out of the count.
    return manager ? manager->LiveCount() : 0;
}

} // namespace Engine
