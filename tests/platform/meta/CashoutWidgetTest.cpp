/*
 * Builds a CashoutWidget by hand on a fake UI object and checks the text and sprite it shows as
 * time passes. A test normally fills the service's current cashout record first and builds the
 * item second, because the item reads the record as soon as its object is switched on. Pass then
 * moves the wall clock and game time together, since the wait is measured against a stored instant
 * while refreshes come with game time. Requests for new data are seen only as warning lines in the
 * log.
 */
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "meta/widget/CashoutWidget.h"
#include "platform/meta/CoinPanelsTesting.h"

namespace {

using namespace TessorinSDK;
using std::chrono::seconds;

// Without an API service each fetch of game data is one warning: that is how fetches are counted.
constexpr const char* kFetchLine = "warning: MetaService: APIService or TessorinApi is not available";

// The two sprites are separate objects, so comparing the image's sprite with each of them tells
// which state the item is in, whatever the text says.
class CashoutWidgetTest : public CoinPanelsTesting::CoinPanelsTest {
protected:
    CashoutWidgetTest() {
        textSprite = Engine::UI::Sprite::Create("cashout-text", {100, 40});
        timerSprite = Engine::UI::Sprite::Create("cashout-timer", {100, 40});
    }
    CashoutWidget* MakeItem() {
        auto* object = Engine::UI::CreateUIObject("CashoutItem");
        // The object stays inactive while the widget is added and its fields are filled. Switching
        // it on at the end is what makes the item read the record, and by then the label, image,
        // sprites and service have to be in place.
        object->SetActive(false);
        auto* label =
            Engine::UI::CreateUIObject("Text", object->GetTransform())->AddComponent<Engine::UI::Text>();
        auto* image =
            Engine::UI::CreateUIObject("Image", object->GetTransform())->AddComponent<Engine::UI::Image>();
        auto* item = object->AddComponent<CashoutWidget>();
        item->_textContent = label;
        item->_metaService = service.get();
        item->_spriteText = textSprite;
        item->_spriteTimer = timerSprite;
        item->_textImage = image;
        object->SetActive(true);
        return item;
    }
    // Waiting time from now, as the service stores it on receipt: in UTC.
    void Waiting(int secondsLeft, bool enabled = false) {
        // The record is changed in place and no event is raised. A test that wants the item told
        // of new data has to invoke OnCashoutDataUpdated itself.
        CashoutDataInfo* record = service->CurrentCashoutData();
        record->hasIsCashoutEnabled = true;
        record->isCashoutEnabled = enabled;
        record->hasNextCashoutInSeconds = true;
        record->nextCashoutInSeconds = secondsLeft;
        // The countdown follows this instant, not the number of seconds above it: a record with
        // 3600 seconds but no instant counts as run out in a test below.
        record->nextCashoutTime = clock->UtcNow() + seconds(secondsLeft);
    }
    // Wall clock and game clock together.
    void Pass(int wholeSeconds) {
        // Whole seconds are stepped one by one so that each refresh meets its own wall-clock time.
        // The clock moves before the frames run; the other way round, a refresh would still see
        // the previous second.
        for (int i = 0; i < wholeSeconds; ++i) {
            clock->Advance(seconds(1));
            Seconds(1);
        }
    }
    static std::string Text(CashoutWidget* item) { return item->_textContent->GetText(); }
    bool ShowsTimer(CashoutWidget* item) const { return item->_textImage->GetSprite() == timerSprite; }
    bool ShowsText(CashoutWidget* item) const { return item->_textImage->GetSprite() == textSprite; }

    Engine::UI::SpriteRef textSprite;
    Engine::UI::SpriteRef timerSprite;
};

TEST(CashoutWidgetFormat, HoursAreNotLimitedToADay) {
    // 90061 s is 25 x 3600 + 61, so the hours run past 24 to give 25:01:01, and 360000 s shows
    // that three digits of hours are kept.
    const std::vector<std::pair<long long, std::string>> cases = {
        {90061, "25:01:01"}, {59, "00:00:59"},      {3600, "01:00:00"},
        {3599, "00:59:59"},  {360000, "100:00:00"}, {1, "00:00:01"},
    };
    for (const auto& [secs, text] : cases)
        EXPECT_EQ(CashoutWidget::FormatRemaining(seconds(secs)), text) << secs;
    // Parts of a second are cut off, not rounded: 1.9 s shows as one second.
    EXPECT_EQ(CashoutWidget::FormatRemaining(std::chrono::milliseconds(1900)), "00:00:01");
}

TEST_F(CashoutWidgetTest, ReadyCashoutShowsTheWord) {
    // The enabled flag wins over the 300 s still left, so no countdown starts and nothing can run
    // out and cause a fetch.
    Waiting(300, true);
    auto* item = MakeItem();
    EXPECT_EQ(Text(item), "CASHOUT");
    EXPECT_TRUE(ShowsText(item));
    Pass(3);
    EXPECT_EQ(Text(item), "CASHOUT");
    EXPECT_EQ(CountLines(kFetchLine), 0);
}

TEST_F(CashoutWidgetTest, CountdownIsRefreshedEverySecond) {
    Waiting(90061);
    auto* item = MakeItem();
    EXPECT_EQ(Text(item), "25:01:01");
    EXPECT_TRUE(ShowsTimer(item));
    Pass(1);
    EXPECT_EQ(Text(item), "25:01:00");
    // 62 s have passed in all: 90061 - 62 = 89999 s, which is 24:59:59 and crosses both the minute
    // and the hour.
    Pass(61);
    EXPECT_EQ(Text(item), "24:59:59");
}

// Daylight saving time starts an hour later: the local clock jumps, the wait does not.
TEST_F(CashoutWidgetTest, AClockChangeDoesNotMoveTheCountdown) {
    clock->SetUtcOffset(std::chrono::minutes(60));
    Waiting(7200);
    auto* item = MakeItem();
    EXPECT_EQ(Text(item), "02:00:00");
    // If the wait were compared with local time, this extra hour would be taken from it and the
    // text would read 00:59:59 after the next second.
    clock->SetUtcOffset(std::chrono::minutes(120));
    Pass(1);
    EXPECT_EQ(Text(item), "01:59:59");
}

TEST_F(CashoutWidgetTest, AtZeroItAsksForFreshDataOnceUntilNewDataArrives) {
    Waiting(2);
    auto* item = MakeItem();
    EXPECT_EQ(Text(item), "00:00:02");
    Pass(2);
    EXPECT_EQ(Text(item), "CASHOUT");
    EXPECT_TRUE(ShowsText(item));
    // Reaching zero is enough to fetch, although the record still says that cashout is not
    // enabled.
    EXPECT_EQ(CountLines(kFetchLine), 1);
    Pass(5);
    EXPECT_EQ(CountLines(kFetchLine), 1) << "one fetch per run-out";
    EXPECT_TRUE(item->HasFetchedOnZero());

    // New data that still has run out asks once more.
    service->OnCashoutDataUpdated.Invoke(service->CurrentCashoutData());
    // The event carries the same expired record, so the item asks again at once, with no second
    // having passed. Each arrival of data allows one more fetch.
    EXPECT_EQ(CountLines(kFetchLine), 2);
    Pass(3);
    EXPECT_EQ(CountLines(kFetchLine), 2);

    // A positive remaining time clears the mark, so the next run-out fetches again.
    Waiting(1);
    service->OnCashoutDataUpdated.Invoke(service->CurrentCashoutData());
    EXPECT_EQ(Text(item), "00:00:01");
    Pass(1);
    EXPECT_EQ(CountLines(kFetchLine), 3);
}

TEST_F(CashoutWidgetTest, ARecordLoadedWithoutItsInstantCountsAsRunOut) {
    // Waiting is not used here because it would fill in the instant that this case needs to be
    // absent.
    CashoutDataInfo* record = service->CurrentCashoutData();
    record->hasIsCashoutEnabled = true;
    record->isCashoutEnabled = false;
    record->hasNextCashoutInSeconds = true;
    record->nextCashoutInSeconds = 3600; // nextCashoutTime keeps the minimum date
    auto* item = MakeItem();
    EXPECT_EQ(Text(item), "CASHOUT");
    // The fetch comes from switching the item on, before any time has passed. The two seconds that
    // follow must not add another.
    EXPECT_EQ(CountLines(kFetchLine), 1);
    Pass(2);
    EXPECT_EQ(CountLines(kFetchLine), 1);
}

TEST_F(CashoutWidgetTest, WithoutAWaitingTimeTheTextIsEmptyUnderTheTimer) {
    CashoutDataInfo* record = service->CurrentCashoutData();
    record->hasIsCashoutEnabled = true;
    record->isCashoutEnabled = true; // enabled, but without the waiting time it is not ready
    record->hasNextCashoutInSeconds = false;
    auto* item = MakeItem();
    EXPECT_EQ(Text(item), "");
    EXPECT_TRUE(ShowsTimer(item));
    // A missing waiting time is not the same as one that has run out: it leaves the label empty
    // and asks for nothing.
    EXPECT_EQ(CountLines(kFetchLine), 0);
}

TEST_F(CashoutWidgetTest, ADisabledItemStopsListeningAndRefreshingAndReEnablingFetchesAgain) {
    Waiting(1);
    auto* item = MakeItem();
    Pass(1);
    EXPECT_EQ(CountLines(kFetchLine), 1);
    item->GetGameObject()->SetActive(false);
    // The item was the only listener, so a count of zero means that it removed itself when its
    // object was switched off.
    EXPECT_EQ(service->OnCashoutDataUpdated.Count(), 0u);
    // Had the item still been refreshing, this wait would replace the word with a countdown of
    // about a minute and a half.
    Waiting(100);
    Pass(2);
    EXPECT_EQ(Text(item), "CASHOUT") << "no refresh while disabled";

    Waiting(0);
    item->GetGameObject()->SetActive(true);
    EXPECT_EQ(Text(item), "CASHOUT");
    // The earlier run-out was already marked as fetched, so a second fetch shows that the mark
    // does not survive switching the item off and on.
    EXPECT_EQ(CountLines(kFetchLine), 2);
}

} // namespace
