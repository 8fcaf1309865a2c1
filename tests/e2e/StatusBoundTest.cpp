// The program from the boot scene against a sandbox whose status call never answers: the SDK's
// wait for the status and the start-up's own wait are bounded, so the menu still comes.

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "Sandbox/SandboxServer.h"

namespace E2e {
namespace {

TEST(EndToEnd, WithAStatusThatNeverAnswersTheMenuComesWithinTheBounds) {
    const auto dir = FreshDir("status_never_answers");
    Sandbox::SandboxServer sandbox;
    sandbox.Start();
    sandbox.AddFault("/android/status/v2", Sandbox::Fault::Stall(1000));
    WriteText(dir / "device_profile.json", DeviceProfileFor(sandbox.BaseUrl()));
    // The meta service's 10 s and the start-up's 10 s overlap, both counted from the start: the menu
    // comes soon after 10 s of the program's time. 14 s, paced well faster than real time, stay far
    // inside the status request's own time-outs (before the bounds the menu waited for all five).
    constexpr int kFrames = 14 * 60;
    ProgramRun run({"--data-dir", (dir / "data").string(), "--device-profile",
                    (dir / "device_profile.json").string(), "--speed", "8", "--frames",
                    std::to_string(kFrames)},
                   dir / "game.log");
    ASSERT_GT(run.pid(), 0);
    const int status = run.Wait();
    const size_t statusRequests = sandbox.RequestsTo("/android/status/v2").size();
    sandbox.Stop();
    const std::string log = ReadText(dir / "game.log");
    ASSERT_EQ(status, 0) << log;

    EXPECT_EQ(statusRequests, 1u) << "one status request, held without an answer";
    EXPECT_NE(log.find("MetaService: No status reply within 10 s; starting without it"), std::string::npos)
        << log;
    EXPECT_NE(log.find("No status reply from the platform within 10 s"), std::string::npos) << log;
    EXPECT_NE(log.find("[ScreenStatus] CurrentScreen sets MainMenu"), std::string::npos) << log;
}

} // namespace
} // namespace E2e
