// The program from the boot scene against a sandbox with bonus offers. The end-game offer: levels
// are won until the level-end hook's turn comes (every endGameReplaceNthInter-th interstitial
// chance, a rewarded video ready), the bonus popup opens in the interstitial's place, a scripted tap
// claims it, the stand-in's video runs to its end, the sandbox records the consume and pushes the
// balance, and the "+N" toast stands at the top of the screenshot. The inactivity offer: its popup
// at start-up after a long absence. The frames stay in the tests' folders for a look.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ClickPlan.h"
#include "Engine/Renderer.h"
#include "ProgramRun.h"
#include "Sandbox/OfferBook.h"
#include "Sandbox/SandboxServer.h"

namespace E2e {
namespace {

constexpr int kLevels = 2;
constexpr int kCoins = 25;
// REWARDED_VIDEO of the game API's OfferType: the end-game offer's type.
constexpr int kRewardedVideo = 1;
// INACTIVITY_REWARDED_VIDEO: the offer for a player back after a long absence.
constexpr int kInactivityRewardedVideo = 3;
// Game frames from the start for the boot, the menu and the inactivity check.
constexpr int kBootFrames = 25 * 60;
// The popup's claim button in world units (its box is centred on the screen, the button 300
// pixels below the centre; 192 pixels a unit).
constexpr Engine::Vector2 kClaim{0, -300.0f / 192.0f};
// Slow enough that the rewarded video, held back for some seconds after an interstitial, is
// ready again at the second level's end.
constexpr int kSpeed = 2;
// Game frames from the last continue to the claim: the popup's second, its status query, the
// video's readiness.
constexpr int kClaimAfterFrames = 10 * 60;
// Game frames from the claim to the screenshot: the video, the consume, the push and the toast.
constexpr int kWaitFrames = 20 * 60;

// Pixels of the picture's rows [top, bottom) that pass a test.
template <class Test> int CountRows(const Engine::Bitmap& picture, int top, int bottom, Test test) {
    int count = 0;
    for (int y = top; y < bottom && y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            count += test(picture.GetPixel(x, y)) ? 1 : 0;
    return count;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

bool IsClaimGreen(Engine::Color32 p) {
    return p.r >= 30 && p.r <= 70 && p.g >= 140 && p.g <= 180 && p.b >= 50 && p.b <= 90;
}

TEST(EndToEnd, TheEndGameOfferIsClaimedThroughItsPopupAndShowsAToast) {
    std::map<int, LevelPlan> plans;
    for (int number = 1; number <= kLevels; ++number) {
        auto plan = PlanLevel(LevelId(number));
        ASSERT_TRUE(plan) << "no winning moves for " << LevelId(number);
        plans.emplace(number, std::move(*plan));
    }
    const auto dir = FreshDir("bonus_offer");
    // The first level's end is the first interstitial chance, which shows the interstitial; the
    // second's is the offer's turn. Its popup opens a second after the continue, over the next
    // level's tap-to-play overlay, and is claimed once the video is ready.
    const Script levels = ScriptFor(plans, 1, kLevels);
    ScriptWriter claim;
    claim.PressAfter(kClaimAfterFrames, kClaim);
    WriteText(dir / "bonus.clicks", levels.text + claim.Text());
    WriteText(dir / "levels.clicks", levels.text);

    Sandbox::OfferDefinition offer;
    offer.id = 7;
    offer.type = kRewardedVideo;
    offer.coinsToEarn = kCoins;
    // A run against a sandbox of its own, with the end-game offer in its catalogue.
    auto runFor = [&](Sandbox::SandboxServer& sandbox, const std::string& name, const std::string& clicks,
                      int frames) {
        sandbox.Start();
        sandbox.Offers().SetDefinitions({offer});
        const auto profile = dir / (name + ".profile.json");
        WriteText(profile, DeviceProfileFor(sandbox.BaseUrl(),
                                            R"("IsWebSocketEnabled": true, "IsNotificationsEnabled": true)"));
        ProgramRun run({"--data-dir", (dir / (name + ".data")).string(), "--device-profile", profile.string(),
                        "--script-clicks", (dir / clicks).string(), "--speed", std::to_string(kSpeed),
                        "--frames", std::to_string(frames), "--screenshot", (dir / (name + ".png")).string()},
                       dir / (name + ".log"));
        EXPECT_GT(run.pid(), 0);
        // Once both levels' credits are in, later credits (the offer's) keep their toast long
        // enough to stand in the screenshot however late the consume's push comes; the levels'
        // own toasts go after their usual seconds.
        std::atomic<bool> done = false;
        std::thread lengthen([&] {
            const int64_t credited = sandbox.State().DefaultStatus().coinsBalance + kLevels;
            while (!done) {
                const auto users = sandbox.State().Users();
                if (!users.empty() && users.front().status.coinsBalance >= credited) {
                    // The credit's push leaves in the same request as the balance changes.
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    sandbox.Messages().SetCreditSeconds(600);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        EXPECT_EQ(run.Wait(), 0);
        done = true;
        lengthen.join();
        sandbox.Stop();
        return ReadText(dir / (name + ".log"));
    };

    // The popup as it stands before the claim.
    Sandbox::SandboxServer first;
    const auto popupPng = dir / "bonus_popup_end_game.png";
    const std::string popupLog =
        runFor(first, "bonus_popup_end_game", "levels.clicks", levels.frames + kClaimAfterFrames);
    EXPECT_NE(
        popupLog.find("[Popup MidEndSessionsBonus] Init: data: title: Nice Play! body: You earned a bonus "
                      "closeDelay: 3 coinAmount: 25 PlacementId: sandbox_placement"),
        std::string::npos)
        << popupLog;
    // Its green claim button stands where the script taps it.
    const auto popup = Engine::Bitmap::LoadPng(popupPng);
    ASSERT_TRUE(popup);
    const int claimRow = 960 + 300;
    EXPECT_GT(CountRows(*popup, claimRow - 70, claimRow + 70, IsClaimGreen), 500 * 130) << popupPng;

    Sandbox::SandboxServer sandbox;
    const auto toastPng = dir / "bonus_toast.png";
    const std::string log =
        runFor(sandbox, "bonus_toast", "bonus.clicks", levels.frames + claim.Frames() + kWaitFrames);

    // Opened once, at the second level's end, in the place of its interstitial: the first end's
    // interstitial is the only standard one shown.
    EXPECT_EQ(Count(log, "[Popup MidEndSessionsBonus] OnEnable: isMidSession: False"), 1u) << log;
    size_t standard = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        standard += line.find("LogEvent: ad_impression - ") != std::string::npos &&
                    line.find(R"("Placement":"standardInter")") != std::string::npos;
    EXPECT_EQ(standard, 1u) << log;
    EXPECT_NE(log.find("[RewardBonus] RewardedVideo Offer consumed: True"), std::string::npos) << log;

    // The sandbox made the user's offer, consumed it once and credited its coins.
    const auto users = sandbox.State().Users();
    ASSERT_EQ(users.size(), 1u);
    const std::string userId = users.front().userId;
    std::vector<Sandbox::OfferRequestRecord> consumes;
    for (const auto& request : sandbox.Offers().Requests()) {
        EXPECT_EQ(request.userId, userId);
        EXPECT_EQ(request.status, 200) << request.path;
        if (request.action == "consume") consumes.push_back(request);
    }
    ASSERT_EQ(consumes.size(), 1u) << log;
    EXPECT_EQ(consumes.front().path, "//android/offers/v2/update-user-offer-state");
    EXPECT_EQ(consumes.front().coinsCredited, kCoins);
    const auto userOffers = sandbox.Offers().UserOffers(userId);
    ASSERT_EQ(userOffers.size(), 1u);
    EXPECT_TRUE(userOffers.front().consumedAt);
    // Two level credits and the offer's.
    EXPECT_EQ(users.front().status.coinsBalance,
              sandbox.State().DefaultStatus().coinsBalance + kLevels + kCoins);

    // The pushed balance update came back as the "+25" toast, which stands at the top of the screen
    // over the closed popup.
    EXPECT_NE(log.find("BalanceUpdateHandler: Creating BalanceUpdate notification - +25 coins!"),
              std::string::npos)
        << log;
    // The toast on screen at the end is the offer's: shown, and not dismissed before the frame.
    const size_t shown =
        log.find("NotificationQueue: Showing next notification from queue. Remaining in queue: 0, "
                 "Text: +25 coins!");
    ASSERT_NE(shown, std::string::npos) << log;
    EXPECT_EQ(log.find("NotificationQueue: Notification dismissed", shown), std::string::npos) << log;
    const auto picture = Engine::Bitmap::LoadPng(toastPng);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Height(), 1920);
    constexpr int kBand = 240;
    const int ground = CountRows(*picture, 0, kBand, [](Engine::Color32 p) {
        return std::min({p.r, p.g, p.b}) >= 245;
    });
    const int ink = CountRows(*picture, 0, kBand, [](Engine::Color32 p) {
        return std::max({p.r, p.g, p.b}) <= 60;
    });
    EXPECT_GT(ground, 960 * 180 / 2) << toastPng;
    EXPECT_GT(ink, 300) << toastPng;
    EXPECT_LT(CountRows(*picture, claimRow - 70, claimRow + 70, IsClaimGreen), 1000) << "the popup closed";
}

// A store holding one text value, as the program writes its preference file.
void WriteStoredText(const std::filesystem::path& file, const std::string& key, const std::string& value) {
    std::filesystem::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                           "int_value INTEGER, real_value REAL, text_value TEXT)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO prefs(key, type, text_value) VALUES(?1, 2, ?2)", -1,
                                 &insert, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// A player back after a long absence, with an inactivity offer in the sandbox: the popup opens
// over the menu at start-up, its coins and claim button drawn.
TEST(EndToEnd, AnInactivityOfferOpensItsPopupAtStartUpAfterALongAbsence) {
    const auto dir = FreshDir("bonus_inactivity");
    WriteStoredText(dir / "data" / "prefs.sqlite", "LastSessionTime", "01/01/2020 00:00:00");
    Sandbox::SandboxServer sandbox;
    sandbox.Start();
    Sandbox::OfferDefinition offer;
    offer.id = 9;
    offer.type = kInactivityRewardedVideo;
    offer.coinsToEarn = 40;
    sandbox.Offers().SetDefinitions({offer});
    WriteText(dir / "device_profile.json", DeviceProfileFor(sandbox.BaseUrl()));
    const auto png = dir / "bonus_popup_inactivity.png";
    ProgramRun run({"--data-dir", (dir / "data").string(), "--device-profile",
                    (dir / "device_profile.json").string(), "--speed", std::to_string(kSpeed), "--frames",
                    std::to_string(kBootFrames), "--screenshot", png.string()},
                   dir / "game.log");
    ASSERT_GT(run.pid(), 0);
    const int exit = run.Wait();
    sandbox.Stop();
    const std::string log = ReadText(dir / "game.log");
    ASSERT_EQ(exit, 0) << log;
    EXPECT_NE(log.find("[RewardBonus] Reward bonus check finished True"), std::string::npos) << log;
    EXPECT_EQ(
        Count(log, "[Popup Bonus] Init: BonusPanelData initialized, type: UIPopupInactivityBonusPanelData"),
        1u)
        << log;
    EXPECT_NE(log.find("[Popup Bonus] OnCoinAmountChanged: coinAmount: 40"), std::string::npos) << log;
    const auto picture = Engine::Bitmap::LoadPng(png);
    ASSERT_TRUE(picture);
    const int claimRow = 960 + 300;
    EXPECT_GT(CountRows(*picture, claimRow - 70, claimRow + 70, IsClaimGreen), 500 * 130) << png;
}

} // namespace
} // namespace E2e
