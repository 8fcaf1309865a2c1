/*
 * Checks how the build settings reach the running game: a JSON record under the resources
 * directory is copied into static flags when the settings component wakes, and waking also changes
 * what the log lets through. Each test gets its own temporary directory, and Restart gives a new
 * engine run in which flags, log filter and frame rate are back at their defaults. The JSON helper
 * is tested by a round trip through the same record, and the quality component by the frame rate
 * and sleep mode it sets in its first frame.
 */
#include "flow/config/MyBuildSettings.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Screen.h"
#include "engine/EngineTesting.h"
#include "flow/config/SettingsJson.h"

using namespace Tindalwick::Scripts::Settings;

namespace {

// Points the engine at a private resources directory, so a test can write, replace or omit the
// settings record without touching shipped data.
class MyBuildSettingsTest : public EngineTesting::EngineTest {
protected:
    void SetUp() override {
        EngineTesting::EngineTest::SetUp();
        // The process id and the test name keep runs in parallel apart. The directory is cleared
        // first because an aborted run may have left one behind under the same name.
        _dir = std::filesystem::temp_directory_path() /
               ("build-settings-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir / "text");
        Engine::ApplicationOptions options;
        options.resourcesDir = _dir;
        // The engine started by the base SetUp doesn't know the directory, so it is restarted with
        // options that name it.
        Restart(options);
    }
    void TearDown() override {
        // The engine goes down before its resources directory is deleted.
        EngineTesting::EngineTest::TearDown();
        std::filesystem::remove_all(_dir);
    }
    // The stream is a temporary that closes at the end of the statement, so the whole text is on
    // disk before a component reads it.
    void WriteRecord(const std::string& text) { std::ofstream(_dir / "text" / "Tindalwick.json") << text; }
    // The flags are read right after this call without a step, so the component loads the record
    // as soon as it is added.
    static void Wake() { Engine::GameObject::Create("MyBuildSettings")->AddComponent<MyBuildSettings>(); }

    std::filesystem::path _dir;
};

TEST_F(MyBuildSettingsTest, TheRecordsFlagsAreCopiedAndWithoutItAllThreeAreFalse) {
    struct Case {
        const char* record; // nullptr: no file
        bool devMode, policies, rateUs;
    };
    // Members that are absent stay false, unknown ones such as Android do no harm, and text that
    // isn't JSON counts like no record at all.
    const Case cases[] = {
        {nullptr, false, false, false},
        {R"({"DevMode": true, "Policies": false, "RateUs": true, "Android": {"ads": true}})", true, false,
         true},
        {R"({"Policies": true})", false, true, false},
        {"not json", false, false, false},
    };
    for (const auto& c : cases) {
        // The record of the previous case has to go, or the case without a file would read it.
        std::filesystem::remove(_dir / "text" / "Tindalwick.json");
        if (c.record) WriteRecord(c.record);
        // The flags are static and would carry over from the case before; the restart clears them.
        // The options are built again each time because they must name the directory anew.
        Restart([&] {
            Engine::ApplicationOptions options;
            options.resourcesDir = _dir;
            return options;
        }());
        EXPECT_FALSE(MyBuildSettings::DevMode) << "each run starts without the flags";
        Wake();
        const std::string what = c.record ? c.record : "no record";
        EXPECT_EQ(MyBuildSettings::DevMode, c.devMode) << what;
        EXPECT_EQ(MyBuildSettings::Policies, c.policies) << what;
        EXPECT_EQ(MyBuildSettings::RateUs, c.rateUs) << what;
    }
}

TEST_F(MyBuildSettingsTest, OnceAwakeInfoLinesAreDroppedAndWarningsWrittenInADeveloperBuildToo) {
    WriteRecord(R"({"DevMode": true, "Policies": true, "RateUs": true})");
    // The capture is in place before the settings wake, so it sees the same kind of line on both
    // sides of the change.
    Engine::LogCapture log;
    Engine::Debug::Log("before the settings");
    // From here on info lines are filtered, even though the record sets DevMode to true.
    Wake();
    Engine::Debug::Log("after the settings");
    Engine::Debug::LogWarning("a warning");
    Engine::Debug::LogError("an error");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "before the settings"));
    EXPECT_FALSE(log.Contains("after the settings"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "a warning"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "an error"));

    // The filter belongs to the run and not to the process, so a restart lifts it. A second
    // capture keeps the new lines apart from the old ones.
    Restart();
    Engine::LogCapture next;
    Engine::Debug::Log("a new run");
    EXPECT_TRUE(next.Contains(Engine::LogLevel::Info, "a new run")) << "each run starts unfiltered";
}

TEST_F(MyBuildSettingsTest, SaveWritesTheRecordThatLoadReadsBack) {
    Tindalwick::GameData::SettingsData data;
    data.DevMode = true;
    data.RateUs = true;
    data.WebGL = {{"sdk", true}};
    Engine::LogCapture log;
    SettingsJson::Save(data);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Tindalwick.json updated"));
    // Save takes no path: the target follows from the engine's resources directory, which is the
    // one made in SetUp.
    EXPECT_EQ(SettingsJson::_path(), _dir / "text" / "Tindalwick.json");
    const auto back = SettingsJson::Load<Tindalwick::GameData::SettingsData>();
    EXPECT_TRUE(back.DevMode);
    // Policies was never set, so false has to survive the round trip as well as the two true
    // flags.
    EXPECT_FALSE(back.Policies);
    EXPECT_TRUE(back.RateUs);
    EXPECT_EQ(back.WebGL, data.WebGL);
    // The raw text is checked too, because a matching Save and Load could agree on wrong member
    // names. The search expects a space after the colon.
    std::ifstream in(_dir / "text" / "Tindalwick.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"DevMode\": true"), std::string::npos) << text;
    EXPECT_NE(text.find("\"RateUs\": true"), std::string::npos) << text;
}

TEST_F(MyBuildSettingsTest, QualityFixesTheFrameRateAndKeepsTheScreenAwakeOnlyWhenAsked) {
    EXPECT_EQ(Engine::Application::TargetFrameRate(), -1);
    EXPECT_EQ(Engine::Screen::SleepTimeout(), Engine::SleepTimeout::SystemSetting);
    for (bool neverSleep : {false, true}) {
        // The frame rate and sleep mode are engine-wide, so the second round needs a new run to
        // start from -1 again.
        Restart([&] {
            Engine::ApplicationOptions options;
            options.resourcesDir = _dir;
            return options;
        }());
        Engine::LogCapture log;
        auto* quality = Engine::GameObject::Create("quality")->AddComponent<MyProjectQuality>();
        // The data can be assigned after the component is added because it is not read until the
        // first frame.
        quality->_qualitySettingsData = Engine::ScriptableObject::CreateInstance<QualitySettingsData>();
        quality->_qualitySettingsData->_neverSleep = neverSleep;
        EXPECT_EQ(Engine::Application::TargetFrameRate(), -1) << "not before its first frame";
        app->Step(0.02f);
        // The frame rate is fixed at 60 in both rounds; only the sleep mode depends on the data.
        EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
        EXPECT_EQ(Engine::Screen::SleepTimeout(),
                  neverSleep ? Engine::SleepTimeout::NeverSleep : Engine::SleepTimeout::SystemSetting);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "SystemInfo.deviceModel = "));
    }
    // The numeric values are pinned as well as the names, so a renumbering of the constants shows
    // here.
    EXPECT_EQ(Engine::SleepTimeout::NeverSleep, -1);
    EXPECT_EQ(Engine::SleepTimeout::SystemSetting, -2);
}

} // namespace
