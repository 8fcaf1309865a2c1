// The program on a device at API level 33 whose player denies the notification permission: the
// two stored keys and the decision event the hosted analytics service was given.

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "Sandbox/SandboxServer.h"

namespace E2e {
namespace {

// Runs the whole program once and checks the denial in three places: the preference store, the
// analytics file and the program's log.
TEST(EndToEnd, ADeniedNotificationPermissionIsStoredAndReportedOnce) {
    const auto dir = FreshDir("notifications_denied");
    Sandbox::SandboxServer sandbox;
    sandbox.Start();
    std::string profile = DeviceProfileFor(sandbox.BaseUrl());
    // Position 1 is just after the profile's opening brace, so these members come first; their
    // trailing comma joins them to the "internet" member that follows.
    profile.insert(1, R"("device": {"apiLevel": 33}, "notifications": {"answer": "denied", "answerFrames": 3},
)");
    WriteText(dir / "device_profile.json", profile);
    ProgramRun run({"--data-dir", (dir / "data").string(), "--device-profile",
                    (dir / "device_profile.json").string(), "--speed", "8", "--frames", "600"},
                   dir / "game.log");
    // A failed start leaves pid 0, so the test must end here rather than wait on it.
    ASSERT_GT(run.pid(), 0);
    const int status = run.Wait();
    sandbox.Stop();
    const std::string log = ReadText(dir / "game.log");
    ASSERT_EQ(status, 0) << log;

    const StoredPrefs prefs = ReadPrefs(dir / "data" / "prefs.sqlite");
    ASSERT_TRUE(prefs.opens) << prefs.problem;
    // Int gives an empty optional for a missing key, so this passes only when a 0 was really
    // stored.
    EXPECT_EQ(prefs.Int("notification_Android_granted"), 0);
    EXPECT_EQ(prefs.Int("notification_Android_denied"), 1);

    const std::string events = ReadText(dir / "data" / "analytics_events.jsonl");
    size_t decisions = 0;
    std::string decision;
    std::istringstream lines(events);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"notifications_user_decision\"") == std::string::npos) continue;
        ++decisions;
        // Keeps the last match, which is the sole one when the count below is 1.
        decision = line;
    }
    EXPECT_EQ(decisions, 1u) << events;
    EXPECT_NE(decision.find(R"("value":"reject")"), std::string::npos) << decision;
    EXPECT_NE(log.find("[PushController] Logged notifications_user_decision: reject"), std::string::npos)
        << log;
}

} // namespace
} // namespace E2e
