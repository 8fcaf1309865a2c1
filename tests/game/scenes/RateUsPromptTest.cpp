// The studio's rate-us prompt on the menu, as the player meets it: offered on a game-time timer,
// declined or rated through the popup's own buttons, the rating handed to the platform's handler.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "Engine/Renderer.h"
#include "Externals/InAppReview.h"
#include "Externals/SystemUrl.h"
#include "SceneTesting.h"
#include "flow/data/RateUsData.h"
#include "ui/popups/RateUsManager.h"

namespace {

using namespace SceneTesting;
using Tindalwick::GameData::RateUsData;
using Tindalwick::GameData::RateUsShowType;
using Tindalwick::Scripts::RateUsPopUp::RateUsManager;
using Tindalwick::Scripts::RateUsPopUp::RateUsPopUp;
using Tindalwick::Scripts::Settings::MyBuildSettings;

// A frame's slack either way around a moment of game time.
constexpr float kSlack = 2.5f * kFrame;

class RateUsPromptTest : public SceneTest {
protected:
    // The asset the menu's manager holds (a path loads once per application), with short periods.
    std::shared_ptr<RateUsData> ShortTimer(float first = 5, int afterOffer = 8) {
        auto data = Engine::Assets::Load<RateUsData>(RateUsData::AssetPath);
        data->_showAfterTime = true;
        data->_timePeriodToShow = first;
        data->_timePeriodAfterDecline = afterOffer;
        return data;
    }
    // To the menu; the game time at which it showed.
    float BootToMenuAt() {
        EXPECT_TRUE(BootToMenu());
        return Engine::Time::GameTime();
    }
    // Steps until an offer is up, at most `seconds`; the game time it came at, or -1.
    float NextOffer(float seconds) {
        const bool up = StepUntil([] { return PopUp() != nullptr; }, static_cast<int>(seconds / kFrame) + 10);
        return up ? Engine::Time::GameTime() : -1.0f;
    }
    // Lets a closing popup scale out and go.
    void LetClose() { Step(static_cast<int>(RateUsManager::kScaleDuration / kFrame) + 5); }

    static RateUsManager* Manager() { return Engine::GameObject::FindObjectOfType<RateUsManager>(true); }
    static RateUsPopUp* PopUp() {
        RateUsManager* manager = Manager();
        return manager ? manager->CurrentPopUp() : nullptr;
    }
    static int PopUpsInScene() {
        return static_cast<int>(Engine::GameObject::FindObjectsOfType<RateUsPopUp>(true).size());
    }
    static void TapRate() { PopUp()->_rateButton->ClickButton(); }
    static void TapClose(size_t button) { PopUp()->_closeButtons.at(button)->ClickButton(); }
    static int OfferNumber() { return Engine::PlayerPrefs::GetInt("IntDataValue _offerNumber", 0); }
};

TEST_F(RateUsPromptTest, BuildSettingsOffLeaveNoManagerAndNothingIsOffered) {
    ShortTimer();
    BareSdk::MakeIfMissing();
    Engine::SceneManager::LoadScene(Infrastructure::GameScenes::Loading);
    ASSERT_TRUE(StepUntil([] { return Engine::GameObject::FindObjectOfType<MyBuildSettings>() != nullptr; }));
    EXPECT_TRUE(MyBuildSettings::RateUs) << "the shipped record enables the prompt";
    MyBuildSettings::RateUs = false;
    ASSERT_TRUE(StepUntil([] { return Menu() && Menu()->GetGameObject()->ActiveInHierarchy(); }));
    Step(2);
    EXPECT_EQ(Manager(), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("RateUsManager"), nullptr) << "the manager's object is gone";
    Step(static_cast<int>(20 / kFrame));
    EXPECT_EQ(PopUpsInScene(), 0);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("IntDataValue _offerNumber"));
}

TEST_F(RateUsPromptTest, OfferedAfterTheFirstPeriodThenAfterEachOfferUntilRated) {
    auto data = ShortTimer(5, 8);
    // The timed mode pays no heed to the level-complete mode's cap.
    data->_maxOfferNumber = 1;
    data->_numberOfSessionsAfterDecline = 7;
    const float menu = BootToMenuAt();
    ASSERT_NE(Manager(), nullptr);

    const float first = NextOffer(10);
    ASSERT_GE(first, 0) << "no offer";
    EXPECT_NEAR(first - menu, 5.0f, kSlack);
    EXPECT_EQ(OfferNumber(), 1);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("IntDataValue _numberOfSessionsBeforeShowRateUs"));
    // Declined by the "Later" button.
    TapClose(1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("IntDataValue _numberOfSessionsBeforeShowRateUs", 0), 7);
    LetClose();
    EXPECT_EQ(PopUp(), nullptr);
    EXPECT_EQ(PopUpsInScene(), 0);

    // The next offer counts from the last one, not from the decline.
    const float second = NextOffer(10);
    ASSERT_GE(second, 0) << "no second offer";
    EXPECT_NEAR(second - first, 8.0f, kSlack);
    EXPECT_EQ(OfferNumber(), 2);
    // Declined by the corner's X.
    TapClose(0);
    LetClose();
    const float third = NextOffer(10);
    ASSERT_GE(third, 0) << "no third offer";
    EXPECT_NEAR(third - second, 8.0f, kSlack);
    EXPECT_EQ(OfferNumber(), 3);

    TapRate();
    LetClose();
    EXPECT_EQ(PopUpsInScene(), 0);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("NeverShowPopup", 0), 1);
    EXPECT_LT(NextOffer(30), 0) << "offered after the rating";
    EXPECT_EQ(OfferNumber(), 3);
    Manager()->Display();
    EXPECT_EQ(PopUp(), nullptr) << "Display refuses once rated";
}

TEST_F(RateUsPromptTest, ASecondDisplayWhileUpChangesNothingAndDoesNotCount) {
    ShortTimer(5, 8);
    BootToMenuAt();
    const float first = NextOffer(10);
    ASSERT_GE(first, 0);
    RateUsPopUp* up = PopUp();
    Manager()->Display();
    EXPECT_EQ(PopUp(), up);
    EXPECT_EQ(PopUpsInScene(), 1);
    EXPECT_EQ(OfferNumber(), 1);
    // Left up across the next period: that offer is refused and not counted either.
    Step(static_cast<int>(8.5f / kFrame));
    EXPECT_EQ(PopUp(), up);
    EXPECT_EQ(PopUpsInScene(), 1);
    EXPECT_EQ(OfferNumber(), 1);
    // Declined, it comes back at the period after.
    TapClose(1);
    LetClose();
    const float next = NextOffer(10);
    ASSERT_GE(next, 0);
    EXPECT_NEAR(next - first, 16.0f, kSlack);
    EXPECT_EQ(OfferNumber(), 2);
    // A second tap while it scales out is no second outcome.
    TapClose(1);
    TapRate();
    LetClose();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("NeverShowPopup", 0), 0);
    EXPECT_EQ(PopUpsInScene(), 0);
}

TEST_F(RateUsPromptTest, ARatingGoesToTheStoreOrTheReviewCheckByShowType) {
    struct Case {
        RateUsShowType type;
        bool store;
    };
    const Case cases[] = {
        {RateUsShowType::URL, true},
        {RateUsShowType::NativeWindow, false},
        {RateUsShowType::NativeOrURL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Restart(true);
        MakeSdk();
        ShortTimer()->_showType = c.type;
        BootToMenuAt();
        ASSERT_GE(NextOffer(10), 0);
        record.clear();
        TapRate();
        const std::vector<std::string> opened = Externals::SystemUrl::Opened();
        // The fake platform handler's record of its review checks.
        const Record checks = record;
        if (c.store) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].rfind("https://store.example.com/store/apps/details?id=", 0), 0u)
                << opened[0];
            EXPECT_EQ(checks, std::vector<std::string>{});
        } else {
            EXPECT_EQ(opened, std::vector<std::string>{});
            EXPECT_EQ(checks, std::vector<std::string>{"rate us counted after 1.000000"});
        }
        LetClose();
        EXPECT_EQ(PopUpsInScene(), 0);
    }
}

TEST_F(RateUsPromptTest, TheRatingIsStoredAtOnceAndNeverOfferedAgainAfterARestart) {
    ShortTimer(5, 8);
    BootToMenuAt();
    ASSERT_GE(NextOffer(10), 0);
    TapRate();
    // The program ends now, before any save of its own: what it had not saved is lost.
    const std::filesystem::path file = Engine::PlayerPrefs::FilePath();
    ASSERT_FALSE(file.empty());
    Engine::PlayerPrefs::Close();
    ASSERT_TRUE(Engine::PlayerPrefs::Open(file));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("NeverShowPopup", 0), 1);

    Restart();
    ShortTimer(5, 8);
    BootToMenuAt();
    ASSERT_NE(Manager(), nullptr);
    EXPECT_LT(NextOffer(30), 0) << "offered again after a restart";
    EXPECT_EQ(PopUpsInScene(), 0);
}

TEST_F(RateUsPromptTest, TheLevelCompleteModeOffersAfterItsCountUpToTheCap) {
    auto data = ShortTimer();
    data->_showAfterTime = false;
    data->_showAtLevelComplete = true;
    data->_numberOfSessionsToShow = 2;
    data->_numberOfSessionsAfterDecline = 3;
    data->_maxOfferNumber = 2;
    BootToMenuAt();
    Step(static_cast<int>(10 / kFrame));
    EXPECT_EQ(PopUp(), nullptr) << "no timer in this mode";

    // The count stored after each call, and whether an offer came: two levels to the first offer,
    // three after its decline to the second, then the cap of two offers.
    struct Call {
        int sessions;
        bool offered;
    };
    const Call calls[] = {{1, false}, {0, true}, {1, false}, {2, false}, {0, true}, {0, false}};
    const std::string before = "IntDataValue _numberOfSessionsBeforeShowRateUs";
    for (size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(i);
        RateUsManager::IncreaseNumberOfSessions();
        if (i == 0) {
            EXPECT_EQ(Engine::PlayerPrefs::GetInt(before, 0), 2) << "stored at the first count";
        }
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("NumberOfSessions", -1), calls[i].sessions);
        EXPECT_EQ(PopUp() != nullptr, calls[i].offered);
        if (!PopUp()) continue;
        TapClose(1);
        LetClose();
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(before, 0), 3);
    }
    EXPECT_EQ(OfferNumber(), 2) << "the cap stops the count";
}

TEST_F(RateUsPromptTest, ForceDisplayShowsTheScenesPopupAndGameIsRatedClosesItForGood) {
    ShortTimer()->_showAfterTime = false;
    MakeSdk();
    BootToMenuAt();
    Step(static_cast<int>(10 / kFrame));
    ASSERT_EQ(PopUp(), nullptr) << "no timer in this mode";
    RateUsManager::ForceDisplay();
    ASSERT_NE(PopUp(), nullptr);
    EXPECT_EQ(OfferNumber(), 1);
    Manager()->GameIsRated();
    EXPECT_TRUE(RateUsManager::NeverShowPopup());
    LetClose();
    EXPECT_EQ(PopUpsInScene(), 0);
    EXPECT_TRUE(Externals::SystemUrl::Opened().empty()) << "the flag alone, no store";
    RateUsManager::ForceDisplay();
    EXPECT_EQ(PopUp(), nullptr);
}

TEST_F(RateUsPromptTest, TheInAppReviewFallsBackToTheStoreOnlyUnderNativeOrUrl) {
    using Externals::InAppReview;
    using Externals::ReviewErrorCode;
    struct Case {
        RateUsShowType type;
        ReviewErrorCode request;
        ReviewErrorCode launch;
        int launches;
        bool store;
    };
    const Case cases[] = {
        {RateUsShowType::NativeOrURL, ReviewErrorCode::NoError, ReviewErrorCode::NoError, 1, false},
        {RateUsShowType::NativeOrURL, ReviewErrorCode::NetworkError, ReviewErrorCode::NoError, 0, true},
        {RateUsShowType::NativeOrURL, ReviewErrorCode::NoError, ReviewErrorCode::InternalError, 1, true},
        {RateUsShowType::NativeWindow, ReviewErrorCode::NetworkError, ReviewErrorCode::NoError, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        Restart(true);
        MakeSdk();
        auto data = ShortTimer();
        data->_showAfterTime = false;
        data->_showType = c.type;
        BootToMenuAt();
        InAppReview::SetRequestError(c.request);
        InAppReview::SetLaunchError(c.launch);
        Manager()->StartInAppReview();
        Step(static_cast<int>(0.9f / kFrame));
        EXPECT_EQ(InAppReview::Requests(), 0) << "a second first";
        Step(static_cast<int>(0.5f / kFrame));
        EXPECT_EQ(InAppReview::Requests(), 1);
        Step(30);
        EXPECT_EQ(InAppReview::Launches(), c.launches);
        EXPECT_EQ(Externals::SystemUrl::Opened().size(), c.store ? 1u : 0u);
    }
}

TEST_F(RateUsPromptTest, TheOfferPopsItsFiveStarsInOverTheDimmedMenu) {
    ShortTimer(5, 8);
    BootToMenuAt();
    // A corner of the menu's background, clear of its buttons and of the popup's panel.
    const Engine::Vector2 corner{10, 300};
    const Engine::Color32 before = Engine::Renderer::RenderFrame().GetPixelAtScreen(corner.x, corner.y);
    ASSERT_GE(NextOffer(10), 0);
    LetClose(); // as long as its entrance
    // The stars wait for the panel, then pop in one after another.
    const UI::ImageOrderScaler* scaler = PopUp()->_imageScaler.Get();
    ASSERT_NE(scaler, nullptr);
    ASSERT_EQ(scaler->_images.size(), 5u);
    EXPECT_EQ(scaler->_images.back()->GetLocalScale().x, 0.0f) << "the last star is not in yet";
    Step(static_cast<int>(5 * (scaler->_duration + scaler->_delayBetweenImages) / kFrame) + 5);
    for (const auto& star : scaler->_images)
        EXPECT_NEAR(star->GetLocalScale().x, 1.0f, 1e-3f);
    const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
    const Engine::Color32 dimmed = frame.GetPixelAtScreen(corner.x, corner.y);
    EXPECT_LT(dimmed.b + 20, before.b) << "the menu under the popup is dimmed";
    // Each star's box holds a gold shape: the panel at 840 x 760 of the 1080 x 1920 screen, the
    // row of five 130-wide boxes at 0.52 of its height.
    const float scale = static_cast<float>(Engine::Screen::Width()) / 1080.0f;
    const float rowY = Engine::Screen::Height() * 0.5f + (0.52f - 0.5f) * 760 * scale;
    for (int star = 0; star < 5; ++star) {
        SCOPED_TRACE(star);
        const float centreX = Engine::Screen::Width() * 0.5f + (star - 2) * 130 * scale;
        int gold = 0;
        for (float dy = -50 * scale; dy <= 50 * scale; dy += 1)
            for (float dx = -50 * scale; dx <= 50 * scale; dx += 1) {
                const Engine::Color32 c = frame.GetPixelAtScreen(centreX + dx, rowY + dy);
                gold += c.r > 200 && c.g > 150 && c.b < 110;
            }
        EXPECT_GT(gold, static_cast<int>(1500 * scale * scale));
    }
}

} // namespace
