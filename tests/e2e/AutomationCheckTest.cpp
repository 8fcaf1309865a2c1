// The program against a sandbox, tapped every three seconds on a device that never moves: after
// ten minutes the menu's play button opens the human check, a tap on its wrong button blocks the
// player, and after a restart the block still stands: no level starts and nothing is scored, while
// the check's own events and the heartbeat reach the platform.

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

#include "ClickPlan.h"
#include "ProgramRun.h"
#include "Sandbox/SandboxServer.h"

namespace E2e {
namespace {

// An empty spot of the menu, between the title and the level caption.
constexpr Engine::Vector2 kMenuEmpty{0, 1.5f};
// The check's wrong button, fixed under the area where the correct one is placed at random.
constexpr Engine::Vector2 kCheckWrong{0, -2.917f};

size_t CountWith(const std::vector<std::string>& messages, const std::string& part) {
    return static_cast<size_t>(std::count_if(messages.begin(), messages.end(), [&](const std::string& m) {
        return m.find(part) != std::string::npos;
    }));
}

TEST(EndToEnd, TapsOnAStillDeviceOpenTheCheckAndAWrongAnswerBlocksAcrossARestart) {
    const auto dir = FreshDir("automation_check");
    ScriptWriter clicker;
    clicker.PressAfter(60, kMenuEmpty);
    for (int tap = 0; tap < 205; ++tap) // 615 s of taps 3 s apart
        clicker.PressAfter(180, kMenuEmpty);
    clicker.PressAfter(180, kMenuPlay);   // the check is armed: play opens it
    clicker.PressAfter(300, kCheckWrong); // after its three-second countdown
    WriteText(dir / "taps.clicks", clicker.Text());
    ScriptWriter play;
    play.PressAfter(120, kMenuPlay);
    WriteText(dir / "play.clicks", play.Text());

    Sandbox::SandboxServer sandbox;
    sandbox.Start();
    WriteText(dir / "device_profile.json", DeviceProfileFor(sandbox.BaseUrl()));
    auto runGame = [&](const std::string& clicks, int frames, const std::string& logName) {
        ProgramRun run({"--data-dir", (dir / "data").string(), "--device-profile",
                        (dir / "device_profile.json").string(), "--script-clicks", (dir / clicks).string(),
                        "--speed", "1000", "--frames", std::to_string(frames)},
                       dir / logName);
        EXPECT_GT(run.pid(), 0);
        return run.pid() > 0 ? run.Wait() : -1;
    };
    // The boot's frames come before the script's; then two seconds for the last events to go out.
    ASSERT_EQ(runGame("taps.clicks", clicker.Frames() + 3000, "first.log"), 0);
    const std::string first = ReadText(dir / "first.log");
    EXPECT_NE(first.find("FraudDetectorHandler: Automation check triggered! Blocker (check) enabled!"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("FraudDetectorHandler: BLOCKED!"), std::string::npos) << first;

    const StoredPrefs prefs = ReadPrefs(dir / "data" / "prefs.sqlite");
    ASSERT_TRUE(prefs.opens) << prefs.problem;
    EXPECT_EQ(prefs.Int("isClBlock"), 1);
    EXPECT_EQ(prefs.Int("ClBCounter"), 1);
    EXPECT_EQ(prefs.Int("PopupPending"), 0);

    ASSERT_EQ(runGame("play.clicks", play.Frames() + 1200, "second.log"), 0);
    sandbox.Stop();
    const std::string second = ReadText(dir / "second.log");
    EXPECT_EQ(second.find("LoadLevel"), std::string::npos) << "no level starts while blocked\n" << second;
    EXPECT_TRUE(sandbox.RequestsTo("/webhooks/game-score").empty());

    const auto messages = sandbox.Events().Messages();
    EXPECT_EQ(CountWith(messages, "\"event\":\"automation_check_triggered\""), 1u);
    EXPECT_EQ(CountWith(messages, "\"event\":\"automation_blocker_false_input\""), 1u);
    EXPECT_GT(CountWith(messages, "\"event\":\"gyro_heartbeat\""), 50u) << "every 10 s, blocked or not";
}

} // namespace
} // namespace E2e
