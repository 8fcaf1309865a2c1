// The clipboard stand-in records every copy; without a window nothing reaches a desktop.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Window.h"
#include "Externals/AndroidRuntime.h"
#include "Externals/AppInfo.h"
#include "Externals/Clipboard.h"
#include "Externals/DeviceInfo.h"

namespace {

// The inner block ends the first application before the second is built. The test clears nothing
// itself, so the empty record at the end comes from the change of application.
TEST(ClipboardTest, CopiesAreRecordedInOrderAndANewApplicationStartsEmpty) {
    {
        Engine::Application app;
        EXPECT_EQ(Externals::Clipboard::Text(), "");
        Externals::Clipboard::SetText("first");
        Externals::Clipboard::SetText("second");
        EXPECT_EQ(Externals::Clipboard::Text(), "second");
        // Text gives the latest copy, while Copies keeps the earlier ones too.
        EXPECT_EQ(Externals::Clipboard::Copies(), (std::vector<std::string>{"first", "second"}));
        EXPECT_FALSE(Engine::Window::SetClipboardText("x")) << "no window: no desktop clipboard";
    }
    Engine::Application app;
    EXPECT_TRUE(Externals::Clipboard::Copies().empty());
}

TEST(ClipboardTest, TheDebugFactsOfTheStandIns) {
    Engine::Application app;
    EXPECT_EQ(Externals::DeviceInfo::Current().graphicsDeviceName, "Software rasterizer");
    // The app's own package answers with version code 1; another package, or none set, fails.
    std::string error;
    // Identifier is the app's own package name, so this lookup succeeds until the own package is
    // taken away below.
    auto own =
        Externals::AndroidRuntime::Current().GetPackageInfo(Externals::AppInfo::Identifier(), 0, error);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->versionCode, 1);
    EXPECT_FALSE(Externals::AndroidRuntime::Current().GetPackageInfo("com.other.app", 0, error));
    EXPECT_EQ(error, "NameNotFoundException: com.other.app");
    // With no own package set, the same lookup that succeeded above has to fail, which shows that
    // the answer comes from this setting and not from the name alone.
    Externals::AndroidRuntime::Local()->SetOwnPackage(std::nullopt);
    EXPECT_FALSE(
        Externals::AndroidRuntime::Current().GetPackageInfo(Externals::AppInfo::Identifier(), 0, error));
}

} // namespace
