// The booster panel as the SDK opens it: the "PanelCoinBooster" template copied by the panel
// manager, tapped through the pointer; its close-button and auto-close timers, its states, and
// the rewarded video that buys the boost.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Input.h"
#include "Engine/Screen.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "core/ui/SdkPanels.h"
#include "core/ui/UIGameEvent.h"
#include "core/ui/UIManager.h"
#include "engine/ui/UITesting.h"
#include "meta/MetaPanels.h"
#include "meta/MetaServiceManager.h"
#include "meta/booster/CoinBooster.h"
#include "meta/booster/CoinBoosterIcon.h"
#include "meta/booster/UIPanelCoinBooster.h"
#include "platform/meta/CoinPanelsTesting.h"

namespace {

using namespace TessorinSDK;

// A rewarded video that is watched to the reward or not, as the test says, answered when the
// test lets it end.
class ScriptedRewarded : public AdNetworksManager {
public:
    // This is read when the video ends, not when it is asked for, so a test may set it at any time
    // before EndVideo.
    bool watched = true;
    std::vector<std::string> placements;
    // One answer is held at a time: a second request made before EndVideo replaces the first.
    std::function<void(bool)> pending;
    void ShowRewardedVideo(std::function<void(bool)> callback, const std::string& placement, bool,
                           bool) override {
        placements.push_back(placement);
        pending = std::move(callback);
    }
    void EndVideo() {
        // The callback is moved into a local before it runs, so if it asks for another video the
        // new callback can be stored without destroying the one being executed. With no request
        // made, the empty function tests false and nothing happens.
        if (auto done = std::move(pending)) done(watched);
    }
};

// An open request goes through the event object to the panel manager, which copies the template.
// Tests therefore set services on the template before Open and inspect the copy that Panel
// returns. Taps go through the pointer and reach the scripted video, which answers only when told
// to.
class CoinBoosterPanelTest : public CoinPanelsTesting::CoinPanelsTest {
protected:
    CoinBoosterPanelTest() {
        Engine::Screen::SetSize(1080, 1920);
        // Tap works through the pointer, so an event system must exist before any panel is opened.
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
        StartService();

        ads = Engine::ScriptableObject::CreateInstance<AdService>();
        rewarded = std::make_shared<ScriptedRewarded>();
        // The real ad networks are replaced, so a watch request ends up in the scripted video.
        ads->_adNetworksManager = rewarded;
        events = Engine::ScriptableObject::CreateInstance<UIGameEvent>();
        manager = BuildPanelCanvas(events, nullptr);
        AddMetaPanels(manager, nullptr);
        // The SDK's panel finds both services through the root; this one is handed them.
        auto* prototype = Engine::Templates::Load<UIPanelCoinBooster>("TessorinSDK/PanelCoinBooster");
        // The template is changed, not a copy, so every panel opened later carries these services,
        // including a second one within the same test.
        prototype->_metaService = service.get();
        prototype->_adService = ads.get();
        // The icon inside the panel has a service field of its own, which setting the panel's does
        // not fill.
        prototype->_iconObject->GetComponent<CoinBoosterIcon>()->_metaService = service.get();
    }

    CoinBooster* Booster() { return service->GetCoinBooster(); }
    // The open copy, or null.
    UIPanelCoinBooster* Panel() {
        UIPanel* open = manager->GetTopOpenedPanel();
        // Null means either that nothing is open or that the top panel is of another kind.
        return open ? open->GetGameObject()->GetComponent<UIPanelCoinBooster>() : nullptr;
    }
    void Open() {
        events->OpenPanel(std::make_shared<UIPanelCoinBoosterPanelData>());
        // A frame is run so that the new copy has started before the test looks at it.
        app->Step(kFrame);
    }
    // A press and release at the centre of the object, as a player taps it.
    void Tap(Engine::GameObject* object) {
        // The helper is given a way to run frames because the event system has to see the press
        // and the release as they happen.
        UITesting::TapCentreOf(object, [&] { app->Step(kFrame); });
    }
    // The whole message must match, and it is given without the level in front that CountLines
    // expects, such as "warning: ".
    int ConsoleLines(const std::string& line) const {
        int n = 0;
        for (const auto& entry : log.Entries())
            n += entry.message == line ? 1 : 0;
        return n;
    }

    // The template receives plain pointers taken from this and from the service, so the fixture
    // keeps the owner for as long as panels may use them.
    std::shared_ptr<AdService> ads;
    std::shared_ptr<ScriptedRewarded> rewarded;
    std::shared_ptr<UIGameEvent> events;
    UIManager* manager = nullptr;
};

TEST_F(CoinBoosterPanelTest, WithoutABoostTheCloseButtonShowsAfterThreeSecondsAndClosesThePanel) {
    ASSERT_NE(Booster(), nullptr) << "the service's start-up made the booster";
    Open();
    UIPanelCoinBooster* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetGameObject()->GetName(), "PanelCoinBooster(Clone)");
    EXPECT_TRUE(panel->_inactiveObject->ActiveInHierarchy()) << "the offer shows";
    EXPECT_EQ(panel->_iconObject->GetTransform()->GetLocalScale().x, 2.2f);
    EXPECT_EQ(panel->_text->GetText(), "Boost coins");
    EXPECT_FALSE(panel->_btnClose->ActiveInHierarchy());
    // Open has already run one frame, and together with it this still falls short of 3 s.
    Seconds(2.75f);
    EXPECT_FALSE(panel->_btnClose->ActiveInHierarchy()) << "not before 3 s";
    Seconds(0.25f);
    EXPECT_TRUE(panel->_btnClose->ActiveInHierarchy());
    EXPECT_EQ(ConsoleLines("Close button is now visible after 3 seconds"), 1);
    // No boost runs, so the automatic close must not start however long the offer is left open.
    Seconds(10.0f);
    ASSERT_EQ(Panel(), panel) << "it stays open until closed";

    Tap(panel->_btnClose.Get());
    // The panel does not have to vanish within the tap itself; a second is allowed for closing and
    // for the copy to be destroyed.
    Seconds(1.0f);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(Engine::GameObject::FindObjectOfType<UIPanelCoinBooster>(), nullptr) << "the copy is gone";
    EXPECT_TRUE(rewarded->placements.empty());
}

TEST_F(CoinBoosterPanelTest, AWatchedVideoStartsTheBoostAndThePanelClosesThreeSecondsLater) {
    Open();
    UIPanelCoinBooster* panel = Panel();
    ASSERT_NE(panel, nullptr);
    Tap(panel->_watchButton->GetGameObject());
    EXPECT_EQ(rewarded->placements, std::vector<std::string>{"tessoMetaBooster"});
    EXPECT_FALSE(Booster()->IsBoostActive()) << "nothing before the video ends";
    rewarded->EndVideo();
    EXPECT_TRUE(Booster()->IsBoostActive());
    // No frame has run since the video ended, so the full 18 s are still there.
    EXPECT_EQ(Booster()->RemainingBoostTime(), 18.0f);
    EXPECT_FALSE(panel->_inactiveObject->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(panel->_iconObject->GetTransform()->GetLocalScale().y, 3.3f) << "2.2 x 1.5";
    EXPECT_TRUE(panel->IsAutoCloseTimerRunning());
    // The three seconds run from the reward, not from the opening of the panel: 2.75 s leaves it
    // open and 3.25 s closes it.
    Seconds(2.75f);
    EXPECT_EQ(Panel(), panel);
    Seconds(0.5f);
    EXPECT_EQ(ConsoleLines("3 seconds passed - auto close panel"), 1);
    Seconds(1.0f);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_TRUE(Booster()->IsBoostActive()) << "the boost outlives the panel";

    // Opened again while the boost runs, it closes itself after 3 s.
    Open();
    // The first copy is gone, so the pointer has to be read again; opening makes a new one.
    panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->_inactiveObject->ActiveInHierarchy());
    Seconds(3.25f);
    Seconds(1.0f);
    EXPECT_EQ(Panel(), nullptr);
    // The log is not cleared within a test, so this counts the close of both panels.
    EXPECT_EQ(ConsoleLines("3 seconds passed - auto close panel"), 2);
}

// The panel's icon is the booster's: its title counts the boost down, with the ring and the
// bobbing arrow shown while the boost runs.
TEST_F(CoinBoosterPanelTest, ThePanelsIconCountsTheBoostDownAndBobsItsArrowWhileItRuns) {
    Open();
    UIPanelCoinBooster* panel = Panel();
    ASSERT_NE(panel, nullptr);
    auto* icon = panel->_iconObject->GetComponent<CoinBoosterIcon>();
    ASSERT_NE(icon, nullptr);
    // Because the label is shared, the title's text comes from the icon, and checking the title
    // checks the icon's countdown.
    EXPECT_EQ(icon->_text.Get(), panel->_text.Get()) << "the title is the icon's label";
    EXPECT_EQ(panel->_text->GetText(), "Boost coins");
    EXPECT_FALSE(icon->_activeObject->ActiveSelf());
    EXPECT_FALSE(icon->_activeObjectArrow->ActiveSelf());
    EXPECT_FALSE(icon->IsArrowMoving());

    Tap(panel->_watchButton->GetGameObject());
    rewarded->EndVideo();
    ASSERT_TRUE(Booster()->IsBoostActive());
    EXPECT_EQ(panel->_text->GetText(), "00:00:18");
    EXPECT_TRUE(icon->_activeObject->ActiveInHierarchy());
    EXPECT_TRUE(icon->_activeObjectArrow->ActiveInHierarchy());
    EXPECT_TRUE(icon->IsArrowMoving());
    // The resting height is taken from the icon because it belongs to the template, not to this
    // test.
    const float rest = icon->_arrowOriginalPosition.y;
    float highest = rest;
    for (int i = 0; i < 4; ++i) { // the half second of the way up
        app->Step(kFrame);
        highest = std::max(highest, icon->_arrow->GetTransform()->GetLocalPosition().y);
    }
    EXPECT_GT(highest, rest + 5.0f) << "the arrow bobs up";
    // With the half second above, 1.1 s have passed since the boost began: one tick, so 18 has
    // become 17.
    Seconds(0.6f);
    EXPECT_EQ(panel->_text->GetText(), "00:00:17");
}

TEST_F(CoinBoosterPanelTest, AVideoNotWatchedOrEndingAfterThePanelClosedIsHandledByTheService) {
    Open();
    UIPanelCoinBooster* panel = Panel();
    ASSERT_NE(panel, nullptr);
    rewarded->watched = false;
    Tap(panel->_watchButton->GetGameObject());
    rewarded->EndVideo();
    EXPECT_FALSE(Booster()->IsBoostActive()) << "a video not watched to the end buys nothing";
    EXPECT_TRUE(panel->_inactiveObject->ActiveInHierarchy());

    // The video outlives the panel: its reward still starts the boost.
    rewarded->watched = true;
    // The close button must have appeared before it can be tapped below.
    Seconds(3.0f);
    Tap(panel->_watchButton->GetGameObject());
    // The panel closes with the video's answer still pending. The callback therefore runs when its
    // panel no longer exists and has to start the boost without it.
    Tap(panel->_btnClose.Get());
    Seconds(1.0f);
    ASSERT_EQ(Panel(), nullptr);
    rewarded->EndVideo();
    EXPECT_TRUE(Booster()->IsBoostActive());
}

// A boost that ends while the panel is open brings the offer back and cancels the auto close.
TEST_F(CoinBoosterPanelTest, ABoostEndingWhileOpenShowsTheOfferAgainAndKeepsThePanelOpen) {
    // The boost runs before the panel opens, so the panel begins in its running state with the
    // automatic close already counting.
    Booster()->StartBoost();
    Open();
    UIPanelCoinBooster* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsAutoCloseTimerRunning());
    Seconds(1.0f);
    Booster()->StopBoost();
    EXPECT_FALSE(panel->IsAutoCloseTimerRunning());
    EXPECT_GE(ConsoleLines("Cancel auto close timer"), 1);
    EXPECT_TRUE(panel->_inactiveObject->ActiveInHierarchy());
    EXPECT_EQ(panel->_iconObject->GetTransform()->GetLocalScale().x, 2.2f);
    // Five seconds go well past the 3 s at which the cancelled timer would have closed the panel.
    Seconds(5.0f);
    EXPECT_EQ(Panel(), panel);
    // With the offer back, the panel can be closed by hand again, so the button has to appear.
    EXPECT_TRUE(panel->_btnClose->ActiveInHierarchy());
}

TEST_F(CoinBoosterPanelTest, APanelWithoutABoosterWarnsAndShowsTheOffer) {
    auto* prototype = Engine::Templates::Load<UIPanelCoinBooster>("TessorinSDK/PanelCoinBooster");
    // This service has not been through start-up, so it has no booster.
    auto bare = Engine::ScriptableObject::CreateInstance<MetaService>();
    prototype->_metaService = bare.get();
    Open();
    UIPanelCoinBooster* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // The icon logs the same words when it finds no booster. Only the panel's field was changed,
    // and the icon still has the fixture's service, so the single line is the panel's own.
    EXPECT_EQ(ConsoleLines("Can't find CoinBooster"), 1);
    EXPECT_TRUE(panel->_inactiveObject->ActiveInHierarchy());
    Seconds(3.25f);
    EXPECT_TRUE(panel->_btnClose->ActiveInHierarchy());
}

} // namespace
