#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace Engine {

class Clock;

struct ApplicationOptions {
    // The preference store and other stored state live here; empty keeps prefs in memory.
    std::filesystem::path dataDir{};
    // Authored data (text, JSON); empty uses the built-in data folder.
    std::filesystem::path resourcesDir{};
    bool headless = true;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;
    uint32_t randomSeed = 1;
    // The wall clock; empty keeps the system clock.
    std::shared_ptr<Clock> clock{};
};

// Points where engine subsystems (physics, input, tweens, rendering, network) join the frame.
enum class FrameHook {
    FrameStart,       // after time advanced, before starts and fixed steps
    PhysicsStep,      // each fixed step, after FixedUpdate
    PhysicsCallbacks, // each fixed step, after the physics step
    BeforeUpdate,     // input and network polling
    AfterLateUpdate,  // tweens
    Render,
    FrameEnd, // after end-of-frame routines, before deferred destruction
    Count
};

// The engine's run loop. One frame, in this order:
//   1. time advances (scaled delta capped by the maximum delta); work posted
//      to the main thread runs;
//   2. Start of every behaviour that woke and has not started;
//   3. fixed steps (as many as the game time allows): FixedUpdate, the physics
//      step, physics callbacks, routines waiting for the fixed step;
//   4. Start of behaviours made during the fixed steps; Update;
//   5. routines: next frame, frame counts, timed waits, conditions, nested routines;
//   6. Invoke-by-name calls that are due; 7. LateUpdate;
//   8. tweens, rendering; 9. end-of-frame routines;
//   10. deferred destruction, then scene loads that were asked for.
// Pause, focus and quit reach every active behaviour. Quit: OnApplicationQuit,
// then every object is disabled and destroyed, then the preference store saves.
class Application {
public:
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();

    // Loads build index 0 (or an empty scene when there is no build list).
    void Start();
    // One frame of `deltaSeconds` real time.
    void Step(float deltaSeconds);
    void RunFrames(int frames, float deltaSeconds);
    // Frames in real time until Quit is asked for or `maxFrames` ran (negative: no limit), at
    // `targetFrameRate` when above 0, else at TargetFrameRate(), else at 60.
    void RunRealtime(int maxFrames = -1, int targetFrameRate = 0);
    // The frame rate the game asks for; -1 (each Application's start) leaves the platform's own.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();

    void SetPaused(bool paused);
    void SetFocus(bool hasFocus);
    bool IsPaused() const { return _paused; }
    bool HasFocus() const { return _focus; }
    // Orderly quit; safe to call more than once. Called during a frame, it takes effect after the frame.
    void Quit();
    bool HasQuit() const { return _quit; }
    // What game code calls to end the program; the run loop quits after the frame.
    static void RequestQuit();
    bool QuitRequested() const { return _quitRequested; }

    static const std::filesystem::path& PersistentDataPath();
    static bool IsHeadless();

    // Adds a subsystem callback at a point of the frame; returns an id for RemoveHook.
    int AddHook(FrameHook hook, std::function<void()> callback);
    void RemoveHook(int id);

    const ApplicationOptions& Options() const { return _options; }

    // Per-application state of an engine subsystem (a physics world, the tween
    // manager...): made on first use, destroyed after every object is gone.
    template <class T> static T& Subsystem() {
        auto& slot = SubsystemSlot(typeid(T));
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    // The subsystem if it was made, else nullptr.
    template <class T> static T* FindSubsystem() {
        auto* app = Current();
        if (!app) return nullptr;
        auto& slot = SubsystemSlot(typeid(T));
        return static_cast<T*>(slot.get());
    }

private:
    static std::shared_ptr<void>& SubsystemSlot(std::type_index type);
    ApplicationOptions _options;
    bool _started = false;
    bool _paused = false;
    bool _focus = true;
    bool _quit = false;
    bool _quitRequested = false;
};

// Registers a reset of a subsystem's static state; every new Application runs them all,
// so each test starts from a clean process state.
void RegisterStaticReset(std::function<void()> reset);
void RunStaticResets();

// The engine is single-threaded: aborts with a message when called from another thread.
void AssertMainThread(const char* what);
bool IsMainThread();

} // namespace Engine
