// Progress survives a kill: the program plays won levels on one data folder and is killed with
// SIGKILL at moments of a fixed-seed random schedule; after each kill the preference store must
// open whole and hold at least the level the program last reported loaded.
// E2E_KILLS sets how many kills (default 20); E2E_KILL_SEED the schedule's seed.

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "ClickPlan.h"
#include "ProgramRun.h"
#include "Sandbox/SandboxServer.h"

namespace E2e {
namespace {

int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

TEST(EndToEnd, StoredLevelSurvivesKillsDuringPlay) {
    constexpr int kPlanned = 10;
    const int kills = EnvInt("E2E_KILLS", 20);
    std::mt19937 random(static_cast<unsigned>(EnvInt("E2E_KILL_SEED", 20261229)));
    std::map<int, LevelPlan> plans;
    for (int number = 1; number <= kPlanned; ++number) {
        auto plan = PlanLevel(LevelId(number));
        ASSERT_TRUE(plan) << "no winning moves for " << LevelId(number);
        plans.emplace(number, std::move(*plan));
    }
    const auto dir = std::filesystem::path(E2E_WORK_DIR) / "kills";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto data = dir / "data";
    const auto store = data / "prefs.sqlite";

    Sandbox::SandboxServer sandbox;
    sandbox.Start();
    WriteText(dir / "device_profile.json", DeviceProfileFor(sandbox.BaseUrl()));

    // Most kills land inside play; some before the first save, some between levels.
    std::uniform_int_distribution<int> delayMs(50, 1600);
    int stored = 0, fresh = 0, advanced = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int level = 1, lives = 1;
        if (std::filesystem::exists(store)) {
            const StoredPrefs prefs = ReadPrefs(store);
            level = prefs.Int("Level").value_or(1);
            lives = prefs.Int("IntDataValue Health").value_or(1);
        }
        // Past the scripted levels the list may shuffle, and a level left by a kill costs a life
        // (with none left the menu asks for lives): a new install starts over.
        if (level >= kPlanned || lives <= 1) {
            std::filesystem::remove_all(data);
            level = stored = 1;
            ++fresh;
        }
        const auto script = dir / "play.clicks";
        WriteText(script, ScriptFor(plans, level, kPlanned).text);
        const auto logFile = dir / "game.log";
        {
            ProgramRun run({"--data-dir", data.string(), "--device-profile",
                            (dir / "device_profile.json").string(), "--script-clicks", script.string(),
                            "--speed", "20"},
                           logFile);
            ASSERT_GT(run.pid(), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
            ASSERT_FALSE(run.Ended()) << "the program ended before its kill:\n" << ReadText(logFile);
            run.Kill();
        }
        const std::string log = ReadText(logFile);
        ASSERT_EQ(log.find("is damaged"), std::string::npos) << log;
        ASSERT_TRUE(SetAsideFiles(data).empty());
        const int reached = LastLevelLoaded(log);
        if (!std::filesystem::exists(store)) {
            // Killed before its first save: nothing played, nothing to lose.
            ASSERT_LE(reached, 1) << log;
            std::printf("kill %d: started at level %d, loaded level %d, nothing stored\n", kill, level,
                        reached);
            continue;
        }
        const StoredPrefs prefs = ReadPrefs(store);
        ASSERT_TRUE(prefs.opens) << prefs.problem;
        const int now = prefs.Int("Level").value_or(1);
        ASSERT_GE(now, reached) << "the program had loaded level " << reached << "\n" << log;
        ASSERT_GE(now, stored) << "the stored level went back";
        advanced += now > level;
        std::printf("kill %d: started at level %d, loaded level %d, stored level %d\n", kill, level, reached,
                    now);
        stored = now;
    }
    // The program itself opens what the last kill left, without setting it aside.
    {
        ProgramRun run({"--data-dir", data.string(), "--device-profile",
                        (dir / "device_profile.json").string(), "--speed", "20", "--frames", "30"},
                       dir / "game.log");
        ASSERT_GT(run.pid(), 0);
        EXPECT_EQ(run.Wait(), 0);
    }
    EXPECT_EQ(ReadText(dir / "game.log").find("is damaged"), std::string::npos);
    EXPECT_TRUE(SetAsideFiles(data).empty());
    std::printf("%d kills, %d fresh installs, %d runs that stored progress, last stored level %d\n", kills,
                fresh, advanced, stored);
}

} // namespace
} // namespace E2e
