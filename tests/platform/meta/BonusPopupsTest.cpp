// The bonus offer popups as the player meets them: opened through the panel commands with their
// data, the claim button waiting for a rewarded video, the close button's delay, the expiry
// countdown, the interstitial veto and the offer events.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/Renderer.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Text.h"
#include "meta/bonus/BonusCoinLabel.h"
#include "meta/numbers/NumberCulture.h"
#include "platform/core/SdkTesting.h"
#include "platform/meta/BonusPopupsTesting.h"

namespace {

using namespace TessorinSDK;
using namespace BonusPopupsTesting;

// Runs the popups on a bare Application without a server. The handler gets no API service here, so
// claims and dismissals fail unless a test says otherwise, and the tests look at what the popup
// does then.
class BonusPopupsTest : public ::testing::Test, public BonusPopups {
protected:
    // Build needs a started Application, and the extra frame lets the new objects settle before a
    // test opens a panel.
    BonusPopupsTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        Build();
        app->Step(kFrame);
    }
    ~BonusPopupsTest() override {
        // The Application goes while the fixture's other members still exist and while stderr is
        // still off, so its shutdown stays quiet.
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    void Frame() { app->Step(kFrame); }
    // Steps whole frames; adding 0.5 rounds to the nearest count, so a division that lands just
    // under a whole number does not lose a frame.
    void Seconds(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i)
            Frame();
    }
    // Counts the SDK lines since the log was last cleared, so tests clear it before counting
    // afresh.
    int Count(const std::string& fragment) const {
        const auto lines = SdkTesting::SdkLines(log);
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        }));
    }
    // Reads the object's own switch, not its parents', and answers false for an object that is
    // gone.
    static bool Active(const Engine::Ref<Engine::GameObject>& object) {
        return object.Get() && object->ActiveSelf();
    }
    template <class C> void TapClaim(C* popup) {
        // Tap gets Frame as its way to move the game on, so the press is handled by the running
        // Application.
        Tap(popup->_claimButton->GetGameObject(), [this] { Frame(); });
    }

    std::unique_ptr<Engine::Application> app;
    Engine::LogCapture log;
};

// No video ever ready: asked at once and every 2 s of game time, 20 times in 38 s, then the
// error view in place of the prize; a zero prize never counts as ready, even with a video.
TEST_F(BonusPopupsTest, TheClaimButtonWaitsTwentyTriesOverThirtyEightSeconds) {
    // The two cases reach the same end by different ways: one has a prize and no video, the other
    // a video and no prize.
    struct Case {
        const char* name;
        float coins;
        bool videoReady;
    };
    for (const Case c : {Case{"no video", 40, false}, Case{"zero prize", 0, true}}) {
        rewarded->ready = c.videoReady;
        log.Clear();
        events->OpenPanel(MidEndData(c.coins));
        auto* popup = Open<MidEnd>();
        ASSERT_NE(popup, nullptr) << c.name;
        EXPECT_EQ(Count("[Popup Bonus] CheckRewardedLoop: retry: "), 1)
            << c.name << ": the first try at once";
        // The loading view stands for an unknown amount, not for a missing video, so it shows in
        // the zero case only.
        EXPECT_EQ(Active(popup->_loadingView), c.coins == 0) << c.name;
        // Try n comes at 2 * (n - 1) seconds: the 19th at 36 s and the 20th at 38 s. Stopping just
        // short of 38 s must show 19 tries, and the next frame brings the last one.
        Seconds(37.875f);
        EXPECT_EQ(Count("[Popup Bonus] CheckRewardedLoop: retry: "), 19) << c.name;
        EXPECT_FALSE(Active(popup->_errorRect)) << c.name;
        Frame();
        EXPECT_EQ(Count("[Popup Bonus] CheckRewardedLoop: retry: "), 20) << c.name;
        EXPECT_EQ(Count("[Popup Bonus] CheckRewardedLoop: max retries reached (20), stopping"), 1) << c.name;
        EXPECT_TRUE(Active(popup->_errorRect)) << c.name;
        EXPECT_FALSE(Active(popup->_prizeRect)) << c.name;
        EXPECT_FALSE(Active(popup->_loadingView)) << c.name;
        // The button stays in its loading state after the loop gives up, so the prize cannot be
        // claimed from the error view.
        EXPECT_TRUE(popup->_claimButton->IsLoading) << c.name;
        EXPECT_FALSE(popup->_claimButton->button->GetInteractable()) << c.name;
        // Long enough for ten more tries if the loop were still running.
        Seconds(20);
        EXPECT_EQ(Count("[Popup Bonus] CheckRewardedLoop: retry: "), 20) << c.name << ": the loop has ended";
        // The popup must be gone before the next case opens its own, or Open could return this
        // one.
        events->ClosePanel(MidEnd::PANEL_NAME);
        Frame();
    }
}

TEST_F(BonusPopupsTest, AVideoThatBecomesReadyEnablesTheClaimButtonAndEndsTheLoop) {
    rewarded->ready = false;
    events->OpenPanel(InactivityData(40));
    auto* popup = Open<Inactivity>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->_claimButton->IsLoading);
    // The tries at 0, 2 and 4 s have failed by now. Turning the video ready at 5 s changes nothing
    // by itself; the try at 6 s finds it.
    Seconds(5);
    rewarded->ready = true;
    Seconds(1);
    EXPECT_TRUE(popup->RewardedReady());
    EXPECT_FALSE(popup->_claimButton->IsLoading);
    EXPECT_TRUE(popup->_claimButton->button->GetInteractable());
    EXPECT_EQ(Count("[Popup Bonus] CheckRewardedLoop: rewarded ad is ready!"), 1);
    // Compares the number of questions asked of the ad service, which would rise even if a try
    // wrote no log line.
    const int queries = rewarded->readinessQueries;
    Seconds(10);
    EXPECT_EQ(rewarded->readinessQueries, queries) << "no more tries once ready";
    EXPECT_TRUE(Active(popup->_prizeRect));
    EXPECT_FALSE(Active(popup->_errorRect));
}

// A readiness query that fails outright shows the error view at once and ends the loop.
TEST_F(BonusPopupsTest, AFailingReadinessQueryShowsTheErrorView) {
    // The fake throws from the query. The loop must catch it, log it and stop, where a plain "not
    // ready" would lead to another try.
    rewarded->throwOnQuery = true;
    events->OpenPanel(MidEndData());
    auto* popup = Open<MidEnd>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "[Popup Bonus] CheckRewardedLoop: Exception: mediation SDK gone"));
    EXPECT_TRUE(Active(popup->_errorRect));
    EXPECT_FALSE(Active(popup->_prizeRect));
    EXPECT_TRUE(popup->_claimButton->IsLoading);
    // Ten seconds would hold five more tries if the failure were treated as one more miss.
    const int queries = rewarded->readinessQueries;
    Seconds(10);
    EXPECT_EQ(rewarded->readinessQueries, queries);
}

// The amount known later: the loading view until then, the label in the data's format after.
TEST_F(BonusPopupsTest, TheCoinLabelFollowsTheAmountInTheDataFormat) {
    // An amount of zero means not known yet. The popup listens to the shared value in its data, so
    // setting it later updates the open popup without opening it again.
    auto data = MidEndData(0);
    events->OpenPanel(data);
    auto* popup = Open<MidEnd>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Active(popup->_loadingView));
    EXPECT_FALSE(popup->_coinAmountLabel->GetGameObject()->ActiveSelf());
    data->coinAmount->SetValue(12345.9f);
    EXPECT_FALSE(Active(popup->_loadingView));
    EXPECT_TRUE(popup->_coinAmountLabel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(popup->_coinAmountLabel->GetText(), "+12,345 <sprite=3>") << "truncated, grouped";
    // The log keeps the fraction that the label cuts off, so the line shows the raw amount.
    EXPECT_EQ(Count("[Popup Bonus] OnCoinAmountChanged: coinAmount: 12345.9 prizeValueReady: True"), 1);

    // Each new amount restarts the check; the old loop ends on its next frame, so one loop runs.
    rewarded->ready = false;
    // No frame has run since the amount changed, so the zero loop has not yet logged its end;
    // clearing here keeps that line for the count of two below.
    log.Clear();
    Seconds(1);
    data->coinAmount->SetValue(40);
    Frame();
    EXPECT_EQ(Count("[Popup Bonus] CheckRewardedLoop: cancelled"), 2) << "the zero loop and the 12345 one";
    EXPECT_EQ(Count("[Popup Bonus] UpdateAdButtons: rewardedReady: True"), 0)
        << "a cancelled loop leaves the claim button to the running one";
    log.Clear();
    // Covers the try at 2 s but not the one at 4 s. A cancelled loop still alive would add its own
    // try and raise the count.
    Seconds(3);
    EXPECT_EQ(Count("[Popup Bonus] CheckRewardedLoop: retry: "), 1) << "the try 2 s after the restart only";
    EXPECT_EQ(popup->_coinAmountLabel->GetText(), "+40 <sprite=3>");

    struct Case {
        VereRider::NumberCulture culture;
        float amount;
        const char* text;
    };
    // Fractions are cut, not rounded, so 40.99 gives 40. Five billion does not fit an int32 and
    // stops at 2,147,483,647 instead of wrapping. The grouping sign comes from the current
    // culture, and the table ends with English set.
    const Case cases[] = {
        {VereRider::NumberCulture::English(), 12345, "+12,345 <sprite=3>"},
        {VereRider::NumberCulture::English(), 999, "+999 <sprite=3>"},
        {VereRider::NumberCulture::German(), 1234567, "+1.234.567 <sprite=3>"},
        {VereRider::NumberCulture::English(), 40.99f, "+40 <sprite=3>"},
        {VereRider::NumberCulture::English(), 5e9f, "+2,147,483,647 <sprite=3>"},
    };
    for (const Case& c : cases) {
        VereRider::NumberCulture::SetCurrent(c.culture);
        EXPECT_EQ(BonusCoinLabel("+{0} <sprite=3>", c.amount), c.text) << c.amount;
    }
}

TEST_F(BonusPopupsTest, TheCloseButtonShowsAfterTheCloseDelayOfGameTime) {
    auto data = MidEndData();
    data->closeDelay = 3.0f;
    events->OpenPanel(data);
    auto* popup = Open<MidEnd>();
    ASSERT_NE(popup, nullptr);
    Engine::UI::RectTransform* close = popup->_closeButtonRect.Get();
    // Taken before the animation, which moves the pivot to the centre for a while; the checks at
    // the end prove that both values are put back.
    const Engine::Vector2 pivot = close->GetPivot();
    const Engine::Vector2 position = close->GetAnchoredPosition();
    EXPECT_FALSE(close->GetGameObject()->ActiveSelf());

    // Stopped game time holds it back.
    Engine::Time::SetTimeScale(0);
    Seconds(10);
    EXPECT_FALSE(close->GetGameObject()->ActiveSelf());
    Engine::Time::SetTimeScale(1);
    // If the ten stopped seconds had counted, the button would already be up. 2.875 s is just
    // short of the 3 s delay, and the next 0.25 s passes it.
    Seconds(2.875f);
    EXPECT_FALSE(popup->CloseButtonShown());
    EXPECT_FALSE(close->GetGameObject()->ActiveSelf());
    Seconds(0.25f);
    EXPECT_TRUE(popup->CloseButtonShown());
    EXPECT_TRUE(close->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Count("[Popup MidEndSessionsBonus] ShowCloseButtonWithTween: starting animation"), 1);
    // Gives the growing animation time to finish, so scale and opacity can be checked at their end
    // values.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(close->GetLocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(popup->_closeButtonCanvasGroup->alpha, 1.0f);
    EXPECT_EQ(close->GetPivot().x, pivot.x) << "the pivot is back";
    EXPECT_EQ(close->GetPivot().y, pivot.y);
    EXPECT_NEAR(close->GetAnchoredPosition().x, position.x, 1e-3f) << "and the button has not moved";
    EXPECT_NEAR(close->GetAnchoredPosition().y, position.y, 1e-3f);
}

// The button grows from its centre: while the scale runs, the pivot is centred and the
// rectangle stays where it was.
TEST_F(BonusPopupsTest, TheCloseButtonGrowsAboutItsCentreWithoutMoving) {
    // A corner pivot, so centring it must move the anchored position.
    auto* templ = Engine::Templates::Get("TessorinSDK/PanelPopupMidEndSessionsBonus");
    auto* templRect = templ->GetComponent<MidEnd>()->_closeButtonRect.Get();
    templRect->SetPivot({1, 1});
    events->OpenPanel(MidEndData());
    auto* popup = Open<MidEnd>();
    ASSERT_NE(popup, nullptr);
    Engine::UI::RectTransform* close = popup->_closeButtonRect.Get();
    // The anchored position is where the pivot sits, so it must change when the pivot does. With a
    // button 60 wide, going from a right-hand pivot to the centre shifts it by 30. The screen
    // rectangle is what must stay the same, so that is compared.
    const Engine::Rect before = Engine::UI::RectTransformUtility::ScreenRect(close);
    // The delay is over and the animation is still running, the one stretch in which the pivot is
    // centred.
    Seconds(3.125f);
    ASSERT_TRUE(popup->CloseButtonShown());
    EXPECT_EQ(close->GetPivot().x, 0.5f);
    EXPECT_EQ(close->GetPivot().y, 0.5f);
    Seconds(0.5f);
    EXPECT_EQ(close->GetPivot().x, 1.0f);
    const Engine::Rect after = Engine::UI::RectTransformUtility::ScreenRect(close);
    EXPECT_NEAR(after.x, before.x, 0.01f);
    EXPECT_NEAR(after.y, before.y, 0.01f);
}

TEST_F(BonusPopupsTest, ExpiryTimeTextIsWholeMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are cut, so 59.6 reads 00m:59s and never 00m:60s. 600.9 gives exactly ten minutes,
    // and a time below zero is held at zero, so a late frame cannot show a minus sign.
    for (const Case c : {Case{90, "01m:30s"}, Case{59.6f, "00m:59s"}, Case{0, "00m:00s"},
                         Case{600.9f, "10m:00s"}, Case{-1, "00m:00s"}})
        EXPECT_EQ(MidEnd::ExpiryTimeText(c.seconds), c.text) << c.seconds;
}

// With the timer on, the popup counts down in game time and dismisses itself once; off, the
// text is hidden and the popup waits.
TEST_F(BonusPopupsTest, TheExpiryCountdownDismissesThePopupWhenEnabled) {
    bonus->midGameExpirityTimerEnabled = true;
    bonus->midGameExpirityTime = 90;
    int cancels = 0, successes = 0;
    auto data = MidEndData();
    data->OnCancelCallback = [&] { ++cancels; };
    data->OnSuccessCallback = [&] { ++successes; };
    events->OpenPanel(data);
    auto* popup = Open<MidEnd>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->expirityTimerText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(popup->expirityTimerText->GetText(), "Offer will expire in 01m:30s");
    // 90 - 30.5 leaves 59.5 s, shown as 59.
    Seconds(30.5f);
    EXPECT_EQ(popup->expirityTimerText->GetText(), "Offer will expire in 00m:59s");
    // Now 89.875 s have passed and the popup must still be open; the next 0.25 s crosses 90 s.
    Seconds(59.375f);
    EXPECT_TRUE(AnyOpen(MidEnd::PANEL_NAME));
    Seconds(0.25f);
    EXPECT_FALSE(AnyOpen(MidEnd::PANEL_NAME));
    // Running out of time counts as a dismissal by the player: the cancel callback runs once and
    // offer_dismissed is sent.
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"offer_shown", "offer_dismissed"}));
    EXPECT_EQ(Count("[Popup MidEndSessionsBonus] Update: expirity timer expired: closing popup"), 1);

    bonus->midGameExpirityTimerEnabled = false;
    events->OpenPanel(MidEndData());
    // The first popup has been closed, so the pointer is fetched again for the new one.
    popup = Open<MidEnd>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->expirityTimerText->GetGameObject()->ActiveSelf());
    Seconds(120);
    EXPECT_TRUE(AnyOpen(MidEnd::PANEL_NAME)) << "no timer: the popup waits for the player";
}

// The veto stands while either popup shows, once, and goes with it; rewarded videos stay allowed.
TEST_F(BonusPopupsTest, InterstitialsAreRefusedWhileAPopupShowsAndAllowedAfter) {
    EXPECT_TRUE(InterstitialAllowed());
    // A second round shows that the veto is set up again on reopening and that no veto is left
    // over from the first.
    for (int round = 0; round < 2; ++round) {
        events->OpenPanel(InactivityData());
        EXPECT_TRUE(handler->IsPopupOpened);
        EXPECT_FALSE(InterstitialAllowed()) << round;
        EXPECT_TRUE(ads->IsAdsAllowed(AdType::Rewarded));
        EXPECT_TRUE(ads->IsAdsAllowed(AdType::Banner));
        // Without the handler's flag the veto lets interstitials through: it reads the flag.
        handler->IsPopupOpened = false;
        EXPECT_TRUE(InterstitialAllowed());
        // The flag is put back so that the close itself has to clear it for the check below.
        handler->IsPopupOpened = true;
        events->ClosePanel(Inactivity::PANEL_NAME);
        Frame();
        EXPECT_FALSE(handler->IsPopupOpened);
        EXPECT_TRUE(InterstitialAllowed()) << round;
    }
    events->OpenPanel(MidEndData(40, false));
    EXPECT_FALSE(InterstitialAllowed());
    auto* popup = Open<MidEnd>();
    ASSERT_NE(popup, nullptr);
    // Invokes the handler directly, so the close delay and the visibility of the button play no
    // part here.
    popup->_closeButton->onClick.Invoke();
    Frame();
    EXPECT_FALSE(AnyOpen(MidEnd::PANEL_NAME));
    EXPECT_TRUE(InterstitialAllowed());
}

// Each popup names its offer type; none of the events is forced past an automation block.
TEST_F(BonusPopupsTest, OfferEventsCarryTheOfferTypeAndAreNotForced) {
    struct Case {
        const char* name;
        std::shared_ptr<UIPanelData> data;
        // The mid-game and end-game popups share one type, "midsession"; the last member of each
        // expected event is its forced flag.
        const char* type;
    };
    const Case cases[] = {
        {"inactivity", InactivityData(), "inactivity"},
        {"mid-game", MidEndData(40, true), "midsession"},
        {"end-game", MidEndData(40, false), "midsession"},
    };
    for (const Case& c : cases) {
        analytics->events.clear();
        events->OpenPanel(c.data);
        UIPanel* panel = manager->GetTopOpenedPanel();
        ASSERT_NE(panel, nullptr) << c.name;
        // The children are found by path, because the loop handles two controller types with no
        // common one to ask.
        auto* claim = panel->GetTransform()->Find("Box/ClaimButton");
        ASSERT_NE(claim, nullptr);
        Tap(claim->GetGameObject(), [this] { Frame(); });
        EXPECT_EQ(analytics->events, (std::vector<RecordingAnalytics::Event>{
                                         {"offer_shown", c.type, false}, {"offer_tapped", c.type, false}}))
            << c.name << ": the claim failed (no API service), so no offer_claimed";

        // The failed claim has closed the popup, so the same data can be opened again for the
        // dismissal.
        analytics->events.clear();
        events->OpenPanel(c.data);
        panel = manager->GetTopOpenedPanel();
        auto* close = panel->GetTransform()->Find("Box/CloseButton");
        // Waits past the close delay, then lets the button finish growing, so the tap lands on a
        // button of full size.
        Seconds(3.25f);
        ASSERT_TRUE(close->GetGameObject()->ActiveSelf()) << c.name;
        Seconds(0.5f);
        Tap(close->GetGameObject(), [this] { Frame(); });
        EXPECT_EQ(analytics->events, (std::vector<RecordingAnalytics::Event>{
                                         {"offer_shown", c.type, false}, {"offer_dismissed", c.type, false}}))
            << c.name;
        EXPECT_EQ(manager->GetTopOpenedPanel(), nullptr) << c.name;
    }
}

// The video not watched: the handler dismisses, the claim answers false, and the popup drops its
// touch blocker, closes and hands the game back through the cancel callback, once.
TEST_F(BonusPopupsTest, AFailedClaimDropsTheBlockerAndClosesThePopup) {
    // The video gives no answer until the test calls Answer, which leaves time to look at the
    // popup while it plays.
    rewarded->hold = true;
    int cancels = 0, successes = 0;
    // Starts as true, so the check fails if the cancel callback never runs.
    bool blockerOnAtCancel = true;
    auto data = MidEndData();
    events->OpenPanel(data);
    auto* popup = Open<MidEnd>();
    ASSERT_NE(popup, nullptr);
    Engine::Ref<Engine::GameObject> blocker = popup->_raycastBlocker;
    // Set after opening: the popup reads the callbacks from the shared data when it calls them,
    // not when it opens. The object is tested first, because the blocker may be gone along with
    // the popup by then.
    data->OnCancelCallback = [&] {
        ++cancels;
        blockerOnAtCancel = blocker.Get() && blocker->ActiveSelf();
    };
    data->OnSuccessCallback = [&] { ++successes; };
    EXPECT_FALSE(blocker->ActiveSelf());
    // The close button must be up, or the tap on it below would miss for want of a button and
    // prove nothing about the blocker.
    Seconds(3.5f);
    ASSERT_TRUE(popup->CloseButtonShown());
    TapClaim(popup);
    ASSERT_EQ(rewarded->placements, std::vector<std::string>{"rv_bonus"});
    EXPECT_TRUE(blocker->ActiveSelf()) << "the video is showing";
    EXPECT_FALSE(popup->_claimButton->button->GetInteractable());
    Tap(popup->_closeButton->GetGameObject(), [this] { Frame(); });
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"offer_shown", "offer_tapped"}))
        << "the blocker swallows the close tap";
    EXPECT_TRUE(AnyOpen(MidEnd::PANEL_NAME));

    rewarded->Answer(false);
    Frame();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(blockerOnAtCancel);
    EXPECT_FALSE(AnyOpen(MidEnd::PANEL_NAME));
    EXPECT_FALSE(handler->IsPopupOpened);
    EXPECT_TRUE(InterstitialAllowed());
    EXPECT_EQ(Count("[Popup Bonus] OnClaim: isSuccess: False"), 1);
    // Further frames would show a second cancel from a late close.
    Seconds(5);
    EXPECT_EQ(cancels, 1);
}

// A failed dismissal closes either popup as a good one does, with its blocker off; a second
// close tap in the meantime changes nothing.
TEST_F(BonusPopupsTest, AFailedDismissalStillClosesThePopupOnce) {
    int cancels = 0;
    auto midEnd = MidEndData();
    midEnd->OnCancelCallback = [&] { ++cancels; };
    struct Case {
        const char* name;
        std::shared_ptr<UIPanelData> data;
        int cancels;
    };
    // The counter hangs on the mid-game data alone and is not reset between cases, so the order
    // matters: 0 after the first popup, 1 after the second.
    const Case cases[] = {{"inactivity", InactivityData(), 0}, {"mid-game", midEnd, 1}};
    for (const Case& c : cases) {
        analytics->events.clear();
        events->OpenPanel(c.data);
        UIPanel* panel = manager->GetTopOpenedPanel();
        ASSERT_NE(panel, nullptr) << c.name;
        // The cast gives null for the mid/end popup, and the blocker is then taken from that type
        // instead.
        auto* popup = dynamic_cast<UIPopupBonusPanelControllerBase<UIPopupInactivityBonusPanelData>*>(
            panel->controller.Get());
        auto* close = panel->GetTransform()
                          ->Find("Box/CloseButton")
                          ->GetGameObject()
                          ->GetComponent<Engine::UI::Button>();
        Engine::Ref<Engine::GameObject> blocker =
            popup ? popup->_raycastBlocker : dynamic_cast<MidEnd*>(panel->controller.Get())->_raycastBlocker;
        // Both clicks come in the same frame. The second must send no further offer_dismissed and
        // run no further callback.
        close->onClick.Invoke();
        close->onClick.Invoke();
        EXPECT_FALSE(blocker->ActiveSelf()) << c.name;
        Frame();
        EXPECT_EQ(manager->GetTopOpenedPanel(), nullptr) << c.name;
        EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"offer_shown", "offer_dismissed"})) << c.name;
        EXPECT_EQ(cancels, c.cancels) << c.name;
    }
}

// A panel opened over the popup (a toast, a test panel) is not closed in the popup's place.
TEST_F(BonusPopupsTest, ThePopupClosesItselfNotThePanelAboveIt) {
    // The timer closes the popup without a tap, which would be hard to give with another panel on
    // top.
    bonus->midGameExpirityTimerEnabled = true;
    bonus->midGameExpirityTime = 2;
    events->OpenPanel(MidEndData());
    events->OpenPanel("PanelTest");
    ASSERT_TRUE(AnyOpen("PanelTest"));
    Seconds(3);
    EXPECT_FALSE(AnyOpen(MidEnd::PANEL_NAME));
    EXPECT_TRUE(AnyOpen("PanelTest"));
    EXPECT_TRUE(InterstitialAllowed());
}

TEST_F(BonusPopupsTest, WrongOrMissingDataLeavesTheTemplateAsItIs) {
    events->OpenPanel(Inactivity::PANEL_NAME);
    // The panel still opens without data; only its filling is skipped.
    auto* popup = Open<Inactivity>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Count("[Popup Bonus] Init: data is null"), 1);
    events->ClosePanel(Inactivity::PANEL_NAME);

    auto wrong = MidEndData();
    // Sends data of one popup to the panel of the other, so the controller has to notice the type
    // for itself.
    wrong->panelName = Inactivity::PANEL_NAME;
    events->OpenPanel(wrong);
    popup = Open<Inactivity>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Count("[Popup Bonus] Init: Invalid data type passed to UIPopupInactivityBonusPanelController"),
              1);
    EXPECT_EQ(popup->headerText->GetText(), "");
    EXPECT_TRUE(analytics->events.empty()) << "no offer_shown";

    // Opening with the right data afterwards must work as usual, so the failed attempts have left
    // nothing behind.
    events->ClosePanel(Inactivity::PANEL_NAME);
    events->OpenPanel(InactivityData());
    popup = Open<Inactivity>();
    EXPECT_EQ(popup->headerText->GetText(), "Welcome Back!");
    EXPECT_EQ(popup->bodyText->GetText(), "You Unlocked a Bonus");
    EXPECT_EQ(Count("[Popup Bonus] Init: BonusPanelData initialized, type: UIPopupInactivityBonusPanelData"),
              1);
}

// Coin-coloured ink in a screen rectangle of the frame.
int CoinInk(const Engine::Bitmap& frame, Engine::Rect area) {
    int n = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
            const Engine::Color32 p = frame.GetPixelAtScreen(static_cast<float>(x), static_cast<float>(y));
            if (p.r > 220 && p.g > 130 && p.g < 190 && p.b < 60) ++n;
        }
    return n;
}

// Both popups drawn headless over the darkened screen, the coins inked in the prize view; the
// frames are kept as pictures beside the test's other output.
TEST_F(BonusPopupsTest, RenderedPopupsShowTheirCoinsOverTheDarkenedScreen) {
    // The test measures drawn text, so without a font there is nothing to check and it is skipped.
    if (!Engine::Painter::HasFont()) GTEST_SKIP() << "no DejaVu font installed";
    Engine::Renderer::InstallTextMeasurer();
    // White makes the darkening measurable: a black cover at 0.4 leaves 255 * 0.6 = 153, the value
    // checked in the corner.
    Engine::Renderer::SetBackground(Engine::Color::White());
    struct Case {
        const char* name;
        std::shared_ptr<UIPanelData> data;
        const char* file;
    };
    const Case cases[] = {
        {"inactivity", InactivityData(12345), "bonus_popup_inactivity.png"},
        {"end-game", MidEndData(250, false), "bonus_popup_mid_end.png"},
    };
    for (const Case& c : cases) {
        events->OpenPanel(c.data);
        UIPanel* panel = manager->GetTopOpenedPanel();
        ASSERT_NE(panel, nullptr) << c.name;
        // The prize box is looked up by path and gives the area in which coins are counted, so
        // coin-coloured pixels elsewhere do not help.
        auto* prize =
            Engine::UI::RequireRectTransform(panel->GetTransform()->Find("Box/Prize")->GetGameObject());
        Seconds(3.75f); // the close button of the mid/end popup is in
        const Engine::Bitmap frame = Engine::Renderer::RenderFrame();
        frame.SavePng(::testing::TempDir() + c.file);
        EXPECT_NEAR(frame.GetPixelAtScreen(20, 20).r, 153, 2) << c.name << ": white under the cover at 0.4";
        EXPECT_GT(CoinInk(frame, Engine::UI::RectTransformUtility::ScreenRect(prize)), 200) << c.name;
        EXPECT_TRUE(panel->GetTransform()->Find("Box/CloseButton")->GetGameObject()->ActiveSelf()) << c.name;
        // The panel's name is the part of the object name before any bracket; with no bracket,
        // find gives npos and substr keeps the whole name.
        events->ClosePanel(
            panel->GetGameObject()->GetName().substr(0, panel->GetGameObject()->GetName().find('(')));
        // Lets the closed popup leave the screen before the next one is opened and drawn.
        Seconds(0.5f);
    }
}

} // namespace
