// The shop and the calendar drawn on a 1080x1920 screen: written as PNGs, and every label shown
// fits its box, lies on its sheet and overlaps no other label.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Clock.h"
#include "Engine/Renderer.h"
#include "Engine/Screen.h"
#include "RewardTesting.h"
#include "engine/ui/UITesting.h"
#include "ui/popups/CalendarPopup.h"
#include "ui/popups/ShopPopup.h"

namespace {

using namespace SceneTesting;
using UI::Popups::PrefabProvider;

// Renders the shop and then the calendar over the booted menu, checking each popup's labels before
// its picture is saved. The fixture puts a manual clock, fixed at noon on 10 February 2028, in
// place as the current one before anything boots, so the run does not depend on the real date. The
// shop is shown by a direct call on its popup, the calendar by a click on the menu's button.
class PopupScreensTest : public RewardTesting::RewardTest {
protected:
    PopupScreensTest() {
        using namespace std::chrono;
        clock = std::make_shared<Engine::ManualClock>(sys_days{2028y / February / 10} + hours{12});
        Engine::Clock::SetCurrent(clock);
    }
    ~PopupScreensTest() override {
        // The application goes first, so whatever its teardown reads still finds the manual clock
        // current.
        app.reset();
        Engine::Clock::SetCurrent(nullptr);
    }

    static void Save(const std::string& file) {
        const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
        EXPECT_EQ(frame.Width(), 1080);
        const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "popup_screens";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(frame.SavePng(folder / file)) << file;
    }

    std::shared_ptr<Engine::ManualClock> clock;
};

TEST_F(PopupScreensTest, TheShopAndTheCalendarAreLaidOutLegibly) {
    if (!Engine::Painter::HasFont()) GTEST_SKIP() << "no DejaVu font installed";
    // The measurer and the screen size are set before the boot, so the scenes are laid out at the
    // width that Save expects.
    Engine::Renderer::InstallTextMeasurer();
    Engine::Screen::SetSize(1080, 1920);
    MakeRewardSdk();
    ASSERT_TRUE(BootToMenu());
    Step(30);
    Save("menu.png");

    auto* shop = PrefabProvider::GetPopup<UI::Popups::ShopPopup>();
    Infrastructure::Statistics::SetBoosterCount(Infrastructure::RewardType::Hammer, 3);
    shop->SetTabType(UI::Popups::ShopPopup::ShopTabType::Hammer);
    shop->Show();
    Step(40);
    // At least four is demanded, so a popup that came up empty cannot pass for a legible one.
    EXPECT_GT(UITesting::ExpectLegible(shop->_popupTransform.Get()), 3u);
    Save("shop_popup.png");
    shop->Hide();
    Step(40);

    Engine::GameObject::Find("CalendarButton")->GetComponent<UI::Buttons::MyButton>()->ClickButton();
    Step(40);
    auto* calendar = Popup<UI::Popups::CalendarPopup>();
    ASSERT_TRUE(calendar && calendar->IsEnabledAndActive());
    EXPECT_GT(UITesting::ExpectLegible(calendar->_popupTransform.Get()), 3u);
    Save("calendar_popup.png");
}

} // namespace
