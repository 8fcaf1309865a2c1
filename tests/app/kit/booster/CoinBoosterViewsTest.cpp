// The kit booster's views on their real templates: the offer's text and its video, the
// confirmation's countdown, and the floating button's label, states, conditions and taps.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Animator.h"
#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Engine/GameObject.h"
#include "Engine/Input.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Renderer.h"
#include "Engine/Screen.h"
#include "Engine/ScriptableObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIBehaviour.h"
#include "Externals/MediationSdk.h"
#include "ads/AdNetworksManager.h"
#include "ads/AdService.h"
#include "engine/ui/UITesting.h"
#include "kit/booster/CoinBoosterButton.h"
#include "kit/booster/CoinBoosterHandler.h"
#include "kit/booster/CoinBoosterPopups.h"
#include "kit/booster/TessoMeta.h"
#include "kit/booster/TessoMetaTemplates.h"
#include "kit/meta/Draggable.h"
#include "kit/remoteconfig/RemoteGameConfig.h"

namespace {

using namespace FelsorSDK::TessoMeta;
using Engine::PlayerPrefs;
using Reply = std::function<void(std::optional<std::string>)>;
using Record = std::vector<std::string>;

constexpr const char* kButtonPath = "CoinBoosterButton/CoinBoosterButton";
constexpr const char* kOfferPath = "CoinBoosterPopup/CoinBoosterPopup";
constexpr const char* kConfirmationPath = "CoinBoosterConfirmationPopup/CoinBoosterConfirmationPopup";
// Seconds per frame. Advance moves time in whole frames of this length, so expected labels can lie
// a tenth of a second past a round value.
constexpr float kFrame = 0.1f;

// A rewarded video that is loaded or not, answered when the test ends it.
class ScriptedRewarded : public TessorinSDK::AdNetworksManager {
public:
    bool loaded = true;
    // Every placement asked for, in order; an empty list proves that no video was requested.
    std::vector<std::string> placements;
    // The answer of the video now showing, empty when none waits.
    std::function<void(bool)> pending;
    bool RewardedVideoLoaded() override { return loaded; }
    void ShowRewardedVideo(std::function<void(bool)> callback, const std::string& placement, bool,
                           bool) override {
        // Nothing is answered here, so a test can look at the state while the video is still
        // running.
        placements.push_back(placement);
        pending = std::move(callback);
    }
    void EndVideo(bool rewarded) {
        // The callback is moved out before it runs, so one that shows another video can store its
        // own answer in pending. Without a waiting video this does nothing.
        if (auto done = std::move(pending)) done(rewarded);
    }
};

// Records the states an animator enters.
class StateProbe final : public Engine::StateMachineBehaviour {
public:
    // The record is not owned and must outlive the animator. The probes write into the fixture's
    // states, which SetUp clears but does not replace.
    StateProbe(Record* record, std::string name) : _record(record), _name(std::move(name)) {}
    void OnStateEnter(Engine::Animator&) override { _record->push_back(_name); }

private:
    Record* _record;
    std::string _name;
};

// Puts the real views on a canvas in a running application, around a handler whose clock, fetch,
// reports and ids are scripted. Configure answers the fetch, Boosting also starts a boost, and
// Advance runs frames with the clock. Offer, Confirmation and Button create their view on first
// use and keep it; the views reach the handler and each other through BoosterViewHost::Links,
// which SetUp fills and TearDown empties.
class CoinBoosterViewsTest : public ::testing::Test {
protected:
    // Some tests call TearDown and SetUp again for each case, so every recorded value and counter
    // is reset here and not only by its initializer.
    void SetUp() override {
        kitEnabled = true;
        now = 100.0f;
        pending = nullptr;
        events.clear();
        record.clear();
        states.clear();
        ids = 0;
        // The views belong to the application that is being replaced. Null makes the getters
        // create new ones in the new application.
        offer = nullptr;
        confirmation = nullptr;
        button = nullptr;
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
        Engine::Screen::SetSize(1080, 1920);
        // The session id of a boost is kept in the preferences, so they are emptied before the
        // handler is built; otherwise one case's boost could reach the next.
        PlayerPrefs::DeleteAll();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
        auto* canvasObject = Engine::UI::CreateUIObject("Canvas");
        canvasObject->AddComponent<Engine::UI::Canvas>();
        Engine::UI::StretchToParent(canvasObject);
        canvas = canvasObject->GetTransform();

        CoinBoosterHandler::Links links;
        links.clock = [this] { return now; };
        // The answer is kept and not called, so a test chooses when the configuration arrives and
        // can look at the views while it is still awaited.
        links.fetch = [this](const std::string&, Reply answer) { pending = std::move(answer); };
        // The length is cut to whole seconds for the record: a first boost on "30,600" is written
        // as "start id-1 600".
        links.reportStart = [this](const std::string& id, float duration) {
            events.push_back("start " + id + " " + std::to_string(static_cast<int>(duration)));
        };
        links.reportEnd = [this](const std::string& id) { events.push_back("end " + id); };
        // Counts from 1 after each SetUp, so the expected event records can name the id.
        links.newSessionId = [this] { return "id-" + std::to_string(++ids); };
        handler = std::make_unique<CoinBoosterHandler>(std::move(links));

        ads = Engine::ScriptableObject::CreateInstance<TessorinSDK::AdService>();
        rewarded = std::make_shared<ScriptedRewarded>();
        // The service asks the scripted manager, so loaded and EndVideo decide what the offer and
        // the button see.
        ads->_adNetworksManager = rewarded;

        // The kit root's part, as it behaves once enabled: the offer, or the confirmation for
        // 3 s while a boost runs.
        auto& host = BoosterViewHost::Links();
        // The links read the fixture when called, so a test that changes kitEnabled later takes
        // effect without rebuilding a view.
        host.kitEnabled = [this] { return kitEnabled; };
        host.handler = [this] { return handler.get(); };
        host.showBoosterPopup = [this] {
            record.push_back("ShowBoosterPopup");
            if (handler->CoinBoosterDataValue())
                BoosterViewHost::ShowConfirmationPopup();
            else
                Offer()->Show();
        };
        host.showConfirmationPopup = [this] { Confirmation()->Show({}, 3.0f); };
        // The getters instantiate by path, so the templates have to be registered before the first
        // view is asked for.
        RegisterCoinBoosterViewTemplates();
    }
    void TearDown() override {
        // The links go first because they hand out the handler: views that are destroyed with the
        // application can then no longer reach it.
        BoosterViewHost::Links() = {};
        handler.reset();
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    // Fetches and answers in one go. The parameters are two numbers, the second being the boost's
    // length in seconds; an empty string is passed on as an answer, not as a missing one.
    void Configure(const std::string& parameters) {
        handler->Setup();
        ASSERT_TRUE(pending);
        // pending is emptied before the answer runs, so the check above proves a new fetch each
        // time and not a leftover one.
        std::exchange(pending, nullptr)(parameters);
    }
    void Boosting(const std::string& parameters) {
        Configure(parameters);
        ASSERT_TRUE(handler->IsOn());
        // The boost starts at the current now, from which the tests count its remaining time.
        handler->AddBoosterData();
    }
    // Frames of game time, the handler's clock moving with them.
    void Advance(float seconds) {
        // Adding a half rounds to the nearest frame: 1.2 s divided by 0.1 may come out just under
        // 12, and plain truncation would then run 11 frames.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the step, so the views see the time at the end of the frame:
            // one frame into a 20 s boost leaves 19.9 s.
            now += kFrame;
            app->Step(kFrame);
        }
    }

    // Created once per SetUp and then returned again. The kept pointer is not cleared when the
    // object is destroyed, so a test that destroys a view must not use its getter again before
    // setting the pointer to null or calling SetUp.
    CoinBoosterPopup* Offer() {
        if (!offer) {
            offer = Engine::Templates::Instantiate(kOfferPath, canvas)->GetComponent<CoinBoosterPopup>();
            offer->adService = ads.get();
        }
        return offer;
    }
    CoinBoosterConfirmationPopup* Confirmation() {
        if (!confirmation)
            confirmation = Engine::Templates::Instantiate(kConfirmationPath, canvas)
                               ->GetComponent<CoinBoosterConfirmationPopup>();
        return confirmation;
    }
    CoinBoosterButton* Button() {
        if (!button) {
            button = Engine::Templates::Instantiate(kButtonPath, canvas)->GetComponent<CoinBoosterButton>();
            button->adService = ads.get();
        }
        return button;
    }
    std::string ButtonLabel() { return Button()->_timerText->GetText(); }
    // Looks at the alpha the canvas group has reached and not at the button's visible flag, which
    // can change before anything is drawn.
    bool ButtonDrawn() { return Button()->GetComponent<Engine::UI::CanvasGroup>()->alpha > 0.5f; }
    std::string ConfirmationLabel() { return Confirmation()->_timerText->GetText(); }
    // Gives null for a path that does not exist under the root.
    Engine::GameObject* Find(Engine::Component* root, const std::string& path) {
        Engine::Transform* found = root->GetTransform()->Find(path);
        return found ? found->GetGameObject() : nullptr;
    }
    // A press and release at the centre of the object, as a player taps it.
    void Tap(Engine::GameObject* object) {
        // The tap steps the application but leaves now alone, so a boost loses no time while the
        // player taps.
        UITesting::TapCentreOf(object, [&] { app->Step(kFrame); });
    }
    // Has to be called before the first frame, or the opening "Show" is missed. It creates the
    // button if there is none yet.
    void ProbeButtonStates() {
        for (const char* state : {"Show", "Hide", "Pulse", "Explode"})
            Button()->_animator->AddStateBehaviour(state, std::make_shared<StateProbe>(&states, state));
    }

    std::unique_ptr<Engine::Application> app;
    Engine::Transform* canvas = nullptr;
    std::unique_ptr<CoinBoosterHandler> handler;
    std::shared_ptr<TessorinSDK::AdService> ads;
    std::shared_ptr<ScriptedRewarded> rewarded;
    bool kitEnabled = true;
    float now = 100.0f;
    Reply pending;
    // What the handler reported, starts and ends in order.
    Record events;
    // Calls that reached the host's popup link, together with what a test's own click actions add.
    Record record;
    // Animator states the button entered, in order; filled only after ProbeButtonStates.
    Record states;
    int ids = 0;
    CoinBoosterPopup* offer = nullptr;
    CoinBoosterConfirmationPopup* confirmation = nullptr;
    CoinBoosterButton* button = nullptr;
};

TEST_F(CoinBoosterViewsTest, TheOfferNamesTheBoostsLength) {
    // From 60 s up the text gives whole minutes and drops the rest, so 90 s reads as 1 minute.
    // Below that it gives seconds padded to two digits, so 5 s reads as 05.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"30,600", "for 10 minutes"},
        {"30,90", "for 1 minutes"},
        {"30,45", "for 45 seconds"},
        {"30,5", "for 05 seconds"},
    };
    for (const auto& [parameters, line] : cases) {
        Configure(parameters);
        Offer()->Show();
        EXPECT_EQ(Offer()->_descriptionText->GetText(), "Boost your earnings\r\n" + line) << parameters;
        // No frame is run between Show and these checks: the flag and the window change within the
        // call itself, and the same holds for Hide.
        EXPECT_TRUE(CoinBoosterPopup::IsActive) << parameters;
        EXPECT_TRUE(Offer()->IsActiveOnScene()) << parameters << ": \"Show\" brings the window";
        Offer()->Hide();
        EXPECT_FALSE(CoinBoosterPopup::IsActive) << parameters;
        EXPECT_FALSE(Offer()->IsActiveOnScene()) << parameters << ": \"Hide\" takes it away";
    }
    EXPECT_TRUE(CoinBoosterPopup::IsBeenSeen) << "kept after the hide";
}

TEST_F(CoinBoosterViewsTest, TheOfferOpensOnlyWhileTheBoosterIsOn) {
    int opened = 0;
    CoinBoosterPopup::OnOpen += [&opened] { ++opened; };
    // A zero in either place turns the booster off, as does an empty string; Show then does
    // nothing, not even raise OnOpen.
    for (const std::string parameters : {"30,0", "0,600", ""}) {
        Configure(parameters);
        Offer()->Show();
        EXPECT_FALSE(CoinBoosterPopup::IsActive) << parameters;
        EXPECT_FALSE(Offer()->IsActiveOnScene()) << parameters;
    }
    EXPECT_FALSE(CoinBoosterPopup::IsBeenSeen);
    EXPECT_EQ(opened, 0);
}

TEST_F(CoinBoosterViewsTest, TheWatchButtonPlaysTheBoosterVideoAndOnlyARewardStartsTheBoost) {
    for (const bool reward : {true, false}) {
        const std::string name = reward ? "rewarded" : "closed early";
        // The framework has already run SetUp once, so each pass takes that state down first. The
        // last SetUp is left for the framework's own TearDown.
        TearDown();
        SetUp();
        int accepted = 0;
        CoinBoosterPopup::OnBoosterAccepted += [&accepted] { ++accepted; };
        Configure("30,600");
        Offer()->Show();
        // Gives the opening animation time to finish, so that the button can be tapped at its
        // place.
        Advance(0.5f);
        Tap(Find(Offer(), "Window/Box/WatchButton"));
        EXPECT_EQ(rewarded->placements, std::vector<std::string>{"tessoMetaBooster"}) << name;
        // The video is still unanswered here: the offer is gone, yet it remembers that an ad is
        // showing.
        EXPECT_TRUE(Offer()->IsShowingAds()) << name;
        EXPECT_FALSE(CoinBoosterPopup::IsActive) << name << ": hidden before the video answers";
        EXPECT_FALSE(Offer()->IsActiveOnScene()) << name;

        // The answer runs within this call, so the results are checked without another frame.
        rewarded->EndVideo(reward);
        EXPECT_FALSE(Offer()->IsShowingAds()) << name;
        // Only the rewarded pass has a boost, a start report, an open confirmation and an accepted
        // event; closing early leaves all four out.
        EXPECT_EQ(handler->CoinBoosterDataValue().has_value(), reward) << name;
        EXPECT_EQ(events, reward ? Record{"start id-1 600"} : Record{}) << name;
        EXPECT_EQ(CoinBoosterConfirmationPopup::IsActive, reward) << name;
        EXPECT_EQ(accepted, reward ? 1 : 0) << name;
    }
}

TEST_F(CoinBoosterViewsTest, TheCloseButtonRejectsAndHidesTheOffer) {
    int rejected = 0;
    CoinBoosterPopup::OnBoosterRejected += [&rejected] { ++rejected; };
    Configure("30,600");
    Offer()->Show();
    Advance(0.5f);
    // Ties the popup's own button reference to the object in the template, so the tap below lands
    // on the one that is wired.
    ASSERT_EQ(Offer()->CloseButton()->GetGameObject(), Find(Offer(), "Window/Box/CloseButton"));
    Tap(Offer()->CloseButton()->GetGameObject());
    EXPECT_EQ(rejected, 1);
    EXPECT_FALSE(CoinBoosterPopup::IsActive);
    EXPECT_FALSE(Offer()->IsActiveOnScene());
    EXPECT_TRUE(rewarded->placements.empty());
}

TEST_F(CoinBoosterViewsTest, TheConfirmationShowsTheTimeLeftAsMinutesAndSeconds) {
    struct Case {
        std::optional<float> elapsed; // none: no boost runs
        std::string label;
    };
    // Whole seconds, rounded down: 524.5 s into 600 leaves 75.5, shown as 1:15, and 590.8 leaves
    // 9.2, shown as 0:09. Minutes are not padded. With no boost the label reads like one that has
    // run out.
    const std::vector<Case> cases = {
        {0.0f, "10:00"}, {524.5f, "1:15"}, {590.8f, "0:09"}, {600.0f, "0:00"}, {std::nullopt, "0:00"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        if (c.elapsed) {
            Boosting("30,600");
            // The clock jumps without a frame, so the label checked below was written by Show
            // itself and not by a later tick of the countdown.
            now += *c.elapsed;
        } else {
            Configure("30,600");
        }
        Confirmation()->Show({}, 3.0f);
        EXPECT_EQ(ConfirmationLabel(), c.label) << (c.elapsed ? std::to_string(*c.elapsed) : "no boost");
    }
}

TEST_F(CoinBoosterViewsTest, TheConfirmationCountsDownHidesAfterThreeSecondsAndCallsBackHalfASecondLater) {
    Boosting("30,20");
    // 8 s into a 20 s boost leaves 12 s, the first label expected.
    now += 8.0f;
    int opened = 0, closed = 0, called = 0;
    CoinBoosterConfirmationPopup::OnOpen += [&opened] { ++opened; };
    CoinBoosterConfirmationPopup::OnClose += [&closed] { ++closed; };
    Confirmation()->Show([&called] { ++called; }, 3.0f);
    EXPECT_TRUE(CoinBoosterConfirmationPopup::IsActive);
    EXPECT_EQ(opened, 1);
    Record labels{ConfirmationLabel()};
    for (int second = 0; second < 2; ++second) {
        Advance(1.0f);
        labels.push_back(ConfirmationLabel());
    }
    EXPECT_EQ(labels, (Record{"0:12", "0:11", "0:10"}));
    EXPECT_TRUE(CoinBoosterConfirmationPopup::IsActive);

    // 3.2 s after the show: past the hide at 3 s but short of the callback at 3.5 s.
    Advance(1.2f);
    EXPECT_FALSE(CoinBoosterConfirmationPopup::IsActive) << "hidden 3 s after the show";
    EXPECT_EQ(closed, 1);
    const std::string stopped = ConfirmationLabel();
    EXPECT_EQ(called, 0) << "the callback waits half a second more";
    Advance(0.5f);
    EXPECT_EQ(called, 1);
    // A countdown still running would have lost 3.5 s since the label was read, with about 8.8 s
    // left at that moment, so an unchanged text proves that it stopped. The callback has not run a
    // second time either.
    Advance(3.0f);
    EXPECT_EQ(ConfirmationLabel(), stopped) << "the countdown stopped with the hide";
    EXPECT_EQ(called, 1);
}

TEST_F(CoinBoosterViewsTest, TheConfirmationOnAnInactiveObjectStillHidesAfterItsDelay) {
    Boosting("30,600");
    int closed = 0;
    CoinBoosterConfirmationPopup::OnClose += [&closed] { ++closed; };
    // Switched off before Show, so the hide must come without the popup's object being active when
    // it is asked to open.
    Confirmation()->GetGameObject()->SetActive(false);
    Confirmation()->Show({}, 3.0f);
    EXPECT_TRUE(CoinBoosterConfirmationPopup::IsActive);
    EXPECT_EQ(ConfirmationLabel(), "10:00") << "the time left as it stands";
    Advance(3.2f);
    EXPECT_FALSE(CoinBoosterConfirmationPopup::IsActive) << "else ads stay vetoed and the button hidden";
    EXPECT_EQ(closed, 1);
}

TEST_F(CoinBoosterViewsTest, APopupDestroyedWhileShownNoLongerCountsAsShown) {
    struct Case {
        const char* name;
        std::function<Engine::Component*()> show;
        // Points to the popup's static flag, which can still be read after the popup itself is
        // destroyed.
        const bool* isActive;
    };
    const std::vector<Case> cases = {
        {"offer",
         [this]() -> Engine::Component* {
             Offer()->Show();
             return Offer();
         },
         &CoinBoosterPopup::IsActive},
        {"confirmation",
         [this]() -> Engine::Component* {
             Confirmation()->Show({}, 3.0f);
             return Confirmation();
         },
         &CoinBoosterConfirmationPopup::IsActive},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Configure("30,600");
        Engine::Component* popup = c.show();
        ASSERT_TRUE(*c.isActive) << c.name;
        Engine::Object::Destroy(popup->GetGameObject());
        // One frame for the destruction to take effect. The flag must fall without Hide having
        // been called.
        Advance(0.1f);
        EXPECT_FALSE(*c.isActive) << c.name;
        // The button's own condition reads both flags, so one left standing would keep the button
        // away for good.
        EXPECT_TRUE(Button()->CanBeOpened()) << c.name << ": the button may show again";
        // Longer than the confirmation's 3 s, so a delayed hide that outlived its popup would have
        // come due by now.
        Advance(3.5f);
        EXPECT_FALSE(*c.isActive) << c.name << ": nothing runs on the destroyed popup";
    }
}

TEST_F(CoinBoosterViewsTest, TheButtonCountsDownPulsesOnceAndExplodesIntoBoostCoins) {
    Configure("30,20");
    // The probes are in place before the first frame, so the list starts with the first "Show".
    ProbeButtonStates();
    Advance(kFrame);
    EXPECT_TRUE(Button()->visible);
    EXPECT_TRUE(ButtonDrawn());
    EXPECT_EQ(ButtonLabel(), "Boost coins");
    EXPECT_FALSE(Button()->_arrow->IsEnabled());

    handler->AddBoosterData();
    Advance(kFrame);
    // One frame into the boost leaves 19.9 s, and the label rounds down.
    EXPECT_EQ(ButtonLabel(), "0:19");
    EXPECT_TRUE(Button()->_arrow->IsEnabled()) << "the arrow runs with the boost";
    // 9.1 s have passed and 10.9 s are left: the label already says 0:10, but the last ten seconds
    // have not begun. One second more leaves 9.9 s and the pulse is due.
    Advance(9.0f);
    EXPECT_EQ(ButtonLabel(), "0:10");
    EXPECT_EQ(states, Record{"Show"}) << "no pulse before the last 10 s";
    Advance(1.0f);
    EXPECT_EQ(ButtonLabel(), "0:09");
    // Runs to 1.4 s before the end, with many frames inside the last ten seconds; a pulse started
    // on every frame would fill the list.
    Advance(8.5f);
    EXPECT_EQ(states, (Record{"Show", "Pulse"})) << "one pulse in the last 10 s";
    EXPECT_TRUE(Button()->blinks);

    // 20.1 s have passed. The handler still holds the boost until it is reset, but the button
    // already shows its idle label.
    Advance(1.5f);
    EXPECT_EQ(ButtonLabel(), "Boost coins");
    EXPECT_EQ(states, (Record{"Show", "Pulse", "Explode"})) << "one explosion until the boost is ended";
    EXPECT_FALSE(Button()->blinks);
    EXPECT_FALSE(Button()->_arrow->IsEnabled());

    // The kit root ends the boost; the button waits for the configuration fetched again.
    handler->ResetBoosterData();
    handler->Setup();
    EXPECT_EQ(events, (Record{"start id-1 20", "end id-1"}));
    Advance(kFrame);
    EXPECT_FALSE(Button()->visible);
    ASSERT_TRUE(pending);
    std::exchange(pending, nullptr)("30,20");
    Advance(kFrame);
    EXPECT_TRUE(Button()->visible);
    EXPECT_EQ(ButtonLabel(), "Boost coins");
    EXPECT_EQ(states, (Record{"Show", "Pulse", "Explode", "Hide", "Show"}));
}

TEST_F(CoinBoosterViewsTest, TheButtonsLabelStandsStillWhileAnAdShows) {
    Boosting("30,600");
    // Creates the button now, so that it follows the boost from the first frame.
    Button();
    Advance(99.5f);
    // 99.5 s into 600 leaves 500.5, shown as 8:20.
    EXPECT_EQ(ButtonLabel(), "8:20");
    // The test never calls the handler here: raising the ad network's own event is what pauses it.
    Externals::MediationSdk::Interstitial().OnAdDisplayedEvent.Raise(
        "test", "unit", std::make_shared<const Externals::MediationAdInfo>());
    ASSERT_TRUE(handler->IsPausedForAds);
    Advance(40.0f);
    EXPECT_EQ(ButtonLabel(), "8:20") << "frozen for the ad's 40 s";
    Externals::MediationSdk::Interstitial().OnAdHiddenEvent.Raise(
        "test", "unit", std::make_shared<const Externals::MediationAdInfo>());
    Advance(1.0f);
    // The clock has moved 140.5 s, but the 40 s of the ad do not count: 100.5 s used leaves 499.5,
    // shown as 8:19. Counted in full it would read 7:39.
    EXPECT_EQ(ButtonLabel(), "8:19") << "the ad's time is given back";
}

TEST_F(CoinBoosterViewsTest, WantsToOpenAsksEveryConditionInOrderAndStopsAtTheFirstNo) {
    struct Case {
        std::string name;
        std::string parameters;
        bool kit;
        bool openByDefault;
        std::vector<bool> conditions;
        bool wants;
        int asked; // conditions evaluated
    };
    // The kit and the booster are asked before the list, so a no from either leaves the count at
    // 0. The default decides only when the list is empty: "first says no" is open by default and
    // still refuses.
    const std::vector<Case> cases = {
        {"kit off", "30,600", false, true, {}, false, 0},
        {"booster off", "30,0", true, true, {true}, false, 0},
        {"none, open by default", "30,600", true, true, {}, true, 0},
        {"none, closed by default", "30,600", true, false, {}, false, 0},
        {"all hold", "30,600", true, false, {true, true, true}, true, 3},
        {"first says no", "30,600", true, true, {false, true}, false, 1},
        {"second says no", "30,600", true, true, {true, false, true}, false, 2},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Configure(c.parameters);
        CoinBoosterButton* b = Button();
        // The button's own condition is left out, so only the case's count.
        b->DeRegisterOpenCondition(CoinBoosterButton::OpenCondition(b, &CoinBoosterButton::CanBeOpened));
        ASSERT_TRUE(b->OpenConditionCount() == 0) << c.name;
        b->_openByDefault = c.openByDefault;
        int asked = 0;
        for (bool answer : c.conditions)
            b->RegisterOpenCondition([&asked, answer] {
                ++asked;
                return answer;
            });
        // Switched off only now, after the configuration was fetched and answered, so the kit's
        // switch alone makes the difference.
        kitEnabled = c.kit;
        EXPECT_EQ(b->WantsToOpen(), c.wants) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
    }
}

TEST_F(CoinBoosterViewsTest, RegisteringTwiceAddsOnceAndRemovingTakesOnlyWhatIsThere) {
    Configure("30,600");
    CoinBoosterButton* b = Button();
    ASSERT_EQ(b->OpenConditionCount(), 1u) << "its own condition, added when enabled";
    const CoinBoosterButton::OpenCondition own(b, &CoinBoosterButton::CanBeOpened);
    // Equal to the condition already there, so it is not added again.
    b->RegisterOpenCondition(own);
    const CoinBoosterButton::OpenCondition always([] { return true; });
    // Copies of one condition are equal, so the second registration changes nothing and the count
    // goes from 1 to 2.
    b->RegisterOpenCondition(always);
    b->RegisterOpenCondition(always);
    EXPECT_EQ(b->OpenConditionCount(), 2u);
    // Two lambdas with the same body are still different callables, so this one matches nothing in
    // the list.
    b->DeRegisterOpenCondition(CoinBoosterButton::OpenCondition([] { return true; }));
    EXPECT_EQ(b->OpenConditionCount(), 2u) << "another callable is not in the list";
    b->DeRegisterOpenCondition(always);
    // Removing what is already gone leaves the list as it is.
    b->DeRegisterOpenCondition(always);
    EXPECT_EQ(b->OpenConditionCount(), 1u);

    // Disabled and enabled again: the own wiring is undone and redone, not doubled.
    ASSERT_EQ(b->ClickActions().size(), 1u);
    b->SetEnabled(false);
    EXPECT_TRUE(b->OpenConditionCount() == 0);
    EXPECT_TRUE(b->ClickActions().empty());
    b->SetEnabled(true);
    // The button subscribed this action itself when it was enabled. The action made here equals
    // it, so the count stays at 1.
    b->SubscribeOnClick(CoinBoosterButton::ShowBoosterPopupAction());
    EXPECT_EQ(b->OpenConditionCount(), 1u);
    EXPECT_EQ(b->ClickActions().size(), 1u);
}

TEST_F(CoinBoosterViewsTest, TheButtonsOwnConditionRefusesWhilePopupsShowOrMuted) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        bool canBeOpened;
    };
    // A tap needs something to open: a loaded video for the offer, or a running boost for the
    // confirmation. The boost makes up for a missing video only while the kit is on. A mute
    // variable counts by its value, so one that is present but false does not mute.
    const std::vector<Case> cases = {
        {"a video is loaded", [] {}, true},
        {"no video, no boost", [this] { rewarded->loaded = false; }, false},
        {"no video, a boost runs",
         [this] {
             rewarded->loaded = false;
             handler->AddBoosterData();
         },
         true},
        {"no video, a boost, the kit off",
         [this] {
             rewarded->loaded = false;
             handler->AddBoosterData();
             kitEnabled = false;
         },
         false},
        {"forced off", [] { CoinBoosterButton::ForcedOff = true; }, false},
        {"muted",
         [this] {
             Button()->muteTnBooster =
                 Engine::ScriptableObject::CreateInstance<FelsorSDK::Variables::BoolVariable>();
             Button()->muteTnBooster->SetValue(true);
         },
         false},
        {"mute variable false",
         [this] {
             Button()->muteTnBooster =
                 Engine::ScriptableObject::CreateInstance<FelsorSDK::Variables::BoolVariable>();
         },
         true},
        {"the offer shows", [this] { Offer()->Show(); }, false},
        {"the confirmation shows", [this] { Confirmation()->Show({}, 3.0f); }, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Configure("30,600");
        // Made before the case is arranged, so the case acts on a button that already exists and
        // is not merely seen at its creation.
        Button();
        c.arrange();
        EXPECT_EQ(Button()->CanBeOpened(), c.canBeOpened) << c.name;
        // The condition answers at once, but visible is brought into line by the button's next
        // frame.
        Advance(kFrame);
        EXPECT_EQ(Button()->visible, c.canBeOpened) << c.name << ": the button follows its condition";
    }
}

TEST_F(CoinBoosterViewsTest, ATapRunsTheClickActionsInOrderAndDuringABoostOpensTheConfirmation) {
    Configure("30,600");
    // Subscribed after the button's own action, so it has to run after it.
    Button()->SubscribeOnClick([this] { record.push_back("second"); });
    Advance(kFrame);
    ASSERT_TRUE(ButtonDrawn());
    Tap(Button()->_mainView->GetGameObject());
    EXPECT_EQ(record, (Record{"ShowBoosterPopup", "second"}));
    EXPECT_TRUE(CoinBoosterPopup::IsActive) << "no boost: the offer";
    // The offer's flag would keep the button hidden, and the second tap needs it on screen.
    Offer()->Hide();

    handler->AddBoosterData();
    // 100 s plus one frame leaves 499.9 s, shown as 8:19; the tap itself takes no time from the
    // boost.
    now += 100.0f;
    Advance(kFrame);
    ASSERT_TRUE(Button()->visible);
    Tap(Button()->_mainView->GetGameObject());
    EXPECT_FALSE(CoinBoosterPopup::IsActive);
    EXPECT_TRUE(CoinBoosterConfirmationPopup::IsActive) << "a boost runs: its time left";
    EXPECT_EQ(ConfirmationLabel(), "8:19");
    Advance(kFrame);
    EXPECT_FALSE(Button()->visible || Button()->CanBeOpened()) << "hidden under the popup";
    // Past the confirmation's 3 s. The button comes back by itself once the flag has fallen.
    Advance(3.2f);
    EXPECT_FALSE(CoinBoosterConfirmationPopup::IsActive);
    EXPECT_TRUE(Button()->visible);
}

// The same tap through the kit root itself, switched on by the app's remote value: without a
// boost the root's offer opens, during one its confirmation.
TEST_F(CoinBoosterViewsTest, WithTheKitRoot_ATapDuringABoostOpensTheConfirmation) {
    BoosterViewHost::Links() = {};
    RegisterTessoMetaTemplates();
    auto remote = Engine::ScriptableObject::CreateInstance<FelsorSDK::RemoteConfig::RemoteGameConfig>();
    TessorinSDK::GameVariables values;
    values.Set("coin_booster_enabled", true);
    remote->Init(values);
    TessoMeta::Links links;
    links.handler.clock = [this] { return now; };
    links.handler.fetch = [this](const std::string&, Reply answer) { pending = std::move(answer); };
    // The length is left out of this record, so the expected event is just "start id-1".
    links.handler.reportStart = [this](const std::string& id, float) { events.push_back("start " + id); };
    links.handler.reportEnd = [this](const std::string& id) { events.push_back("end " + id); };
    links.handler.newSessionId = [this] { return "id-" + std::to_string(++ids); };
    links.remoteConfig = [remote] { return remote.get(); };
    links.sdkInitialized = [] { return true; };
    links.statusComplete = [] { return true; };
    links.adNetworksManager = [this] { return rewarded.get(); };
    // The links go in before the service starts, since its flow uses them to fetch.
    TessoMeta::SetLinks(std::move(links));
    TessoMeta::InitializeService();
    TessoMeta* root = TessoMeta::instance();
    ASSERT_TRUE(TessoMeta::KitEnabled());
    // The flow needs some frames before it fetches. The loop ends at the first fetch and gives up
    // after 50 frames, 5 s of game time.
    for (int i = 0; i < 50 && !pending; ++i)
        Advance(kFrame);
    ASSERT_TRUE(pending) << "the root's flow fetched the configuration";
    std::exchange(pending, nullptr)("30,600");
    // The root has a handler of its own; the fixture's handler plays no part in this test.
    CoinBoosterHandler* rootHandler = root->GetCoinBoosterHandler();
    ASSERT_TRUE(rootHandler->IsOn());
    Button();
    Advance(0.5f);
    ASSERT_TRUE(Button()->visible) << "a video to watch";

    Tap(Button()->_mainView->GetGameObject());
    EXPECT_TRUE(CoinBoosterPopup::IsActive) << "no boost: the offer";
    EXPECT_FALSE(CoinBoosterConfirmationPopup::IsActive);
    // The popups looked at here belong to the root. Calling Offer or Confirmation would create
    // others.
    ASSERT_NE(root->GetCoinBoosterPopup(), nullptr);
    EXPECT_TRUE(root->GetCoinBoosterPopup()->IsActiveOnScene());
    root->GetCoinBoosterPopup()->Hide();
    ASSERT_FALSE(CoinBoosterPopup::IsActive);

    rootHandler->AddBoosterData();
    Advance(0.5f);
    ASSERT_TRUE(Button()->visible);
    Tap(Button()->_mainView->GetGameObject());
    EXPECT_TRUE(CoinBoosterConfirmationPopup::IsActive) << "during a boost: the confirmation";
    EXPECT_FALSE(CoinBoosterPopup::IsActive);
    ASSERT_NE(root->GetCoinBoosterConfirmationPopup(), nullptr);
    // Half a second into 600 leaves 599.5, shown as 9:59.
    EXPECT_EQ(root->GetCoinBoosterConfirmationPopup()->_timerText->GetText(), "9:59")
        << "the boost's time left";
    EXPECT_EQ(events, (Record{"start id-1"}));
    // The root's links use the fixture's clock, records and rewarded manager, so it is disposed of
    // while these still exist.
    root->Dispose();
}

TEST_F(CoinBoosterViewsTest, PlaceAtPutsTheButtonTwentyBelowTheRectangleAtDepthZero) {
    for (const bool reparent : {false, true}) {
        auto* anchor = Engine::UI::CreateUIObject("Anchor", canvas);
        auto* rect = Engine::UI::RequireRectTransform(anchor);
        // The depth of 7 must not carry over: the button is expected at 300, 480, 0, the height
        // being 500 less 20.
        rect->SetPosition({300, 500, 7});
        Button()->PlaceAt(rect, reparent);
        const Engine::Vector3 at = Button()->GetTransform()->GetPosition();
        EXPECT_FLOAT_EQ(at.x, 300) << reparent;
        EXPECT_FLOAT_EQ(at.y, 480) << reparent;
        EXPECT_FLOAT_EQ(at.z, 0) << reparent;
        // The place is the same in both passes; only the parent differs.
        EXPECT_EQ(Button()->GetTransform()->GetParent() == rect, reparent);
    }
}

TEST_F(CoinBoosterViewsTest, TheMainViewIsMadeDraggableUnlessTheButtonSaysNot) {
    CoinBoosterButton* b = Button();
    auto* draggable = b->_mainView->GetGameObject()->GetComponent<Draggable>();
    ASSERT_NE(draggable, nullptr);
    // Dragging moves the main view and not the button's root, which gets no component of its own.
    EXPECT_EQ(draggable->rectTransform.Get(), b->_mainView.Get());
    EXPECT_EQ(b->GetComponent<Draggable>(), nullptr);

    auto* prototype = Engine::Templates::Load<CoinBoosterButton>(kButtonPath);
    // The flag is read while an instance is made, so it is changed on the shared prototype and put
    // back at once; later instances are then draggable again.
    prototype->_dragable = false;
    auto* fixed = Engine::Templates::Instantiate(kButtonPath, canvas)->GetComponent<CoinBoosterButton>();
    prototype->_dragable = true;
    EXPECT_EQ(fixed->_mainView->GetGameObject()->GetComponent<Draggable>(), nullptr);
}

TEST_F(CoinBoosterViewsTest, TheViewsAreLegible) {
    // Without a font there is no text to measure, so the test is skipped and not failed.
    if (!Engine::Painter::HasFont()) GTEST_SKIP() << "no DejaVu font installed";
    Engine::Renderer::InstallTextMeasurer();
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "coin_booster_views";
    std::filesystem::create_directories(folder);
    auto save = [&folder](const std::string& file) {
        // Checks only that the picture could be written; legibility is tested on the live views.
        EXPECT_TRUE(Engine::Renderer::RenderFrame().SavePng(folder / file)) << file;
    };
    Boosting("30,20");
    Button()->PlaceAt(Engine::UI::RequireRectTransform(Engine::UI::CreateUIObject("Slot", canvas)), false);
    Advance(1.0f);
    EXPECT_GE(UITesting::ExpectLegible(Button()->_mainView.Get()), 1u);
    save("button.png");

    Confirmation()->Show({}, 3.0f);
    Advance(0.5f);
    EXPECT_GE(UITesting::ExpectLegible(Engine::UI::RequireRectTransform(Find(Confirmation(), "Window/Box"))),
              3u);
    save("confirmation.png");
    // Together with the half second above this passes the 3 s, so the confirmation is gone before
    // the offer is drawn.
    Advance(3.0f);

    // Ends the boost first, so the offer is drawn for a booster that is configured but not
    // running.
    handler->ResetBoosterData();
    Configure("30,20");
    Offer()->Show();
    Advance(0.5f);
    EXPECT_EQ(Offer()->_descriptionText->GetText(), "Boost your earnings\r\nfor 20 seconds");
    EXPECT_GE(UITesting::ExpectLegible(Engine::UI::RequireRectTransform(Find(Offer(), "Window/Box"))), 4u);
    save("offer.png");
}

TEST_F(CoinBoosterViewsTest, SelfDestroyWaitsForItsDelay) {
    // The reference turns false once its object is destroyed, so it can be tested where a plain
    // pointer could not.
    Engine::Ref<CoinBoosterButton> b = Button();
    b->SelfDestoy(1.0f);
    Advance(0.5f);
    EXPECT_TRUE(b);
    // 1.2 s in all, past the delay of one second.
    Advance(0.7f);
    EXPECT_FALSE(b);
    // The getter would otherwise return the destroyed button.
    button = nullptr;
    Engine::Ref<CoinBoosterButton> other = Button();
    other->SelfDestoy(0.0f);
    // A delay of zero still gets one frame before the object is expected to be gone.
    app->Step(kFrame);
    EXPECT_FALSE(other);
}

} // namespace
