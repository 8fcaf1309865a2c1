/*
 * Checks the text, level and context object of what the kit's loggers send to the engine log. A
 * LogCapture in the fixture collects the entries, and the tests compare them with the expected
 * lines. FelsorLogger writes with the kit prefix and an optional module name, while ModuleLogger
 * carries a fixed module name and stays silent at info level. Exceptions go through unprefixed
 * from both.
 */
#include "kit/core/FelsorLogger.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"

using FelsorSDK::Utils::FelsorLogger;
using FelsorSDK::Utils::ModuleLogger;

namespace {

class FelsorLoggerTest : public ::testing::Test {
protected:
    // This only quiets stderr; the capture still receives the entries.
    void SetUp() override { Engine::Debug::SetStderrEnabled(false); }
    void TearDown() override { Engine::Debug::SetStderrEnabled(true); }

    std::vector<Engine::LogEntry> Entries() const { return _capture.Entries(); }

    Engine::LogCapture _capture;
};

// One row of the table: a call that should write a single line, with the level and text expected
// from it. The name appears only in failure messages.
struct LineCase {
    const char* name;
    std::function<void()> write;
    Engine::LogLevel level;
    const char* message;
};

TEST_F(FelsorLoggerTest, WritesKitAndModuleLinesAtTheirLevels) {
    // A missing message still leaves the prefix and its trailing space, and an empty module name
    // still prints its brackets instead of falling back to the plain kit prefix.
    const LineCase cases[] = {
        {"kit info", [] { FelsorLogger::Log("x"); }, Engine::LogLevel::Info, "[FelsorSDK] x"},
        {"kit warning", [] { FelsorLogger::LogWarning("x"); }, Engine::LogLevel::Warning, "[FelsorSDK] x"},
        {"kit error", [] { FelsorLogger::LogError("x"); }, Engine::LogLevel::Error, "[FelsorSDK] x"},
        {"missing message", [] { FelsorLogger::LogWarning(); }, Engine::LogLevel::Warning, "[FelsorSDK] "},
        {"module info", [] { FelsorLogger::Log("App", "x"); }, Engine::LogLevel::Info, "[FelsorSDK][App] x"},
        {"module warning", [] { FelsorLogger::LogWarning("App", "x"); }, Engine::LogLevel::Warning,
         "[FelsorSDK][App] x"},
        {"module error", [] { FelsorLogger::LogError("App", "x"); }, Engine::LogLevel::Error,
         "[FelsorSDK][App] x"},
        {"module logger warning", [] { FelsorLogger::ForModule("TessoMeta").LogWarning("x"); },
         Engine::LogLevel::Warning, "[FelsorSDK][TessoMeta] x"},
        {"module logger error", [] { ModuleLogger("App").LogError("x"); }, Engine::LogLevel::Error,
         "[FelsorSDK][App] x"},
        {"empty module name", [] { ModuleLogger("").LogError("x"); }, Engine::LogLevel::Error,
         "[FelsorSDK][] x"},
    };
    for (const auto& c : cases) {
        // Clearing before each row lets the size check below prove that the call wrote exactly one
        // entry.
        _capture.Clear();
        c.write();
        auto entries = Entries();
        // This has to be an ASSERT, because the following lines index entry 0.
        ASSERT_EQ(entries.size(), 1u) << c.name;
        EXPECT_EQ(entries[0].level, c.level) << c.name;
        EXPECT_EQ(entries[0].message, c.message) << c.name;
        // No object was passed, so the context must be empty.
        EXPECT_EQ(entries[0].context, "") << c.name;
    }
}

TEST_F(FelsorLoggerTest, ModuleLoggerInfoIsSilent) {
    // Info is dropped only by ModuleLogger; FelsorLogger::Log with a module name does write.
    ModuleLogger("App").Log("x");
    FelsorLogger::ForModule("App").Log("x");
    EXPECT_TRUE(Entries().empty());
}

TEST_F(FelsorLoggerTest, ExceptionsAreLoggedWithoutPrefixOrModule) {
    const std::runtime_error error("boom");
    FelsorLogger::LogException(error);
    ModuleLogger("App").LogException(error);
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, Engine::LogLevel::Exception);
    // The module name must make no difference: both loggers hand over the same text, which
    // contains the exception's own message but neither prefix.
    EXPECT_EQ(entries[0].message, entries[1].message);
    EXPECT_EQ(entries[1].level, Engine::LogLevel::Exception);
    EXPECT_NE(entries[0].message.find("boom"), std::string::npos);
    EXPECT_EQ(entries[0].message.find("FelsorSDK"), std::string::npos);
    EXPECT_EQ(entries[0].message.find("App"), std::string::npos);
}

TEST_F(FelsorLoggerTest, TheContextObjectReachesTheEngineLog) {
    Engine::Application app;
    app.Start();
    auto* context = Engine::GameObject::Create("Board");
    auto logger = FelsorLogger::ForModule("App");
    // With an object as second argument this is a message plus context, not a module plus message.
    FelsorLogger::Log("a", context);
    FelsorLogger::LogError("App", "b", context);
    logger.LogWarning("c", context);
    logger.LogException(std::runtime_error("d"), context);
    // The capture has been listening since before the application was built, so the count of 4
    // also shows that startup and object creation logged nothing.
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 4u);
    for (const auto& entry : entries)
        EXPECT_EQ(entry.context, "Board") << entry.message;
}

} // namespace
