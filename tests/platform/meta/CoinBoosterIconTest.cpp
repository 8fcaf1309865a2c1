// The booster's icon on a canvas: its label and time format, the blink of the last seconds,
// the bobbing arrow, and a boost restored at start-up shown at once.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CountingAllocator.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "meta/MetaServiceManager.h"
#include "meta/booster/CoinBooster.h"
#include "meta/booster/CoinBoosterIcon.h"
#include "platform/meta/CoinPanelsTesting.h"

namespace {

using namespace TessorinSDK;

// Whole days fall away, so 25 hours show as 01:00:00, and fractions are cut, so 59.9 s shows 59.
// The words replace the time only at zero or below: 0.4 s is still a running boost and shows
// 00:00:00.
TEST(CoinBoosterIconFormat, TimesShowAsHoursMinutesSecondsWithDaysDropped) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {3725, "01:02:05"}, {25 * 3600, "01:00:00"}, {0, "Boost coins"}, {-3, "Boost coins"},
        {9.7f, "00:00:09"}, {59.9f, "00:00:59"},     {0.4f, "00:00:00"}, {86399, "23:59:59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoinBoosterIcon::FormatTime(c.seconds), c.text) << c.seconds;
}

// StartService has to come before MakeIcon in tests that need a booster, because the icon looks
// for it when it wakes. The last test leaves StartService out to get an icon without one.
class CoinBoosterIconTest : public CoinPanelsTesting::CoinPanelsTest {
protected:
    // The service started as the SDK starts it, its coin booster made.
    void StartService() {
        // The qualified name reaches the base version; a plain call would be this method calling
        // itself.
        CoinPanelsTest::StartService();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(service->GetCoinBooster(), nullptr);
    }
    // The icon as a scene wires it, woken and started.
    void MakeIcon() {
        auto* canvas = Engine::UI::CreateUIObject("Canvas")->AddComponent<Engine::UI::Canvas>();
        auto* object = Engine::UI::CreateUIObject("CoinBoosterIcon", canvas->GetTransform());
        // The icon is woken only after its service, label and arrow are set, since waking is when
        // it looks for the booster and may already show a restored time.
        object->SetActive(false);
        icon = object->AddComponent<CoinBoosterIcon>();
        icon->_metaService = service.get();
        icon->_text =
            Engine::UI::CreateUIObject("Label", object->GetTransform())->AddComponent<Engine::UI::Text>();
        icon->_activeObject = Engine::UI::CreateUIObject("Active", object->GetTransform());
        icon->_activeObjectArrow = Engine::UI::CreateUIObject("ActiveArrow", object->GetTransform());
        arrow = Engine::UI::CreateUIObject("Arrow", icon->_activeObjectArrow->GetTransform());
        // This is the resting place that the tests measure from: bobbing changes y from 20 and
        // leaves x at 4. It is set before the icon wakes, so the movement starts from it.
        arrow->GetTransform()->SetLocalPosition({4, 20, 0});
        icon->_arrow = arrow;
        object->SetActive(true);
        // One frame gives the icon the chance to start as well as wake before a test looks at it.
        app->Step(kFrame);
    }
    std::string Label() const { return icon->_text->GetText(); }
    float Alpha() const { return icon->_text->GetColor().a; }
    Engine::Vector3 ArrowAt() const { return arrow->GetTransform()->GetLocalPosition(); }

    CoinBoosterIcon* icon = nullptr;
    Engine::GameObject* arrow = nullptr;
};

TEST_F(CoinBoosterIconTest, ABoostRestoredAtStartUpShowsAtOnceAndEndsOnTheTenthTick) {
    // The boost is stored before StartService because the booster reads the store during start-up.
    Engine::PlayerPrefs::SetInt("CoinBooster_IsActive", 1);
    Engine::PlayerPrefs::SetString(
        "CoinBooster_EndTime", CoinBooster::FormatEndTime(clock->UtcNow() + std::chrono::milliseconds(9700)));
    StartService();
    MakeIcon();
    EXPECT_EQ(Label(), "00:00:09") << "shown at once";
    EXPECT_TRUE(icon->_activeObject->ActiveInHierarchy());
    EXPECT_TRUE(icon->_activeObjectArrow->ActiveInHierarchy());
    EXPECT_TRUE(icon->IsArrowMoving());
    EXPECT_FALSE(icon->IsBlinking());
    std::vector<std::string> labels;
    // This listener is added after the icon's own, so the label it reads has already been updated
    // for the same tick. Added before MakeIcon, it would record the text of the tick before.
    service->GetCoinBooster()->OnBoostTimeUpdate.Add([&](float) { labels.push_back(Label()); });
    // The argument is the total number of ticks since the listener was added, not a number of
    // further ticks. The limit of 200 frames makes a stalled countdown fail the test instead of
    // hanging it.
    const auto untilTick = [&](size_t n) {
        for (int i = 0; i < 200 && labels.size() < n; ++i)
            app->Step(kFrame);
    };
    untilTick(4);
    // 9.7 s loses one second a tick: 8.7, 7.7, 6.7 and 5.7, each cut to whole seconds on the
    // label.
    EXPECT_EQ(labels, (std::vector<std::string>{"00:00:08", "00:00:07", "00:00:06", "00:00:05"}));
    EXPECT_FALSE(icon->IsBlinking()) << "5.7 s left";
    untilTick(5);
    ASSERT_EQ(labels.size(), 5u);
    // 4.7 s is the first value at or below the 5 s limit, so the blink starts on this tick and not
    // on the one before, which showed 5 but had 5.7 left.
    EXPECT_EQ(labels.back(), "00:00:04");
    EXPECT_TRUE(icon->IsBlinking()) << "at 5 s or less the label blinks";
    untilTick(9);
    ASSERT_EQ(labels.size(), 9u);
    EXPECT_EQ(labels.back(), "00:00:00") << "0.7 s left after nine ticks";
    EXPECT_TRUE(service->GetCoinBooster()->IsBoostActive());
    untilTick(10);
    EXPECT_FALSE(service->GetCoinBooster()->IsBoostActive()) << "the tenth tick ends it";
    EXPECT_EQ(Label(), "Boost coins");
    // The blink may have been half-way through a fade, so ending it has to put the label back to
    // full opacity.
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_FALSE(icon->IsBlinking());
    EXPECT_FALSE(icon->_activeObject->ActiveInHierarchy());
    EXPECT_FALSE(icon->IsArrowMoving());
    EXPECT_EQ(ArrowAt().y, 20.0f) << "the arrow is back where it was";
}

TEST_F(CoinBoosterIconTest, TheLabelBlinksDownAndUpAndTheArrowBobsTenUnits) {
    StartService();
    MakeIcon();
    EXPECT_EQ(Label(), "Boost coins");
    EXPECT_FALSE(icon->_activeObject->ActiveInHierarchy());
    service->GetCoinBooster()->StartBoost();
    EXPECT_EQ(Label(), "00:00:18");
    EXPECT_TRUE(icon->IsArrowMoving());
    // The arrow climbs for 0.5 s, comes down for 0.5 s, rests 0.2 s.
    float highest = 0.0f;
    for (int i = 0; i < 4; ++i) {
        app->Step(kFrame);
        highest = std::max(highest, ArrowAt().y);
    }
    // The top is the resting height of 20 plus the 10 units of the bob.
    EXPECT_FLOAT_EQ(highest, 30.0f);
    EXPECT_EQ(ArrowAt().x, 4.0f) << "straight up";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(ArrowAt().y, 20.0f);

    // The climb, the descent and these 13 s use 14 of the 18 s, leaving about 4, which is below
    // the limit for blinking.
    Seconds(13.0f);
    ASSERT_LE(service->GetCoinBooster()->RemainingBoostTime(), 5.0f);
    ASSERT_TRUE(icon->IsBlinking());
    float lowest = 1.0f;
    // Eight frames are a whole blink, down and up again, so the lowest value is found wherever in
    // the cycle the loop starts.
    for (int i = 0; i < 8; ++i) {
        app->Step(kFrame);
        lowest = std::min(lowest, Alpha());
    }
    EXPECT_EQ(lowest, 0.0f) << "down to transparent within the half second";
    service->GetCoinBooster()->StopBoost();
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Label(), "Boost coins");
    EXPECT_FALSE(icon->IsBlinking());

    // An extension past the threshold stops the blink.
    service->GetCoinBooster()->StartBoost();
    Seconds(14.0f);
    ASSERT_TRUE(icon->IsBlinking());
    // Starting again adds a full 18 s to the 4 or so left. The second that follows lets a tick
    // pass with the longer time before the blink is checked.
    service->GetCoinBooster()->StartBoost();
    Seconds(1.0f);
    EXPECT_FALSE(icon->IsBlinking());
    EXPECT_EQ(Alpha(), 1.0f);
}

// Once shown, the bobbing arrow asks nothing of the heap: only the frames where the time on the
// label changes (once a second) allocate.
TEST_F(CoinBoosterIconTest, TheBobbingArrowAllocatesNothingBetweenTheSecondsTicks) {
    StartService();
    MakeIcon();
    service->GetCoinBooster()->StartBoost();
    ASSERT_TRUE(icon->IsArrowMoving());
    int ticks = 0;
    service->GetCoinBooster()->OnBoostTimeUpdate.Add([&](float) { ++ticks; });
    constexpr float kSmoothFrame = 1.0f / 64; // exact in binary
    // One and a half seconds pass uncounted, so a tick and a full bob of 1.2 s, with whatever they
    // allocate the first time, are over before the measuring starts.
    for (int i = 0; i < 96; ++i)
        app->Step(kSmoothFrame);
    long between = 0;
    int quiet = 0;
    float lowest = ArrowAt().y, highest = ArrowAt().y;
    // 192 frames of 1/64 s are 3 s, enough for two whole bobs.
    for (int i = 0; i < 192; ++i) {
        const int before = ticks;
        // Only the frame itself is inside the counted call, so the test's own reads of the arrow
        // are not measured.
        const long made = CountingAllocator::Count([&] { app->Step(kSmoothFrame); });
        // A frame in which a tick came is left out of the sum, because the label gets a new text
        // there.
        if (ticks == before) {
            between += made;
            ++quiet;
        }
        lowest = std::min(lowest, ArrowAt().y);
        highest = std::max(highest, ArrowAt().y);
    }
    EXPECT_EQ(between, 0) << "allocations in " << quiet << " frames between ticks";
    // Three ticks in 192 frames leave 189 quiet ones. The lower bound keeps the check of zero from
    // passing merely because few frames were counted.
    EXPECT_GE(quiet, 186);
    EXPECT_GT(highest - lowest, 9.0f) << "the arrow bobbed through the count";
    EXPECT_TRUE(icon->IsArrowMoving());
    // About 13 s are left, so the blink played no part in the measured frames.
    EXPECT_FALSE(icon->IsBlinking());
}

TEST_F(CoinBoosterIconTest, AnIconHiddenMeanwhileCatchesUpWhenShownAgain) {
    StartService();
    MakeIcon();
    // Hiding the icon does not stop the booster, which counts on its own.
    icon->GetGameObject()->SetActive(false);
    service->GetCoinBooster()->StartBoost();
    Seconds(3.0f);
    EXPECT_EQ(Label(), "Boost coins") << "a hidden icon is not updated";
    icon->GetGameObject()->SetActive(true);
    // 18 - 3 = 15: the icon reads the remaining time as it is shown and does not wait for the next
    // tick to correct the label.
    EXPECT_EQ(Label(), "00:00:15");
    EXPECT_TRUE(icon->IsArrowMoving());
}

TEST_F(CoinBoosterIconTest, WithoutABoosterTheIconWarnsOnceAndShowsBoostCoins) {
    // StartService is not called, so the service has no booster to give.
    MakeIcon();
    EXPECT_EQ(Label(), "Boost coins");
    EXPECT_FALSE(icon->_activeObject->ActiveInHierarchy());
    int warnings = 0;
    for (const auto& entry : log.Entries())
        warnings += entry.message == "Can't find CoinBooster" ? 1 : 0;
    // The icon is both woken and started here, and the lack of a booster must be reported once
    // over the two.
    EXPECT_EQ(warnings, 1);
}

} // namespace
