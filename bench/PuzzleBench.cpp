// Frame cost of the puzzle board: the heaviest level, at rest and played through, against a bare
// Box2D world of the same bodies, and generated boards of growing size per plank.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "BoardPlay.h"
#include "Engine/Engine.h"
#include "flow/state/PauseManager.h"
#include "game/puzzle/levels/LevelSolver.h"
#include "play/SoundBank.h"
#include "puzzle/board/ClickHandler.h"
#include "puzzle/board/PlankHolder.h"
#include "puzzle/board/SocketHolder.h"
#include "puzzle/items/Plank.h"
#include "puzzle/items/Socket.h"
#include "puzzle/level/Level.h"
#include "puzzle/level/LevelBuilder.h"
#include "puzzle/resources/LevelDurationConfig.h"

namespace {

using namespace BoardPlay;
using Clock = std::chrono::steady_clock;

// The game scene around a level: the main camera and the tap handler, the level's services bound.
class Board : public PlayedBoard {
public:
    Board() {
        Engine::Debug::SetStderrEnabled(false);
        _app = std::make_unique<Engine::Application>();
        _app->Start();
        auto* cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->SetOrthographicSize(5.0f);
        Engine::GameObject::Create("Click Handler")->AddComponent<Gameplay::ClickHandler>();
        // As in the game's scene: without one, every sound would look for it among all objects.
        Gameplay::SoundBank::MakeManager();
        auto& container = Engine::DiContainer::Project();
        container.BindInstance(std::make_shared<Infrastructure::PauseManager>());
        container.BindInstance(std::make_shared<Gameplay::LevelDurationConfig>());
    }
    ~Board() {
        _app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    // Instantiates the template and runs the level's start-up until play begins.
    bool Open(Engine::GameObject* levelTemplate) {
        if (!levelTemplate) return false;
        root = Engine::DiContainer::Project().InstantiateAndInject(levelTemplate);
        level = root->GetComponent<Gameplay::Level>();
        if (!level) return false;
        for (auto* socket : root->GetComponentsInChildren<Gameplay::Socket>())
            sockets.push_back(socket);
        for (int i = 0; i < 60 && !level->GetPlankHolder()->IsSubscribed(); ++i)
            Step();
        level->StartGameProcess();
        for (int i = 0; i < 25; ++i)
            Step();
        return true;
    }

    void Step() { _app->Step(kFrame); }

private:
    std::unique_ptr<Engine::Application> _app;
};

// The heaviest level while a player keeps lifting a bolt and putting it back (each lift and
// each return toggles the socket's hinges), against a Box2D world of the same bodies and hinges.
void BM_HeaviestLevelFrame(benchmark::State& state) {
    Board board;
    if (!board.Open(Gameplay::LevelBuilder::Load(kHeaviestLevel))) {
        state.SkipWithError("level does not load");
        return;
    }
    std::vector<Gameplay::Socket*> bolted;
    for (auto* socket : board.sockets)
        if (socket->Bolted()) bolted.push_back(socket);
    MirrorWorld mirror(board.root);
    Gameplay::SocketHolder* holder = board.level->GetSocketHolder();
    Gameplay::Socket* tapped = nullptr;

    double engineSeconds = 0, box2dSeconds = 0;
    int64_t frame = 0;
    size_t next = 0;
    for (auto _ : state) {
        // A tap every half second, on the bolts in turn: the first lifts it, the second puts it back.
        const int64_t phase = frame % 25;
        if (phase == 0) {
            tapped = bolted[(next / 2) % bolted.size()];
            Press(board, tapped, true);
        }
        const bool holding = holder->CurrentBolt() != nullptr;
        if (phase == 1) {
            Press(board, bolted[(next / 2) % bolted.size()], false);
            ++next;
        }
        const auto t0 = Clock::now();
        board.Step();
        const auto t1 = Clock::now();
        mirror.Step();
        const auto t2 = Clock::now();
        // The same joint changes, untimed. Only taps change this level's hinges (replaying after
        // every frame makes the same joints), and a walk of the level every frame would only
        // cool the caches of the engine's next frame.
        if (holding && !holder->CurrentBolt()) mirror.Relock(tapped);
        if (phase < 3) mirror.Replay(board.root);
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        box2dSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++frame;
    }
    const double frames = static_cast<double>(frame);
    state.counters["frame_us"] = engineSeconds / frames * 1e6;
    state.counters["box2d_us"] = box2dSeconds / frames * 1e6;
    state.counters["ratio"] = box2dSeconds > 0 ? engineSeconds / box2dSeconds : 0;
    state.counters["bodies"] = mirror.bodies;
    state.counters["fixtures"] = mirror.fixtures;
    state.counters["joints"] = mirror.joints;
    state.counters["joints_broken"] = mirror.brokenJoints;
}
BENCHMARK(BM_HeaviestLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The heaviest level played to its end again and again, as a player wins it: planks swing
// free, fall and leave, against a Box2D world that follows the same hinges, pins and bodies.
void BM_HeaviestLevelPlayed(benchmark::State& state) {
    const auto& moves = WinningMoves();
    if (!moves) {
        state.SkipWithError("the level solver finds no winning moves for the heaviest level");
        return;
    }
    std::unique_ptr<Board> board;
    std::unique_ptr<MirrorWorld> mirror;
    std::unique_ptr<Player> player;
    auto start = [&] {
        // The bare world points into the engine's objects: it goes first.
        mirror.reset();
        board.reset();
        board = std::make_unique<Board>();
        if (!board->Open(Gameplay::LevelBuilder::Load(kHeaviestLevel))) return false;
        mirror = std::make_unique<MirrorWorld>(board->root);
        mirror->Follow(board->root, board->sockets);
        player = std::make_unique<Player>(*moves);
        return true;
    };
    if (!start()) {
        state.SkipWithError("level does not load");
        return;
    }

    double engineSeconds = 0, box2dSeconds = 0;
    int64_t frames = 0, playedFrames = 0, plays = 0, follows = 0, mismatches = 0;
    int removedBodies = 0, joints = 0, brokenJoints = 0;
    auto tally = [&] {
        removedBodies += mirror->removedBodies;
        joints += mirror->joints;
        brokenJoints += mirror->brokenJoints;
    };
    int sinceTap = 0;
    auto outline = Outline(*board);
    for (auto _ : state) {
        sinceTap = player->Before(*board) ? 0 : sinceTap + 1;
        const auto t0 = Clock::now();
        board->Step();
        const auto t1 = Clock::now();
        // Untimed, and only after frames that may have changed something: a walk of the level
        // every frame would cool the caches of both steps.
        const auto now = Outline(*board);
        if (sinceTap < 3 || now != outline) {
            outline = now;
            mirror->Follow(board->root, board->sockets);
            mismatches += mirror->DynamicBodies() != EngineDynamicBodies(board->root);
            ++follows;
        }
        const auto t2 = Clock::now();
        mirror->Step();
        const auto t3 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        box2dSeconds += std::chrono::duration<double>(t3 - t2).count();
        ++frames;

        const Player::Outcome outcome = player->After(*board);
        if (outcome == Player::Outcome::Stuck) {
            const size_t made = player->MovesMade();
            const std::string where = made < moves->size()
                                          ? "move " + std::to_string(made + 1) + " does not take"
                                          : "the level does not end after the last move";
            state.SkipWithError(("the solver's moves " + LevelTesting::ToString(*moves) +
                                 " no longer win the heaviest level: " + where)
                                    .c_str());
            break;
        }
        if (outcome == Player::Outcome::Won) {
            ++plays;
            playedFrames = frames;
            tally();
            if (!start()) {
                state.SkipWithError("level does not load again");
                break;
            }
            outline = Outline(*board);
        }
    }
    tally();
    const double n = static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["frame_us"] = engineSeconds / n * 1e6;
    state.counters["box2d_us"] = box2dSeconds / n * 1e6;
    state.counters["ratio"] = box2dSeconds > 0 ? engineSeconds / box2dSeconds : 0;
    state.counters["plays"] = static_cast<double>(plays);
    state.counters["frames_per_play"] =
        plays > 0 ? static_cast<double>(playedFrames) / static_cast<double>(plays) : 0;
    state.counters["follows"] = static_cast<double>(follows);
    state.counters["body_mismatches"] = static_cast<double>(mismatches);
    state.counters["bodies_removed"] = removedBodies;
    state.counters["joints"] = joints;
    state.counters["joints_broken"] = brokenJoints;
}
BENCHMARK(BM_HeaviestLevelPlayed)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A board of planks two units apart, each hinged to a bolt at one end with its other hole
// over a free socket: every plank swings for good, over its own and its neighbour's free
// socket, so hinges, pins and socket areas all stay busy.
Gameplay::LevelSpec GeneratedBoard(int planks) {
    Gameplay::LevelSpec description;
    description.id = "bench_" + std::to_string(planks);
    description.time = 1e6f;
    const int columns = 3;
    for (int i = 0; i < planks; ++i) {
        const float x = -2.0f + 2.0f * static_cast<float>(i % columns);
        const float y = 3.0f - 2.0f * static_cast<float>(i / columns);
        const int pivot = static_cast<int>(description.sockets.size());
        description.sockets.push_back({.position = {x - 0.5f, y}, .bolt = true});
        description.sockets.push_back({.position = {x + 0.5f, y}});
        Gameplay::PlankSpec plank;
        plank.size = {1.5f, 0.4f};
        plank.position = {x, y};
        plank.holes = {pivot, pivot + 1};
        description.planks.push_back(plank);
    }
    return description;
}

constexpr int kSettleFrames = 60;
constexpr int kTimedFrames = 300;

double g_perPlankAt20 = 0;
double g_box2dPerPlankAt20 = 0;

void BM_GeneratedBoardFrame(benchmark::State& state) {
    const int planks = static_cast<int>(state.range(0));
    Board board;
    const Gameplay::LevelSpec description = GeneratedBoard(planks);
    const std::string name = "Bench/" + description.id;
    if (!Engine::Templates::Has(name))
        Engine::Templates::Register(name, [description](Engine::GameObject* root) {
            Gameplay::LevelBuilder::Build(description, root);
        });
    if (!board.Open(Engine::Templates::Get(name))) {
        state.SkipWithError("board does not build");
        return;
    }

    // The bare world of the same bodies is stepped beside the engine's, frame by frame, so that
    // both meet the same state of the caches.
    MirrorWorld mirror(board.root);
    // Every size is timed over the same frames after the build, past the first second, when every
    // plank leaves its socket and starts to swing.
    for (int i = 0; i < kSettleFrames; ++i) {
        board.Step();
        mirror.Step();
    }
    double seconds = 0, box2dSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        board.Step();
        const auto t1 = Clock::now();
        mirror.Step();
        const auto t2 = Clock::now();
        seconds += std::chrono::duration<double>(t1 - t0).count();
        box2dSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    const double perPlank = seconds / static_cast<double>(frames) / planks * 1e6;
    const double box2dPerPlank = box2dSeconds / static_cast<double>(frames) / planks * 1e6;
    state.counters["per_plank_us"] = perPlank;
    state.counters["box2d_per_plank_us"] = box2dPerPlank;
    if (planks == 20) {
        g_perPlankAt20 = perPlank;
        g_box2dPerPlankAt20 = box2dPerPlank;
    }
    if (planks != 20 && g_perPlankAt20 > 0) {
        state.counters["growth_vs_20"] = perPlank / g_perPlankAt20;
        state.counters["box2d_growth_vs_20"] = box2dPerPlank / g_box2dPerPlankAt20;
    }
    state.counters["on_board"] = static_cast<double>(board.level->GetPlankHolder()->Planks().size());
}
// Each size over the same frames of game time, as a board's planks swing less and less and
// Box2D puts what rests to sleep; building the big board takes seconds.
BENCHMARK(BM_GeneratedBoardFrame)
    ->Arg(20)
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTimedFrames);

} // namespace

BENCHMARK_MAIN();
