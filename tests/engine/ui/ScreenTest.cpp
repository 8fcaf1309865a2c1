/*
 * Checks that the screen's dpi and safe area can be set, that a dpi of zero is refused with an
 * error, and that a restart brings back the defaults.
 */
#include <gtest/gtest.h>

#include "engine/EngineTesting.h"

using namespace Engine;

namespace {

class ScreenTest : public EngineTesting::EngineTest {};

TEST_F(ScreenTest, DpiAndSafeAreaAreSettableAndStartOverWithEachApplication) {
    EXPECT_FLOAT_EQ(Screen::Dpi(), 480);
    Screen::SetDpi(0);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "dpi"));
    EXPECT_FLOAT_EQ(Screen::Dpi(), 480);
    Screen::SetDpi(320);
    EXPECT_FLOAT_EQ(Screen::Dpi(), 320);

    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920)) << "the whole screen until set";
    Screen::SetSize(1080, 2400);
    Screen::SetSafeArea({0, 80, 1080, 2200});
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 80, 1080, 2200));
    // The safe area set for the old size must not survive: at 2200 high it would not fit a screen
    // 1080 high.
    Screen::SetSize(2400, 1080);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 2400, 1080)) << "a new screen size starts from the whole screen";

    Screen::SetSafeArea({10, 10, 100, 100});
    Screen::SetDpi(100);
    Restart();
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920));
    EXPECT_FLOAT_EQ(Screen::Dpi(), 480);
}

} // namespace
