/*
 * Ties one Application at a time to the engine's global state: the constructor resets statics,
 * installs the clock, random seed, resources and preferences, then publishes a Runtime, and the
 * destructor quits and takes these down again. Frames run through Step, which starts the
 * application on first use and hands the frame to the Runtime; RunFrames and RunRealtime are loops
 * around it. A quit asked for inside a frame is only noted in _quitRequested and carried out by
 * Step after the frame returns.
 */
#include "Engine/Application.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "Engine/Clock.h"
#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Random.h"
#include "Engine/Resources.h"
#include "Runtime.h"

namespace Engine {

using detail::Runtime;

namespace {
Application* g_application = nullptr;
const std::filesystem::path kNoPath;

// The mutex and the list are function-local statics, built on first use, so RegisterStaticReset
// works even when called during another source file's static initialisation.
std::mutex& ResetMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

void RegisterStaticReset(std::function<void()> reset) {
    std::lock_guard lock(ResetMutex());
    Resets().push_back(std::move(reset));
}

void RunStaticResets() {
    std::vector<std::function<void()>> resets;
    {
        // The list is copied under the lock and run without it, so a reset that itself registers
        // another does not deadlock. One added that way waits for the next run.
        std::lock_guard lock(ResetMutex());
        resets = Resets();
    }
    for (auto& reset : resets) reset();
}

bool IsMainThread() {
    auto* rt = Runtime::Current();
    // With no Runtime there is no main thread to compare with, so every thread passes.
    return !rt || rt->mainThread == std::this_thread::get_id();
}

void AssertMainThread(const char* what) {
    if (!IsMainThread()) {
        std::fprintf(stderr, "%s called off the main thread; the engine is single-threaded\n", what);
        std::abort();
    }
}

Application::Application(ApplicationOptions options) : _options(std::move(options)) {
    if (g_application) {
        std::fprintf(stderr, "Only one Application may exist at a time\n");
        std::abort();
    }
    // Resets come before the settings below, so state left by an earlier Application is cleared
    // first and cannot overwrite the new values.
    RunStaticResets();
    Clock::SetCurrent(_options.clock);
    Random::InitState(_options.randomSeed);
    Resources::SetRoot(_options.resourcesDir);
    // An empty dataDir is passed on as an empty path; joining it would instead name a prefs.sqlite
    // in the working directory.
    PlayerPrefs::Open(_options.dataDir.empty() ? std::filesystem::path() : _options.dataDir / "prefs.sqlite");
    auto* runtime = new Runtime(_options);
    runtime->application = this;
    Runtime::SetCurrent(runtime);
    g_application = this;
}

Application::~Application() {
    // Quit needs the Runtime to broadcast and destroy objects, and the preferences still open to
    // save them, so it comes before both are taken down.
    Quit();
    auto* runtime = Runtime::Current();
    delete runtime;
    Runtime::SetCurrent(nullptr);
    PlayerPrefs::Close();
    Clock::SetCurrent(nullptr);
    g_application = nullptr;
}

Application* Application::Current() { return g_application; }

void Application::Start() {
    if (_started || _quit) return;
    // Set before the scene loads, so a Start or Step reached from loading code does not load it a
    // second time.
    _started = true;
    auto* rt = Runtime::Current();
    if (rt->buildList.empty()) rt->EnsureActiveScene();
    else rt->LoadNow(0, LoadSceneMode::Single);
}

void Application::Step(float deltaSeconds) {
    if (_quit) return;
    if (!_started) Start();
    Runtime::Current()->Frame(deltaSeconds);
    // Catches requests made during the frame as well as those from RequestQuit. One made before
    // the first Step still lets that frame run.
    if (_quitRequested) Quit();
}

void Application::RunFrames(int frames, float deltaSeconds) {
    for (int i = 0; i < frames && !_quit; ++i) Step(deltaSeconds);
}

namespace {
int targetFrameRateSetting = -1;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    // The comma expression turns the void call into a bool, so the static registers the reset
    // once, on the first call. The next Application's constructor then puts the setting back to
    // -1.
    static const bool registered = (RegisterStaticReset([] { targetFrameRateSetting = -1; }), true);
    (void)registered;
    targetFrameRateSetting = framesPerSecond;
}

int Application::TargetFrameRate() {
    return targetFrameRateSetting;
}

void Application::RunRealtime(int maxFrames, int targetFrameRate) {
    using clock = std::chrono::steady_clock;
    // The argument wins, then the setting, then 60: argument 0 with setting 30 gives frames of
    // about 33 ms. This is read once, so SetTargetFrameRate has no effect on a loop already
    // running.
    if (targetFrameRate <= 0) targetFrameRate = targetFrameRateSetting > 0 ? targetFrameRateSetting : 60;
    auto frameLength = std::chrono::duration<double>(1.0 / targetFrameRate);
    auto last = clock::now();
    // A negative maxFrames runs until the application quits.
    for (int frame = 0; !_quit && (maxFrames < 0 || frame < maxFrames); ++frame) {
        auto now = clock::now();
        Step(static_cast<float>(std::chrono::duration<double>(now - last).count()));
        last = now;
        // Sleeping until a point counted from the frame's start makes the work part of the frame
        // length. A frame that overran goes on without sleeping.
        std::this_thread::sleep_until(now + std::chrono::duration_cast<clock::duration>(frameLength));
    }
}

void Application::SetPaused(bool paused) {
    if (paused == _paused || _quit) return;
    _paused = paused;
    Runtime::Current()->BroadcastPause(paused);
    if (paused) {
        PlayerPrefs::Save();
        PlayerPrefs::Flush(); // the system may end a paused app without telling it
    }
}

void Application::SetFocus(bool hasFocus) {
    if (hasFocus == _focus || _quit) return;
    _focus = hasFocus;
    Runtime::Current()->BroadcastFocus(hasFocus);
}

void Application::Quit() {
    if (_quit) return;
    auto* rt = Runtime::Current();
    // Inside a frame the callers' objects are still running: quit once the frame ends.
    if (rt && rt->inFrame) {
        _quitRequested = true;
        return;
    }
    // Set before the broadcast, so a quit callback that calls Quit, SetPaused or SetFocus returns
    // at once.
    _quit = true;
    if (!rt) return;
    // Callbacks run while the objects still exist, and saving comes last so that preferences
    // changed by callbacks or during destruction are written too.
    rt->BroadcastQuit();
    rt->DestroyEverything();
    rt->FreeGraveyard();
    PlayerPrefs::Save();
    PlayerPrefs::Flush();
}

void Application::RequestQuit() {
    if (g_application) g_application->_quitRequested = true;
}

const std::filesystem::path& Application::PersistentDataPath() {
    auto* rt = Runtime::Current();
    return rt ? rt->persistentDataPath : kNoPath;
}

bool Application::IsHeadless() {
    auto* rt = Runtime::Current();
    return !rt || rt->headless;
}

std::shared_ptr<void>& Application::SubsystemSlot(std::type_index type) {
    return Runtime::Get("Application::Subsystem").subsystems[type];
}

int Application::AddHook(FrameHook hook, std::function<void()> callback) {
    auto* rt = Runtime::Current();
    int id = rt->nextHookId++;
    // Ids come from one counter shared by all hook lists, which lets RemoveHook search every list
    // without being told the hook kind.
    rt->hooks[static_cast<size_t>(hook)].emplace_back(
        id, std::make_shared<const std::function<void()>>(std::move(callback)));
    return id;
}

void Application::RemoveHook(int id) {
    auto* rt = Runtime::Current();
    for (auto& list : rt->hooks) std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

} // namespace Engine
