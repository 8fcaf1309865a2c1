/*
 * Checks the motion readings and gyroscope that a desktop run offers in place of a phone's. One
 * test holds the shake key through the engine's input and compares gravity frame by frame; the
 * other loads small JSON device profiles and checks how the gyroscope calls answer. The fixture
 * supplies the running application and a shorthand for taking a reading.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Engine/Engine.h"
#include "Engine/Input.h"
#include "Externals/DeviceProfile.h"
#include "Externals/MotionSensors.h"

namespace {

using Externals::MotionReadings;
using Externals::MotionSensors;

class MotionSensorsTest : public ::testing::Test {
protected:
    MotionSensorsTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
    }
    ~MotionSensorsTest() override {
        // The profile is held statically, not by the application, so it is cleared here to keep it
        // from reaching the next test.
        Externals::DeviceProfile::Clear();
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    MotionReadings Read() {
        MotionReadings readings;
        EXPECT_TRUE(MotionSensors::Read(readings, nullptr));
        return readings;
    }
    std::unique_ptr<Engine::Application> app;
};

// The desktop player moves the phone by holding the shake key: each frame's gravity differs from
// the last one's; released, the phone lies still again.
TEST_F(MotionSensorsTest, TheShakeKeyTiltsTheDeviceBackAndForthWhileHeld) {
    const MotionReadings still = MotionSensors::Still();
    EXPECT_EQ(Read().gravity.x, still.gravity.x);
    Engine::Input::InjectKeyDown(MotionSensors::kShakeKey);
    float previous = Read().gravity.x;
    for (int frame = 0; frame < 4; ++frame) {
        app->Step(0.02f);
        const float now = Read().gravity.x;
        // Compared with the previous frame, not with the resting value, so a device that tilts
        // once and then stays put would fail.
        EXPECT_GT(std::abs(now - previous), 0.06f) << frame;
        previous = now;
    }
    Engine::Input::InjectKeyUp(MotionSensors::kShakeKey);
    app->Step(0.02f);
    EXPECT_EQ(Read().gravity.x, still.gravity.x);
}

TEST_F(MotionSensorsTest, TheDeviceProfileTakesTheGyroscopeAwayOrMakesItFail) {
    std::string error;
    EXPECT_TRUE(MotionSensors::HasGyroscope());
    EXPECT_TRUE(MotionSensors::EnableGyroscope(1.0f, &error));
    EXPECT_EQ(MotionSensors::UpdateInterval(), 1.0f);
    // Switched off so that the IsGyroscopeEnabled checks below see only what the failing calls
    // did.
    MotionSensors::DisableGyroscope();

    struct Case {
        const char* profile;
        bool has;
        std::string error;
    };
    const Case cases[] = {
        {R"({"motion": {"gyroscope": false}})", false, "no gyroscope"},
        {R"({"motion": {"enableError": "sensor busy"}})", true, "sensor busy"},
    };
    // The process id keeps test processes that run at the same time from sharing a file.
    const auto file =
        std::filesystem::temp_directory_path() / ("motion-" + std::to_string(::getpid()) + ".json");
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it; each case overwrites the last.
        std::ofstream(file) << c.profile;
        ASSERT_TRUE(Externals::DeviceProfile::Load(file));
        // Without this, a message left from the previous case could hide a call that sets none.
        error.clear();
        EXPECT_EQ(MotionSensors::HasGyroscope(), c.has) << c.profile;
        EXPECT_FALSE(MotionSensors::EnableGyroscope(1.0f, &error)) << c.profile;
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(MotionSensors::IsGyroscopeEnabled());
    }
    std::filesystem::remove(file);
}

} // namespace
