#pragma once

// Click scripts that play the level list from a given level on: each level's moves found by the
// level tests' solver, replayed once in a level session to learn when each tap lands, then
// written as the program's script of fixed-step frames (1/60 s each, as `--speed` runs them).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/puzzle/levels/LevelSolver.h"

namespace E2e {

// A tap at this many game seconds after the level's start.
struct TimedTap {
    double at = 0;
    Engine::Vector2 world;
};

struct LevelPlan {
    std::vector<TimedTap> taps;
    // Game seconds from the start until the session has seen the win.
    double end = 0;
};

inline std::string LevelId(int number) {
    char id[32];
    std::snprintf(id, sizeof id, "level_%02d", number);
    return id;
}

// The solver's moves replayed with the session's own waits, the time of each press noted.
inline std::optional<LevelPlan> PlanLevel(const std::string& id) {
    const auto moves = LevelTesting::LevelSolver(id, {}).Solve().moves;
    if (!moves) return std::nullopt;
    LevelTesting::LevelSession session(id);
    if (!session.Loaded()) return std::nullopt;
    LevelPlan plan;
    auto now = [&] { return static_cast<double>(session.PlayedSeconds()); };
    auto tap = [&](int socket) {
        const Engine::Vector3 at = session.SocketAt(socket)->GetTransform()->GetPosition();
        plan.taps.push_back({now(), {at.x, at.y}});
        session.Tap(socket);
    };
    for (const LevelTesting::Move& move : *moves) {
        if (move.Buys()) {
            tap(move.to);
            session.Settle();
            continue;
        }
        tap(move.from);
        for (int i = 0; i < LevelTesting::LevelSession::kWaitCap && !session.Takes(move.to); ++i)
            session.Step();
        tap(move.to);
        session.Settle();
    }
    if (!session.Won()) return std::nullopt;
    plan.end = now();
    return plan;
}

// Where the program's screens take their taps, in world units.
inline constexpr Engine::Vector2 kMenuPlay{0, -1};
// The tap-to-play overlay's button, clear of the booster row.
inline constexpr Engine::Vector2 kTapToPlay{0, -2.8f};
inline constexpr Engine::Vector2 kVictoryContinue{0, -2};

class ScriptWriter {
public:
    // A press `frames` frames after the previous one (the script counts from its release).
    void PressAfter(int frames, Engine::Vector2 world) {
        char line[96];
        std::snprintf(line, sizeof line, "%d %.3f %.3f\n", frames < kPressLength ? 0 : frames - kPressLength,
                      world.x, world.y);
        _text += line;
        _frames += std::max(frames, kPressLength);
    }
    const std::string& Text() const { return _text; }
    // Frames from the start until the last press has been released.
    int Frames() const { return _frames; }

private:
    // A press, the two frames it is held, and the release's frame.
    static constexpr int kPressLength = 3;
    std::string _text;
    int _frames = 0;
};

struct Script {
    std::string text;
    int frames = 0;
};

// From the menu, the levels `first` to `last` of the list, each won and continued.
inline Script ScriptFor(const std::map<int, LevelPlan>& plans, int first, int last) {
    constexpr double kFrame = 1.0 / 60.0;
    ScriptWriter script;
    script.PressAfter(60, kMenuPlay);
    int untilTapToPlay = 120;
    for (int number = first; number <= last; ++number) {
        const LevelPlan& plan = plans.at(number);
        // The level starts on the tap to play; the session started it at time 0.
        script.PressAfter(untilTapToPlay, kTapToPlay);
        int previous = 0;
        for (const TimedTap& tap : plan.taps) {
            // Ten frames of margin for the board's start-up before the first move.
            const int at = static_cast<int>(std::ceil(tap.at / kFrame)) + 10;
            script.PressAfter(at - previous, tap.world);
            previous = at;
        }
        // The victory window shows after the last plank has fallen and its own entrance.
        const int end = static_cast<int>(std::ceil(plan.end / kFrame)) + 10;
        script.PressAfter(end - previous + 240, kVictoryContinue);
        untilTapToPlay = 120;
    }
    return {script.Text(), script.Frames()};
}

// From the menu, the first level won and continued; none when no winning moves were found.
inline std::optional<Script> FirstLevelScript() {
    auto plan = PlanLevel(LevelId(1));
    if (!plan) return std::nullopt;
    std::map<int, LevelPlan> plans;
    plans.emplace(1, std::move(*plan));
    return ScriptFor(plans, 1, 1);
}

} // namespace E2e
