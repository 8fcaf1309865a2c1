// The game's levels, each won through the real board by taps that a search over the game finds.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/puzzle/levels/LevelSolver.h"

namespace LevelTesting {
namespace {

const std::vector<std::string> kLevels = {
    "level_01", "level_02", "level_03", "level_04", "level_05", "level_06", "level_07", "level_08",
    "level_09", "level_10", "level_11", "level_12", "bonus_01",
    // The board items: chains, keys and padlocks, a reward lock
    // and a rotating socket, power sockets and magnets.
    "level_chains", "level_keys", "level_reward_lock", "level_magnets", "level_workshop"};

bool InView(Engine::Camera* camera, Engine::Vector3 world) {
    const Engine::Vector3 v = camera->WorldToViewportPoint(world);
    return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

class AuthoredLevel : public ::testing::TestWithParam<std::string> {};

// Nothing falls, slides or leaves before the first tap; the whole board is on the portrait
// screen, and no two tap zones overlap (one press would tap both sockets).
TEST_P(AuthoredLevel, StartsAtRestOnTheScreen) {
    LevelSession session(GetParam());
    ASSERT_TRUE(session.Loaded());
    Engine::Camera* camera = session.GetCamera();

    for (int i = 0; i < session.PlankCount(); ++i) {
        SCOPED_TRACE("plank " + std::to_string(i));
        ASSERT_TRUE(session.OnBoard(i));
        const Engine::Bounds bounds = session.PlankAt(i)->_spriteRenderer->GetBounds();
        EXPECT_TRUE(InView(camera, bounds.Min()) && InView(camera, bounds.Max()));
    }
    EXPECT_TRUE(session.Resting());
    EXPECT_FALSE(session.Won());

    const float zone = 2 * Gameplay::LevelBuilder::ClickZoneRadius;
    for (int i = 0; i < session.SocketCount(); ++i) {
        SCOPED_TRACE("socket " + std::to_string(i));
        const Engine::Vector3 at = session.SocketAt(i)->GetTransform()->GetPosition();
        EXPECT_TRUE(InView(camera, at));
        for (int k = 0; k < i; ++k)
            EXPECT_GE((at - session.SocketAt(k)->GetTransform()->GetPosition()).Magnitude(), zone)
                << "socket " << k;
    }
    EXPECT_TRUE(session.Logs().Messages(Engine::LogLevel::Error).empty());
}

TEST_P(AuthoredLevel, WonByTapsBeforeTheTimeRunsOut) {
    const SolverResult found = LevelSolver(GetParam(), {}).Solve();
    ASSERT_TRUE(found.moves) << "no winning moves after " << found.positions << " positions";

    LevelSession session(GetParam());
    ASSERT_TRUE(session.Loaded());
    for (const Move& move : *found.moves)
        ASSERT_TRUE(session.Play(move)) << move.from << ">" << move.to << " of " << ToString(*found.moves);

    EXPECT_TRUE(session.Won()) << ToString(*found.moves);
    EXPECT_EQ(session.Completions(), 1);
    EXPECT_EQ(session.Losses(), 0);
    const Gameplay::LevelTimer* timer = session.GetLevel()->GetLevelTimer();
    EXPECT_FALSE(timer->TimeIsOut());
    EXPECT_LT(session.PlayedSeconds(), timer->MaxTime());
    EXPECT_TRUE(session.Logs().Messages(Engine::LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, AuthoredLevel, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace LevelTesting
