// The whole frame of the program as the player runs it: the preference store in a data folder on
// disk, the SDK booted with its stand-ins against a sandbox that answers (status, game data, the
// signed score reports), the game scene with its UI, and the heaviest level played through to its
// win and the victory window by the level tests' solver's taps, beside the bare Box2D world of the
// same bodies stepped in the same loop, frame by frame. Every call of the malloc family on the
// frame thread is counted, at rest and played. And the longest frame, with its cause, of a session
// of ten levels whose internet probes go over TLS to a loopback server.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "BoardPlay.h"
#include "CountingAllocator.h"
#include "Engine/Engine.h"
#include "Engine/Renderer.h"
#include "Engine/UI/EventSystem.h"
#include "Externals/DeviceProfile.h"
#include "Externals/Ping.h"
#include "FlowPlay.h"
#include "LoopbackServers.h"
#include "Sandbox/SandboxServer.h"
#include "api/APIService.h"
#include "api/ScoreEncryption.h"
#include "api/ScoreStatSender.h"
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

// What the player's device has: a sandbox in the platform's place and a data folder on disk,
// made afresh for each start of the program.
class Device {
public:
    Device() {
        _sandbox.Start();
        _dir = std::filesystem::temp_directory_path() / ("frame-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
        _profile = _dir / "device-profile.json";
        // As scripts/with-sandbox points the program at a sandbox (the bench sets the internet
        // probes itself); ad cards close by themselves at once, so the solver's taps meet the board.
        const std::string url = _sandbox.BaseUrl(), host = url.substr(url.find("://") + 3);
        std::ofstream(_profile) << R"({"mediation":{"countdownSeconds":0,"closesAfterCountdown":true},)"
                                << R"("remoteConfig":{"APIService":{"apiBaseUrl":")" << url
                                << R"(","consentRegionUrl":")" << url << R"(/plarnest/location/attributes",)"
                                << R"("eventsEndpointUrl":")" << url << R"(/platform/events"},)"
                                << R"("MetaService":{"webSocketHost":")" << host
                                << R"(","webSocketHostDev":")" << host << R"("}}})";
    }
    ~Device() { std::filesystem::remove_all(_dir); }

    // An empty data folder: a first launch.
    std::filesystem::path FreshData() {
        const std::filesystem::path data = _dir / "data";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        return data;
    }
    const std::filesystem::path& Profile() const { return _profile; }

private:
    Sandbox::SandboxServer _sandbox;
    std::filesystem::path _dir, _profile;
};

// Scenes loaded since start-up: a frame that loads one is a scene load.
long g_sceneLoads = 0;
void NoteSceneLoaded(Engine::Scene, Engine::LoadSceneMode) {
    ++g_sceneLoads;
}

// The program as `game --headless --data-dir DIR --device-profile FILE` builds it: from the boot
// scene through the menu into the heaviest level played alone, or (no level named) into the level list.
class Program : public PlayedBoard {
public:
    Program(Device& device, const Probes& probes = {}, const char* onlyLevel = kHeaviestLevel) {
        Engine::Debug::SetStderrEnabled(false);
        Engine::ApplicationOptions options;
        options.dataDir = device.FreshData();
        _app = std::make_unique<Engine::Application>(options);
        // After the Application, as the program loads it: a new one starts without a profile.
        Externals::DeviceProfile::Load(device.Profile());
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
        Engine::SceneManager::SceneLoaded() += &NoteSceneLoaded;
        _app->Start();
        Gameplay::SpriteShapes::Install();
        Engine::Renderer::InstallTextMeasurer();
        Gameplay::BootSdk();
        FlowPlay::Boot(onlyLevel);
    }
    ~Program() {
        Engine::SceneManager::SceneLoaded() -= &NoteSceneLoaded;
        _app.reset();
        Externals::DeviceProfile::Clear();
        Engine::Debug::SetStderrEnabled(true);
    }

    // Frames until the SDK is up, the platform's status is back, the score key is registered and
    // the level plays (the menu's play button and the tap to play on the way); `frame` is called
    // around each of them.
    template <class Frame> bool Open(Frame&& frame) {
        sockets.clear();
        auto started = [] { return FlowPlay::CurrentLevel() && FlowPlay::CurrentLevel()->LevelStarted(); };
        auto ready = [&] { return started() && SdkReady(); };
        for (int i = 0; i < 3000 && !ready(); ++i) {
            if (Gameplay::Level* current = FlowPlay::CurrentLevel(); current && !current->LevelStarted()) {
                if (FlowPlay::Settled(current)) FlowPlay::TapToPlay();
            } else if (auto* menu = Engine::GameObject::FindObjectOfType<Infrastructure::MainMenuLogic>();
                       !current && menu && !FlowPlay::Controller())
                menu->_menuGUI->NextButton()->ClickButton();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frame();
        }
        if (!ready()) return false;
        level = FlowPlay::CurrentLevel();
        root = level->GetGameObject();
        camera = Engine::Camera::Main();
        for (auto* socket : root->GetComponentsInChildren<Gameplay::Socket>())
            sockets.push_back(socket);
        return true;
    }
    bool Open() {
        return Open([this] { Step(); });
    }

    void Step() { _app->Step(kFrame); }

private:
    static bool SdkReady() {
        if (!TessorinSDK::TessorinMeta::IsInitialized()) return false;
        auto* api = TessorinSDK::TessorinMeta::GetServiceStatic<TessorinSDK::APIService>();
        auto* scores =
            TessorinSDK::TessorinMeta::Instance()->GetMetaComponent<TessorinSDK::ScoreStatSender>();
        auto* handler = scores ? scores->GetHandler() : nullptr;
        return api && api->IsStatusComplete() && handler && handler->scoreEncryption &&
               handler->scoreEncryption->IsKeySended();
    }

    std::unique_ptr<Engine::Application> _app;
};

// Log lines written on the frame thread: the SDK writes one for each event, reply and request.
class LogLines final : public Engine::LogSink {
public:
    LogLines() { Engine::Debug::AddSink(this); }
    ~LogLines() override { Engine::Debug::RemoveSink(this); }
    void Write(const Engine::LogEntry&) override { ++_count; }
    long Count() const { return _count; }

private:
    std::atomic<long> _count{0};
};

// What a frame did, seen from outside: the first that applies names it.
class FrameCause {
public:
    void Before(bool tapped) {
        _tapped = tapped;
        _loads = g_sceneLoads;
        _sent = TessorinApi::HttpTransport::Current().SentCount();
        _takenIn = TessorinApi::HttpTransport::Current().TakenInCount();
        _lines = _log.Count();
        _posted = Engine::MainThread::Pending();
        _contacts = Engine::Physics2D::ContactEventsDelivered();
        _lastTakenIn = _takenInBefore;
        _takenInBefore = _takenIn;
        _tweens = Engine::Tweens::LiveCount();
        _won = Won();
        _victory = VictoryShown();
    }
    // Null when nothing happened that a player would see or wait for.
    const char* After(bool boardChanged = false) const {
        if (g_sceneLoads != _loads) return "scene load";
        if (Won() != _won) return "level won";
        if (VictoryShown() != _victory) return "victory window";
        if (_tapped) return "tap";
        // A routine waiting on a reply resumes the frame after it was taken in.
        if (TessorinApi::HttpTransport::Current().TakenInCount() != _lastTakenIn) return "reply taken in";
        if (TessorinApi::HttpTransport::Current().SentCount() != _sent) return "request sent";
        if (_posted > 0) return "a worker's callback";
        if (boardChanged) return "hinge made or broken";
        if (Engine::Physics2D::ContactEventsDelivered() != _contacts) return "contact begun or ended";
        if (Engine::Tweens::LiveCount() != _tweens) return "tween started or ended";
        if (_log.Count() != _lines) return "log line written";
        return nullptr;
    }

private:
    static bool Won() {
        Gameplay::Level* level = FlowPlay::CurrentLevel();
        return level && level->LevelCompleted();
    }
    static bool VictoryShown() {
        UI::SceneUI* ui = UI::SceneUI::Instance();
        return ui && ui->VictoryWindow() && ui->VictoryWindow()->IsShown();
    }

    LogLines _log;
    bool _tapped = false, _won = false, _victory = false;
    long _loads = 0, _lines = 0;
    size_t _posted = 0;
    uint64_t _contacts = 0, _lastTakenIn = 0, _takenInBefore = 0;
    uint64_t _sent = 0, _takenIn = 0;
    int _tweens = 0;
};

struct FrameRecord {
    double us = 0;
    long allocations = 0;
    const char* cause = nullptr;
};

// One frame of the program, timed and its frame-thread allocations counted.
inline FrameRecord TimedFrame(Program& program) {
    FrameRecord record;
    Clock::time_point t0, t1;
    record.allocations = CountingAllocator::Count([&] {
        t0 = Clock::now();
        program.Step();
        t1 = Clock::now();
    });
    record.us = std::chrono::duration<double, std::micro>(t1 - t0).count();
    return record;
}

std::string Describe(const FrameRecord& frame) {
    char text[160];
    std::snprintf(text, sizeof text, "%.0f us, %ld allocations, %s", frame.us, frame.allocations,
                  frame.cause ? frame.cause : "nothing seen");
    return text;
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const size_t at = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

// Frames of the level at rest, paced at 60 a second as a player's are, so the store's commits
// and the SDK's timers come as they would: the frame-thread allocations per frame, and those of
// the frames where nothing was seen to happen (no request, reply, callback or log line of the SDK's
// timers).
struct RestAllocations {
    double perFrame = 0, perQuietFrame = 0;
};
RestAllocations AllocationsAtRest(Program& program, int frames) {
    long allocations = 0, quietAllocations = 0, quietFrames = 0;
    FrameCause cause;
    auto next = Clock::now();
    for (int i = 0; i < frames; ++i) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        cause.Before(false);
        const long made = TimedFrame(program).allocations;
        allocations += made;
        if (!cause.After()) {
            ++quietFrames;
            quietAllocations += made;
        }
    }
    return {static_cast<double>(allocations) / frames,
            quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0};
}

void BM_ProgramFramePlayed(benchmark::State& state) {
    const auto& moves = WinningMoves();
    if (!moves) {
        state.SkipWithError("the level solver finds no winning moves for the heaviest level");
        return;
    }
    Device device;
    std::unique_ptr<Program> program;
    std::unique_ptr<MirrorWorld> mirror;
    std::unique_ptr<Player> player;
    auto start = [&] {
        mirror.reset();
        program.reset();
        program = std::make_unique<Program>(device);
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
    // Three seconds at rest once the start-up's replies are in, after one of warm-up.
    AllocationsAtRest(*program, 60);
    const RestAllocations rest = AllocationsAtRest(*program, 180);
    state.counters["allocs_per_frame_at_rest"] = rest.perFrame;
    state.counters["allocs_per_quiet_frame_at_rest"] = rest.perQuietFrame;

    std::vector<double> frameUs, box2dUs;
    frameUs.reserve(1 << 16);
    box2dUs.reserve(1 << 16);
    long allocations = 0;
    int64_t plays = 0, mismatches = 0, allocating = 0, allocatingQuiet = 0;
    FrameRecord longest, longestQuietAllocating;
    int sinceTap = 0;
    // Frames after the win: the level's end, the victory window and its fade.
    int victoryFrames = -1;
    FrameCause cause;
    auto outline = Outline(*program);
    for (auto _ : state) {
        const bool tapped = victoryFrames < 0 && player->Before(*program);
        sinceTap = tapped ? 0 : sinceTap + 1;
        cause.Before(tapped);
        FrameRecord frame = TimedFrame(*program);
        // Untimed: the bare world makes and breaks the hinges the engine did.
        const auto now = Outline(*program);
        const bool boardChanged = now != outline;
        if (sinceTap < 3 || boardChanged) {
            outline = now;
            mirror->Follow(program->root, program->sockets);
            mismatches += mirror->DynamicBodies() != EngineDynamicBodies(program->root);
        }
        const auto t2 = Clock::now();
        mirror->Step();
        const auto t3 = Clock::now();
        frame.cause = cause.After(boardChanged);
        frameUs.push_back(frame.us);
        box2dUs.push_back(std::chrono::duration<double, std::micro>(t3 - t2).count());
        allocations += frame.allocations;
        if (frame.allocations > 0) {
            ++allocating;
            if (!frame.cause) {
                ++allocatingQuiet;
                if (frame.allocations > longestQuietAllocating.allocations) longestQuietAllocating = frame;
            }
        }
        if (frame.us > longest.us) longest = frame;

        if (victoryFrames >= 0) {
            UI::SceneUI* ui = UI::SceneUI::Instance();
            if (ui && ui->VictoryWindow()->IsShown()) ++victoryFrames;
            // The window's fade-in is over well within a second.
            if (victoryFrames < 60) continue;
            ++plays;
            victoryFrames = -1;
            state.PauseTiming();
            const bool again = start();
            state.ResumeTiming();
            if (!again) {
                state.SkipWithError("the program does not start the level again");
                break;
            }
            outline = Outline(*program);
            continue;
        }
        const Player::Outcome outcome = player->After(*program);
        if (outcome == Player::Outcome::Stuck) {
            state.SkipWithError(("the solver's moves " + LevelTesting::ToString(*moves) +
                                 " no longer win the heaviest level in the program")
                                    .c_str());
            break;
        }
        if (outcome == Player::Outcome::Won) victoryFrames = 0;
    }
    const double frames = static_cast<double>(std::max<size_t>(frameUs.size(), 1));
    const double frameMedian = Quantile(frameUs, 0.5), box2dMedian = Quantile(box2dUs, 0.5);
    state.counters["frame_median_us"] = frameMedian;
    state.counters["frame_p99_us"] = Quantile(frameUs, 0.99);
    state.counters["frame_max_us"] = longest.us;
    state.counters["box2d_median_us"] = box2dMedian;
    state.counters["box2d_p99_us"] = Quantile(box2dUs, 0.99);
    state.counters["ratio_median"] = box2dMedian > 0 ? frameMedian / box2dMedian : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    // Frames that allocate, and those of them where nothing was seen to happen (no tap, reply,
    // hinge, tween, win or window).
    state.counters["allocating_frames"] = static_cast<double>(allocating);
    state.counters["allocating_quiet_frames"] = static_cast<double>(allocatingQuiet);
    state.counters["plays"] = static_cast<double>(plays);
    state.counters["body_mismatches"] = static_cast<double>(mismatches);
    std::string label = "longest frame: " + Describe(longest);
    if (allocatingQuiet > 0) label += "; most allocating quiet frame: " + Describe(longestQuietAllocating);
    state.SetLabel(label);
}
BENCHMARK(BM_ProgramFramePlayed)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// Ten levels in one run of the program on a data folder on disk against the sandbox, each won by
// the solver's taps, through the victory window and its continue button into the next, with a
// round of internet probes at the start of each: HTTPS to a loopback server whose self-signed
// certificate the transport trusts, so each round loads the certificate store and makes a TLS
// handshake. Frames are paced at 60 a second, as a player's are, so the probes, replies and
// store commits overlap the frames they would. The longest frame is given with its cause.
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
    Device device;
    for (auto _ : state) {
        std::vector<FrameRecord> frames;
        frames.reserve(1 << 15);
        Program program(device, probes, "");
        FrameCause cause;
        auto frame = [&](bool tapped = false) {
            cause.Before(tapped);
            FrameRecord record = TimedFrame(program);
            record.cause = cause.After();
            frames.push_back(record);
        };
        if (!program.Open([&] { frame(); })) {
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
                frame(player.Before(program));
                outcome = player.After(program);
            }
            if (outcome == Player::Outcome::Stuck) {
                state.SkipWithError(("the solver's moves no longer win " + id).c_str());
                return;
            }
            ++won;
            // The victory window, its continue button, and the next board a frame or two later.
            auto paced = [&] {
                next += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(next);
                frame();
            };
            UI::SceneUI* ui = UI::SceneUI::Instance();
            for (int i = 0; i < 600 && ui && !ui->VictoryWindow()->IsShown(); ++i)
                paced();
            if (!ui || !ui->VictoryWindow()->IsShown()) {
                state.SkipWithError(("no victory window after " + id).c_str());
                return;
            }
            // A player reads the window for a second before the continue button.
            for (int i = 0; i < 60; ++i)
                paced();
            const int64_t previous = program.level->GetInstanceID();
            ui->VictoryWindow()->ContinueButton()->ClickButton();
            for (int i = 0; i < 600 && (!FlowPlay::CurrentLevel() ||
                                        FlowPlay::CurrentLevel()->GetInstanceID() == previous);
                 ++i)
                paced();
            if (!program.Open([&] { frame(); })) {
                state.SkipWithError("the program does not start the next level");
                return;
            }
        }
        std::vector<double> us;
        long allocations = 0;
        int over2ms = 0;
        FrameRecord longest, longestLoad, longestOther;
        for (const FrameRecord& f : frames) {
            us.push_back(f.us);
            allocations += f.allocations;
            const bool load = f.cause && std::string(f.cause) == "scene load";
            if (f.us > longest.us) longest = f;
            if (load && f.us > longestLoad.us) longestLoad = f;
            if (!load && f.us > longestOther.us) longestOther = f;
            over2ms += !load && f.us > 2000;
        }
        state.counters["levels"] = won;
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["probes_served"] = probesServed.load();
        state.counters["frame_median_us"] = Quantile(us, 0.5);
        state.counters["frame_p99_us"] = Quantile(us, 0.99);
        state.counters["frame_max_us"] = longest.us;
        state.counters["scene_load_max_us"] = longestLoad.us;
        state.counters["frame_max_not_load_us"] = longestOther.us;
        state.counters["frames_over_2ms_not_load"] = over2ms;
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations) / static_cast<double>(frames.size());
        // The cause of the longest frame is given when it is over 2 ms, and of the longest
        // other than a scene load.
        std::string label;
        if (longest.us > 2000) label = "longest frame: " + Describe(longest);
        if (longestOther.us > 2000 && longestOther.cause != longest.cause)
            label += (label.empty() ? "" : "; ") + std::string("longest but scene loads: ") +
                     Describe(longestOther);
        state.SetLabel(label);
    }
}
BENCHMARK(BM_SessionOfTenLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
