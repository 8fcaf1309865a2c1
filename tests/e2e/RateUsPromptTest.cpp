// The studio's rate-us prompt in the program, on the shipped timer (900 s to the first offer, 1,800 s
// from each offer to the next) run at a thousand times real time: a scripted tap declines the first
// offer, the second is rated, the store page is opened once, and neither the rest of the run nor a
// restart on the same data folder offers it again.

#include <string>

#include <gtest/gtest.h>

#include "ClickPlan.h"
#include "ProgramRun.h"
#include "Sandbox/SandboxServer.h"

namespace E2e {
namespace {

constexpr int kFramesPerSecond = 60;
// The shipped timer, in seconds of game time (data/assets/game/RateUsData.json).
constexpr int kFirstOffer = 900;
constexpr int kNextOffer = 1800;
// The popup's buttons in world units (its panel is centred on the screen): "Later" and "Rate".
constexpr Engine::Vector2 kLater{0, -1.46f};
constexpr Engine::Vector2 kRate{0, -0.79f};
// Past each offer, for the menu's load after the script's first frame and the popup's entrance.
constexpr int kMargin = 10 * kFramesPerSecond;
constexpr const char* kStoreLine = "[SystemUrl] open https://store.example.com/store/apps/details";

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(EndToEnd, TheRateUsPromptComesBackAfterADeclineAndNeverAfterARating) {
    const auto dir = FreshDir("rate_us");
    Sandbox::SandboxServer sandbox;
    sandbox.Start();
    WriteText(dir / "device_profile.json", DeviceProfileFor(sandbox.BaseUrl()));
    ScriptWriter script;
    script.PressAfter(kFirstOffer * kFramesPerSecond + kMargin, kLater);
    script.PressAfter(kNextOffer * kFramesPerSecond, kRate);
    WriteText(dir / "rate_us.clicks", script.Text());
    const int boot = 20 * kFramesPerSecond;
    auto runFor = [&](int frames, const std::string& clicks, const std::string& logName) {
        std::vector<std::string> args = {"--data-dir",       (dir / "data").string(),
                                         "--device-profile", (dir / "device_profile.json").string(),
                                         "--speed",          "1000",
                                         "--frames",         std::to_string(frames)};
        if (!clicks.empty()) args.insert(args.end(), {"--script-clicks", clicks});
        ProgramRun run(args, dir / logName);
        EXPECT_GT(run.pid(), 0);
        EXPECT_EQ(run.Wait(), 0);
        return ReadText(dir / logName);
    };

    // A third offer would have come a period after the second.
    const std::string first = runFor(boot + script.Frames() + kNextOffer * kFramesPerSecond,
                                     (dir / "rate_us.clicks").string(), "first.log");
    StoredPrefs prefs = ReadPrefs(dir / "data" / "prefs.sqlite");
    ASSERT_TRUE(prefs.opens) << prefs.problem;
    EXPECT_EQ(prefs.Int("IntDataValue _offerNumber"), 2) << "log: " << (dir / "first.log");
    EXPECT_EQ(prefs.Int("IntDataValue _numberOfSessionsBeforeShowRateUs"), 5) << "the decline's count";
    EXPECT_EQ(prefs.Int("NeverShowPopup"), 1);
    EXPECT_EQ(Count(first, kStoreLine), 1u) << "log: " << (dir / "first.log");

    // The restart's timer would offer after its first period.
    const std::string second = runFor(boot + (kFirstOffer + 100) * kFramesPerSecond, "", "second.log");
    sandbox.Stop();
    prefs = ReadPrefs(dir / "data" / "prefs.sqlite");
    ASSERT_TRUE(prefs.opens) << prefs.problem;
    EXPECT_EQ(prefs.Int("IntDataValue _offerNumber"), 2);
    EXPECT_EQ(Count(second, kStoreLine), 0u);
}

} // namespace
} // namespace E2e
