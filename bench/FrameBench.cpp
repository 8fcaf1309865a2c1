// The whole frame of the program: the game scene with its UI, the SDK booted with its stand-ins,
// and the heaviest level played through to its win by the level tests' solver's taps, beside the
// bare Box2D world of the same bodies stepped in the same loop, frame by frame.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BoardPlay.h"
#include "Engine/Engine.h"
#include "Engine/Renderer.h"
#include "Engine/UI/EventSystem.h"
#include "Externals/Ping.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/InternetDetector.h"
#include "kit/core/UIRaycaster.h"
#include "play/PlayLoop.h"
#include "play/SdkLinks.h"
#include "play/SpriteShapes.h"

namespace {
// Heap allocations made on the frame thread while a frame is timed.
thread_local bool t_counting = false;
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size) {
    if (t_counting) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
} // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace BoardPlay;
using Clock = std::chrono::steady_clock;

// The program as `game --headless` builds it, on the heaviest level.
class Program : public PlayedBoard {
public:
    Program() {
        Engine::Debug::SetStderrEnabled(false);
        _app = std::make_unique<Engine::Application>();
        // The probes stay on this machine; the stand-in ping answers.
        TessorinSDK::InternetDetector::SetHttpProbeUrls({"http://127.0.0.1:9/generate_204"});
        Externals::Ping::Script script;
        script.answers = true;
        Externals::Ping::SetScript(script);
        Utils::UIRaycaster::RaycastAll = &Engine::UI::EventSystem::RaycastCountAt;
        Utils::UIRaycaster::PointerPosition = &Engine::UI::EventSystem::PointerScreenPosition;
        _app->Start();
        Gameplay::SpriteShapes::Install();
        Engine::Renderer::InstallTextMeasurer();
        Gameplay::BootSdk();
        loop = Gameplay::PlayLoop::Create(kHeaviestLevel);
    }
    ~Program() {
        _app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    // Frames until the SDK is up and the level plays.
    bool Open() {
        for (int i = 0; i < 3000; ++i) {
            if (loop && loop->CurrentLevel() && loop->CurrentLevel()->LevelStarted() &&
                TessorinSDK::TessorinMeta::IsInitialized())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
        if (!loop || !loop->CurrentLevel() || !TessorinSDK::TessorinMeta::IsInitialized()) return false;
        level = loop->CurrentLevel();
        root = level->GetGameObject();
        camera = loop->GetCamera();
        for (auto* socket : root->GetComponentsInChildren<Gameplay::Socket>())
            sockets.push_back(socket);
        return true;
    }

    void Step() { _app->Step(kFrame); }

    Gameplay::PlayLoop* loop = nullptr;

private:
    std::unique_ptr<Engine::Application> _app;
};

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const size_t at = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

void BM_ProgramFramePlayed(benchmark::State& state) {
    const auto& moves = WinningMoves();
    if (!moves) {
        state.SkipWithError("the level solver finds no winning moves for the heaviest level");
        return;
    }
    std::unique_ptr<Program> program;
    std::unique_ptr<MirrorWorld> mirror;
    std::unique_ptr<Player> player;
    auto start = [&] {
        mirror.reset();
        program.reset();
        program = std::make_unique<Program>();
        if (!program->Open()) return false;
        mirror = std::make_unique<MirrorWorld>(program->root);
        mirror->Follow(program->root, program->sockets);
        player = std::make_unique<Player>(*moves);
        return true;
    };
    if (!start()) {
        state.SkipWithError("the program does not start the level");
        return;
    }
    std::vector<double> frameUs, box2dUs;
    frameUs.reserve(1 << 16);
    box2dUs.reserve(1 << 16);
    long allocations = 0;
    int64_t plays = 0, mismatches = 0;
    int sinceTap = 0;
    auto outline = Outline(*program);
    for (auto _ : state) {
        sinceTap = player->Before(*program) ? 0 : sinceTap + 1;
        const long before = g_allocations.load();
        t_counting = true;
        const auto t0 = Clock::now();
        program->Step();
        const auto t1 = Clock::now();
        t_counting = false;
        allocations += g_allocations.load() - before;
        // Untimed: the bare world makes and breaks the hinges the engine did.
        const auto now = Outline(*program);
        if (sinceTap < 3 || now != outline) {
            outline = now;
            mirror->Follow(program->root, program->sockets);
            mismatches += mirror->DynamicBodies() != EngineDynamicBodies(program->root);
        }
        const auto t2 = Clock::now();
        mirror->Step();
        const auto t3 = Clock::now();
        frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        box2dUs.push_back(std::chrono::duration<double, std::micro>(t3 - t2).count());

        const Player::Outcome outcome = player->After(*program);
        if (outcome == Player::Outcome::Stuck) {
            state.SkipWithError(("the solver's moves " + LevelTesting::ToString(*moves) +
                                 " no longer win the heaviest level in the program")
                                    .c_str());
            break;
        }
        if (outcome == Player::Outcome::Won) {
            ++plays;
            state.PauseTiming();
            const bool again = start();
            state.ResumeTiming();
            if (!again) {
                state.SkipWithError("the program does not start the level again");
                break;
            }
            outline = Outline(*program);
        }
    }
    const double frames = static_cast<double>(std::max<size_t>(frameUs.size(), 1));
    const double frameMedian = Quantile(frameUs, 0.5), box2dMedian = Quantile(box2dUs, 0.5);
    state.counters["frame_median_us"] = frameMedian;
    state.counters["frame_p99_us"] = Quantile(frameUs, 0.99);
    state.counters["frame_max_us"] = frameUs.empty() ? 0 : *std::max_element(frameUs.begin(), frameUs.end());
    state.counters["box2d_median_us"] = box2dMedian;
    state.counters["box2d_p99_us"] = Quantile(box2dUs, 0.99);
    state.counters["ratio_median"] = box2dMedian > 0 ? frameMedian / box2dMedian : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["plays"] = static_cast<double>(plays);
    state.counters["body_mismatches"] = static_cast<double>(mismatches);
}
BENCHMARK(BM_ProgramFramePlayed)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
