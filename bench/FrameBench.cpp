// The whole frame of the program: the game scene with its UI, the SDK booted with its stand-ins,
// and the heaviest level played through to its win by the level tests' solver's taps, beside the
// bare Box2D world of the same bodies stepped in the same loop, frame by frame. And the longest
// frame of a session of ten levels whose internet probes go over TLS to a loopback server.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BoardPlay.h"
#include "CountingAllocator.h"
#include "Engine/Engine.h"
#include "Engine/Renderer.h"
#include "Engine/UI/EventSystem.h"
#include "Externals/Ping.h"
#include "FlowPlay.h"
#include "LoopbackServers.h"
#include "api/transport/HttpTransport.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/CoreService.h"
#include "core/startup/InternetDetector.h"
#include "kit/core/UIRaycaster.h"
#include "play/SdkLinks.h"
#include "play/SpriteShapes.h"

namespace {

using namespace BoardPlay;
using Clock = std::chrono::steady_clock;

// Where the internet probes go, and the certificate authority file they trust (empty: the system's).
struct Probes {
    std::string url = "http://127.0.0.1:9/generate_204";
    std::string trusted;
};

// The program as `game --headless` builds it: from the boot scene through the menu into the
// heaviest level played alone, or (no level named) into the level list.
class Program : public PlayedBoard {
public:
    explicit Program(const Probes& probes = {}, const char* onlyLevel = kHeaviestLevel) {
        Engine::Debug::SetStderrEnabled(false);
        _app = std::make_unique<Engine::Application>();
        // The probes stay on this machine; the stand-in ping answers.
        TessorinSDK::InternetDetector::SetHttpProbeUrls({probes.url});
        if (!probes.trusted.empty()) {
            TessorinApi::TransportSettings settings = TessorinApi::HttpTransport::Settings();
            settings.caCertificatesFile = probes.trusted;
            TessorinApi::HttpTransport::SetSettings(settings);
        }
        Externals::Ping::Script script;
        script.answers = true;
        Externals::Ping::SetScript(script);
        Utils::UIRaycaster::RaycastAll = &Engine::UI::EventSystem::RaycastCountAt;
        Utils::UIRaycaster::PointerPosition = &Engine::UI::EventSystem::PointerScreenPosition;
        _app->Start();
        Gameplay::SpriteShapes::Install();
        Engine::Renderer::InstallTextMeasurer();
        Gameplay::BootSdk();
        FlowPlay::Boot(onlyLevel);
    }
    ~Program() {
        _app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    // Frames until the SDK is up and the level plays (the menu's play button and the tap to play
    // on the way); their times are added to `frameUs`.
    bool Open(std::vector<double>* frameUs = nullptr) {
        sockets.clear();
        auto started = [] { return FlowPlay::CurrentLevel() && FlowPlay::CurrentLevel()->LevelStarted(); };
        for (int i = 0; i < 3000; ++i) {
            if (Gameplay::Level* current = FlowPlay::CurrentLevel(); current && !current->LevelStarted()) {
                if (FlowPlay::Settled(current)) FlowPlay::TapToPlay();
            } else if (auto* menu = Engine::GameObject::FindObjectOfType<Infrastructure::MainMenuLogic>();
                       !current && menu && !FlowPlay::Controller())
                menu->_menuGUI->NextButton()->onClick.Invoke();
            if (started() && TessorinSDK::TessorinMeta::IsInitialized()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto t0 = Clock::now();
            Step();
            if (frameUs)
                frameUs->push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        if (!started() || !TessorinSDK::TessorinMeta::IsInitialized()) return false;
        level = FlowPlay::CurrentLevel();
        root = level->GetGameObject();
        camera = Engine::Camera::Main();
        for (auto* socket : root->GetComponentsInChildren<Gameplay::Socket>())
            sockets.push_back(socket);
        return true;
    }

    void Step() { _app->Step(kFrame); }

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
        Clock::time_point t0, t1;
        allocations += CountingAllocator::Count([&] {
            t0 = Clock::now();
            program->Step();
            t1 = Clock::now();
        });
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

// Ten levels in one run of the program, each won by the solver's taps, with a round of internet
// probes at the start of each: HTTPS to a loopback server whose self-signed certificate the
// transport trusts, so each round loads the certificate store and makes a TLS handshake. Frames
// are paced at 60 a second, as a player's are, so the probes overlap the frames they would.
void BM_SessionOfTenLevels(benchmark::State& state) {
    const auto certificate = LoopbackTesting::MakeSelfSigned("127.0.0.1");
    // The system's store and the server's certificate: loading it costs what loading the system's does.
    std::ifstream system("/etc/ssl/certs/ca-certificates.crt");
    const std::string store((std::istreambuf_iterator<char>(system)), std::istreambuf_iterator<char>());
    const LoopbackTesting::TempFile trusted(store + "\n" + certificate.certificatePem);
    std::atomic<int> probesServed{0};
    LoopbackTesting::LoopbackServer server(
        [&](LoopbackTesting::Connection& connection) {
            if (connection.ReadHead().empty()) return;
            ++probesServed;
            connection.Write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        },
        &certificate);
    const Probes probes{server.BaseUrl() + "/generate_204", trusted.Path()};
    constexpr int kLevels = 10;
    // The solver runs levels in an application of its own, so every level is solved first.
    std::map<std::string, std::vector<LevelTesting::Move>> solved;
    for (int number = 1; solved.size() < kLevels; ++number) {
        char id[32];
        std::snprintf(id, sizeof id, "level_%02d", number);
        auto moves = LevelTesting::LevelSolver(id, {}).Solve().moves;
        if (!moves) {
            state.SkipWithError(("the solver finds no winning moves for " + std::string(id)).c_str());
            return;
        }
        solved.emplace(id, std::move(*moves));
    }
    for (auto _ : state) {
        std::vector<double> frameUs;
        frameUs.reserve(1 << 15);
        Program program(probes, "");
        if (!program.Open(&frameUs)) {
            state.SkipWithError("the program does not start its first level");
            return;
        }
        int won = 0;
        while (won < kLevels) {
            const std::string id = program.level->LevelId();
            const auto moves = solved.find(id);
            if (moves == solved.end()) {
                state.SkipWithError(("no moves were found for " + id).c_str());
                return;
            }
            if (auto* core = TessorinSDK::TessorinMeta::Instance()->coreService())
                core->CheckInternetConnection();
            Player player(moves->second);
            Player::Outcome outcome = Player::Outcome::Playing;
            auto next = Clock::now();
            while (outcome == Player::Outcome::Playing) {
                next += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(next);
                player.Before(program);
                const auto t0 = Clock::now();
                program.Step();
                frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
                outcome = player.After(program);
            }
            if (outcome == Player::Outcome::Stuck) {
                state.SkipWithError(("the solver's moves no longer win " + id).c_str());
                return;
            }
            ++won;
            // The victory window, its continue button, and the next board a frame or two later.
            auto frame = [&] {
                const auto t0 = Clock::now();
                program.Step();
                frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            };
            UI::SceneUI* ui = UI::SceneUI::Instance();
            for (int i = 0; i < 600 && ui && !ui->VictoryWindow()->IsShown(); ++i)
                frame();
            if (!ui || !ui->VictoryWindow()->IsShown()) {
                state.SkipWithError(("no victory window after " + id).c_str());
                return;
            }
            const int64_t previous = program.level->GetInstanceID();
            ui->VictoryWindow()->ContinueButton()->ClickButton();
            for (int i = 0; i < 600 && (!FlowPlay::CurrentLevel() ||
                                        FlowPlay::CurrentLevel()->GetInstanceID() == previous);
                 ++i)
                frame();
            if (!program.Open(&frameUs)) {
                state.SkipWithError("the program does not start the next level");
                return;
            }
        }
        state.counters["levels"] = won;
        state.counters["frames"] = static_cast<double>(frameUs.size());
        state.counters["probes_served"] = probesServed.load();
        state.counters["frame_median_us"] = Quantile(frameUs, 0.5);
        state.counters["frame_p99_us"] = Quantile(frameUs, 0.99);
        state.counters["frame_max_us"] = *std::max_element(frameUs.begin(), frameUs.end());
    }
}
BENCHMARK(BM_SessionOfTenLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
