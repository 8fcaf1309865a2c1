/*
 * Checks two configuration handlers by calling them directly, with no server: one turns a
 * comma-separated text into six integers, the other raises a fixed score and logs an error when
 * disposed. Each test starts its own Application before it makes a handler. The second test also
 * opens a log capture before Dispose, because the error entry is the only trace that Dispose
 * leaves for it.
 */
#include "kit/booster/MetaHandlers.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"

namespace {

using FelsorSDK::TessoMeta::BalanceHandler;
using FelsorSDK::TessoMeta::CelebrationHandler;

TEST(CelebrationHandlerTest, ParametersTable) {
    Engine::Application app;
    app.Start();
    struct Case {
        std::string text;
        bool read; // else handled like a failed request
        std::array<int32_t, 6> values;
        bool on;
    };
    // Blanks around a number are accepted, and a seventh value such as the 99 is ignored. The
    // empty text is read, yet leaves every field at -1 and the handler off. In the last row the
    // sixth number does not fit an int32_t, which rejects the whole text.
    const std::vector<Case> cases = {
        {"10,20,3,5,9,400", true, {10, 20, 3, 5, 9, 400}, true},
        {" 1 , 2 ,3,4,5, 6 ,99", true, {1, 2, 3, 4, 5, 6}, true},
        {"", true, {-1, -1, -1, -1, -1, -1}, false},
        {"1,2,3,4,5", false, {}, false},
        {"1,2,x,4,5,6", false, {}, false},
        {"1,2,3,4,5,99999999999", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CelebrationHandler handler;
        EXPECT_EQ(CelebrationHandler::ParseParameters(c.text).has_value(), c.read);
        handler.OnConfigReceived(c.text);
        // Ready even for an unreadable text: only IsOn and Parameters tell failure from success.
        EXPECT_TRUE(handler.IsReady());
        EXPECT_EQ(handler.IsOn(), c.on);
        EXPECT_EQ(handler.Parameters(), c.read ? c.text : "");
        if (!c.read) continue;
        const std::array<int32_t, 6> held = {handler.CoinSizePercentage,     handler.CoinUpscalingPercentage,
                                             handler.CoinMeanAmountForSmall, handler.CoinMeanAmountForMedium,
                                             handler.CoinMeanAmountForBig,   handler.SinglePulseDuration};
        EXPECT_EQ(held, c.values);
    }
    EXPECT_EQ(CelebrationHandler().EndPoint(), "android/celebration-configuration");
}

TEST(BalanceHandlerTest, UpdateScoreRaisesAHundredAndDisposeReportsNotImplemented) {
    Engine::Application app;
    app.Start();
    Engine::LogCapture log;
    BalanceHandler handler;
    std::vector<int32_t> heard;
    handler.OnBalanceUpdated += [&](int32_t value) { heard.push_back(value); };
    handler.UpdateScore();
    EXPECT_EQ(heard, std::vector<int32_t>{100});
    EXPECT_EQ(handler.EndPoint(), "");
    EXPECT_FALSE(handler.IsOn());
    handler.Dispose();
    bool reported = false;
    for (const auto& entry : log.Entries())
        reported |= entry.level == Engine::LogLevel::Error &&
                    entry.message.find("not implemented") != std::string::npos;
    EXPECT_TRUE(reported);
}

} // namespace
