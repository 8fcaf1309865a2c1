// Frames of the program in the steady state of the menu and of a level ask nothing of the
// heap: a counting allocator watches the frame thread while the menu rests, while the level
// rests and while a player lifts bolts and puts them back.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CountingAllocator.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/PointEffector2D.h"
#include "Engine/UI/EventSystem.h"
#include "Externals/DeviceProfile.h"
#include "Externals/Ping.h"
#include "PlayTesting.h"
#include "Sandbox/SandboxServer.h"
#include "api/APIService.h"
#include "api/ScoreEncryption.h"
#include "api/ScoreStatSender.h"
#include "api/transport/HttpTransport.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/InternetDetector.h"
#include "kit/booster/CoinBoosterButton.h"
#include "kit/booster/CoinBoosterPopups.h"
#include "kit/booster/NotificationsPopup.h"
#include "kit/booster/TessoMeta.h"
#include "kit/core/UIRaycaster.h"
#include "meta/widget/PanelWidgetController.h"
#include "play/SdkLinks.h"
#include "puzzle/resources/HealthTimer.h"
#include "puzzle/resources/ResourceHandler.h"
#include "puzzle/tutorials/HandUI.h"
#include "puzzle/tutorials/PinTutorial.h"

namespace {

using namespace PlayTesting;

class FrameAllocationTest : public PlayTest {
protected:
    FrameAllocationTest() {
        TessorinSDK::InternetDetector::SetHttpProbeUrls({"http://127.0.0.1:9/generate_204"});
        // The platform client's start-up requests go to a sandbox, so they end before the count.
        sandbox.Start();
        profile = std::filesystem::temp_directory_path() /
                  ("frame-allocation-" + std::to_string(::getpid()) + ".json");
        // The automation detector's heartbeat is off: like the session's keep-alive, it is an
        // event every few seconds, which the frames it lands in pay for, not a cost of every frame.
        // The mid-game interstitial waits an hour: it would show after a move once two seconds of
        // wall clock have passed since start-up, which a slow build reaches inside the count, and
        // an ad's card over the board is not the level's frame.
        std::ofstream(profile) << R"({"remoteConfig":{"APIService":{"apiBaseUrl":")" << sandbox.BaseUrl()
                               << R"(","consentRegionUrl":")" << sandbox.BaseUrl()
                               << R"(/plarnest/location/attributes"},"GyroHeartbeat":{"enabled":false},)"
                               << R"("AdService":{"interMidgameDelayFirst":3600,"interMidgameDelay":3600}}})";
        Externals::DeviceProfile::Load(profile);
        Externals::Ping::Script script;
        script.answers = true;
        Externals::Ping::SetScript(script);
        // As the program sets up: the kit's pointer-over-UI test asks the event system, text is measured.
        Utils::UIRaycaster::RaycastAll = &Engine::UI::EventSystem::RaycastCountAt;
        Utils::UIRaycaster::PointerPosition = &Engine::UI::EventSystem::PointerScreenPosition;
        Engine::Renderer::InstallTextMeasurer();
    }

    ~FrameAllocationTest() override {
        Utils::UIRaycaster::RaycastAll = nullptr;
        Utils::UIRaycaster::PointerPosition = nullptr;
        Externals::DeviceProfile::Clear();
        std::filesystem::remove(profile);
    }

    Sandbox::SandboxServer sandbox;
    std::filesystem::path profile;

    static Infrastructure::MainMenuLogic* Menu() {
        return Engine::GameObject::FindObjectOfType<Infrastructure::MainMenuLogic>();
    }

    // The program from its boot scene against the sandbox, to the menu once the SDK's start-up is
    // over: the platform's status is back and the score key is registered. The key is made on a
    // worker thread in a time of its own, and its registration (with the resend of kept reports
    // after it) would otherwise land in counted frames of a slow run.
    void BootToTheMenu(const std::string& levelId) {
        ASSERT_NE(Gameplay::BootSdk(), nullptr);
        FlowPlay::Boot(levelId);
        ASSERT_TRUE(StepInRealTimeUntil([] { return Menu() != nullptr; })) << "the menu shows";
        ASSERT_TRUE(StepInRealTimeUntil([] { return TessorinSDK::TessorinMeta::IsInitialized(); }));
        auto* api = TessorinSDK::TessorinMeta::GetServiceStatic<TessorinSDK::APIService>();
        ASSERT_NE(api, nullptr);
        ASSERT_TRUE(StepInRealTimeUntil([api] { return api->IsStatusComplete(); }))
            << "the platform's status came back";
        auto* scores =
            TessorinSDK::TessorinMeta::Instance()->GetMetaComponent<TessorinSDK::ScoreStatSender>();
        ASSERT_NE(scores, nullptr);
        ASSERT_NE(scores->GetHandler(), nullptr);
        ASSERT_TRUE(StepInRealTimeUntil([handler = scores->GetHandler()] {
            return handler->scoreEncryption && handler->scoreEncryption->IsKeySended();
        })) << "the score key is registered";
    }

    // BootToTheMenu, the menu's play button pressed, and the level tapped into play.
    void PlayFromTheMenu(const std::string& levelId, Gameplay::Level*& level) {
        ASSERT_NO_FATAL_FAILURE(BootToTheMenu(levelId));
        Menu()->_menuGUI->NextButton()->ClickButton();
        ASSERT_TRUE(FlowPlay::StepUntil([this] { Step(); },
                                        [] { return FlowPlay::Settled(FlowPlay::CurrentLevel()); }, 600));
        level = FlowPlay::TapToPlay();
        ASSERT_NE(level, nullptr);
    }

    // One frame; the heap allocations made on this thread during it.
    long CountedFrame() {
        return CountingAllocator::Count([&] { app->Step(kFrame); });
    }
    // Whether a frame sent a request to the platform or took a reply in (this frame or the one
    // before, as the routine waiting on it resumes a frame later), from counts that only grow: a
    // frame that takes one reply in and sends another leaves the count in flight as it was.
    class RequestWatch {
    public:
        RequestWatch() : _takenIn(Transport().TakenInCount()), _takenInBefore(_takenIn) {}
        void Before() {
            _takenInBefore = _takenIn;
            _sent = Transport().SentCount();
            _takenIn = Transport().TakenInCount();
        }
        bool Requested() const {
            return Transport().SentCount() != _sent || Transport().TakenInCount() != _takenInBefore;
        }

    private:
        static TessorinApi::HttpTransport& Transport() { return TessorinApi::HttpTransport::Current(); }
        uint64_t _sent = 0, _takenIn = 0, _takenInBefore = 0;
    };

    // The allocations of `frames` frames, leaving out the frames of the platform's requests (the
    // SDK's timed message pull runs every 10 s).
    long CountedFramesWithoutRequests(int frames) {
        long made = 0;
        RequestWatch requests;
        for (int i = 0; i < frames; ++i) {
            requests.Before();
            const long frame = CountedFrame();
            if (!requests.Requested()) made += frame;
        }
        return made;
    }

    // Frames (a millisecond apart, as the SDK's probes take real time) until `done`.
    bool StepInRealTimeUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
        return done();
    }

    // The pointer rests over `button`, so the event system finds a hit every frame.
    static void HoverOver(Engine::UI::Button* button) {
        const Engine::Rect area = Engine::UI::RectTransformUtility::ScreenRect(
            Engine::UI::RequireRectTransform(button->GetGameObject()));
        Engine::Input::InjectPointerMove(area.x + area.width / 2, area.y + area.height / 2);
    }

    void Press(Gameplay::Socket* socket, bool down) {
        const auto at = Engine::Camera::Main()->WorldToScreenPoint(socket->GetTransform()->GetPosition());
        if (down)
            Engine::Input::InjectPointerDown(at.x, at.y);
        else
            Engine::Input::InjectPointerUp(at.x, at.y);
    }
};

// The program from its boot scene, the SDK booted with its stand-ins and up against the sandbox:
// after a warm-up, no frame of the menu at rest allocates; then in the heaviest level, reached by
// the menu's play button and the tap to play, no frame at rest allocates, and while a player taps,
// only the frames where something is made or ends do (a tap's hit test, sounds and tweens; a tween
// that ends; a request to the platform that starts or ends): a frame where no tap lands, the live
// tweens stay as they are and no request starts or ends allocates nothing, whatever the planks,
// triggers, hinges, UI, event system and SDK do in it.
TEST_F(FrameAllocationTest, TheMenuAndALevelAtRestAndUnderTapsAllocateNothingPerFrame) {
    ASSERT_NO_FATAL_FAILURE(BootToTheMenu("level_12"));
    HoverOver(Menu()->_menuGUI->NextButton()->Button());
    Step(300);
    // The UI's pointer events are processed every frame, over a button.
    ASSERT_NE(Engine::UI::EventSystem::Current(), nullptr);
    ASSERT_TRUE(Engine::UI::EventSystem::Current()->IsPointerOverGameObject());
    EXPECT_EQ(CountedFramesWithoutRequests(120), 0) << "allocations in 120 frames of the menu at rest";

    Menu()->_menuGUI->NextButton()->ClickButton();
    ASSERT_TRUE(FlowPlay::StepUntil([this] { Step(); },
                                    [] { return FlowPlay::Settled(FlowPlay::CurrentLevel()); }, 600))
        << "the level is in place";
    Gameplay::Level* level = FlowPlay::TapToPlay();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->LevelId(), "level_12");
    HoverOver(UI::SceneUI::Instance()->GameWindow()->SettingsButton()->Button());
    Step(300);
    ASSERT_NE(Engine::UI::EventSystem::Current(), nullptr);
    ASSERT_TRUE(Engine::UI::EventSystem::Current()->IsPointerOverGameObject());
    EXPECT_EQ(CountedFramesWithoutRequests(120), 0) << "allocations in 120 frames of the level at rest";

    std::vector<Gameplay::Socket*> bolted;
    // Taps meant for the board skip the bolts under the floating coin widget, which takes them itself.
    std::vector<Engine::Rect> covered;
    for (auto* widget : Engine::GameObject::FindObjectsOfType<TessorinSDK::PanelWidgetController>())
        if (widget->_widgetObject && widget->_widgetObject->ActiveInHierarchy())
            covered.push_back(Engine::UI::RectTransformUtility::ScreenRect(
                Engine::UI::RequireRectTransform(widget->_widgetObject.Get())));
    for (auto* socket : level->GetGameObject()->GetComponentsInChildren<Gameplay::Socket>()) {
        const auto at = Engine::Camera::Main()->WorldToScreenPoint(socket->GetTransform()->GetPosition());
        const bool underWidget = std::any_of(covered.begin(), covered.end(), [&](const Engine::Rect& r) {
            return r.Contains({at.x, at.y});
        });
        if (socket->Bolted() && !underWidget) bolted.push_back(socket);
    }
    ASSERT_FALSE(bolted.empty());
    // A bolt lifted and put back half a second later, on the bolts in turn; two rounds of
    // warm-up, one counted.
    const int frames = 60 * static_cast<int>(bolted.size());
    long quiet = 0, quietFrames = 0, responding = 0;
    RequestWatch requests;
    for (int i = 0; i < 3 * frames; ++i) {
        Gameplay::Socket* socket = bolted[static_cast<size_t>(i / 60) % bolted.size()];
        const bool pressed = i % 30 == 0;
        if (pressed) Press(socket, true);
        if (i % 30 == 1) Press(socket, false);
        const int tweens = Engine::Tweens::LiveCount();
        requests.Before();
        const long made = CountedFrame();
        if (i < 2 * frames) continue;
        // The SDK's timed requests (the message pull every 10 s) start or end in frames of their own.
        if (pressed || Engine::Tweens::LiveCount() != tweens || requests.Requested()) {
            responding += made;
        } else {
            quiet += made;
            ++quietFrames;
        }
    }
    EXPECT_EQ(quiet, 0) << "allocations in " << quietFrames << " frames under taps";
    // The taps did something: the counter sees the frames that respond.
    EXPECT_GT(responding, 0);
    EXPECT_FALSE(level->LevelLost());
    EXPECT_EQ(FlowPlay::CurrentLevel(), level) << "the level played on through the count";

    // A life on its way: the countdown and its text change once a second, and only then.
    ASSERT_TRUE(Gameplay::ResourceHandler::TrySubtractResource(Gameplay::ResourceType::Health, 1));
    ASSERT_GT(Gameplay::HealthTimer::TimeForHealth(), 0.0f);
    Step(120);
    long between = 0, ticks = 0;
    RequestWatch ticking;
    for (int i = 0; i < 240; ++i) {
        const float left = Gameplay::HealthTimer::TimeForHealth();
        ticking.Before();
        const long made = CountedFrame();
        if (Gameplay::HealthTimer::TimeForHealth() != left)
            ++ticks;
        else if (!ticking.Requested())
            between += made;
    }
    EXPECT_EQ(ticks, 4) << "one tick a second";
    EXPECT_EQ(between, 0) << "allocations in the frames between the countdown's ticks";
}

// The first level with its tutorial showing: the hand's loop and the pulsing outlines run on
// through loop after loop without asking anything of the heap.
TEST_F(FrameAllocationTest, TheFirstLevelWithItsTutorialShowingAllocatesNothingPerFrame) {
    Gameplay::Level* level = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayFromTheMenu("level_01", level));
    auto* tutorial = level->GetGameObject()->GetComponentInChildren<TutorialLogic::PinTutorial>();
    ASSERT_NE(tutorial, nullptr);
    // Two loops of the hand to warm up, then three counted.
    Step(360);
    ASSERT_EQ(tutorial->CurrentStep(), TutorialLogic::PinTutorial::Step::PointingAtBolt);
    auto* hand = Gameplay::Tutorials::HandUI::Instance();
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(hand->Sequence().IsLive());
    EXPECT_EQ(CountedFramesWithoutRequests(540), 0)
        << "allocations in 540 frames with the tutorial's hand looping";
    EXPECT_TRUE(hand->Sequence().IsLive());
}

// The same at rest with the store on disk: the automation detector's still time is written and
// handed to the writer once a second, and those frames allocate nothing either once the first
// saves have run.
TEST_F(FrameAllocationTest, ALevelAtRestWithItsOnceASecondSavesToADiskStoreAllocatesNothing) {
    ASSERT_TRUE(Engine::PlayerPrefs::Open(DataDir() / "prefs.sqlite"));
    Gameplay::Level* level = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayFromTheMenu("level_12", level));
    Step(300);
    ASSERT_TRUE(Engine::PlayerPrefs::Flush());
    const size_t commits = Engine::PlayerPrefs::Commits();
    const float stillTime = Engine::PlayerPrefs::GetFloat("AccumNoMotionTime", -1.0f);
    EXPECT_EQ(CountedFramesWithoutRequests(240), 0) << "allocations in 240 frames of the level at rest";
    ASSERT_TRUE(Engine::PlayerPrefs::Flush());
    // Four seconds: the value changed and went to disk; the writer may merge saves that arrive
    // while it commits, so a slow disk can make fewer commits than saves.
    EXPECT_GT(Engine::PlayerPrefs::Commits(), commits);
    EXPECT_GE(Engine::PlayerPrefs::GetFloat("AccumNoMotionTime", -1.0f), stillTime + 3.0f);
    EXPECT_EQ(FlowPlay::CurrentLevel(), level);
}

// Trigger and collision events at every step, both sides listening: once the buffers have
// grown, their delivery asks nothing of the heap.
class Listener : public Engine::Behaviour {
public:
    int heard = 0;

protected:
    void OnTriggerEnter2D(Engine::Collider2D*) override { ++heard; }
    void OnTriggerExit2D(Engine::Collider2D*) override { ++heard; }
    void OnCollisionEnter2D(const Engine::Collision2D& c) override { heard += c.contacts.empty() ? 0 : 1; }
    void OnCollisionExit2D(const Engine::Collision2D&) override { ++heard; }
};

TEST_F(FrameAllocationTest, ContactAndTriggerEventsAtEveryStepAllocateNothing) {
    Engine::Physics2D::SetGravity({0, 0});
    auto* zone = Engine::GameObject::Create("zone");
    zone->AddComponent<Engine::BoxCollider2D>()->SetIsTrigger(true);
    auto* zoneEars = zone->AddComponent<Listener>();
    auto* wall = Engine::GameObject::Create("wall");
    wall->GetTransform()->SetPosition({5, 0, 0});
    wall->AddComponent<Engine::BoxCollider2D>();
    auto* wallEars = wall->AddComponent<Listener>();
    auto* ball = Engine::GameObject::Create("ball");
    ball->AddComponent<Engine::Rigidbody2D>();
    ball->AddComponent<Engine::CircleCollider2D>()->SetRadius(0.3f);
    ball->AddComponent<Listener>();
    // Into the zone, out, against the wall, out: an enter or an exit at every step.
    const Engine::Vector3 spots[] = {{0, 0, 0}, {2.5f, 0, 0}, {4.4f, 0, 0}, {2.5f, 0, 0}};
    long made = 0;
    for (int i = 0; i < 400; ++i) {
        ball->GetTransform()->SetPosition(spots[i % 4]);
        const long frame = CountedFrame();
        if (i >= 200) made += frame;
    }
    EXPECT_GT(zoneEars->heard, 100);
    EXPECT_GT(wallEars->heard, 100);
    EXPECT_EQ(made, 0) << "allocations in 200 frames of contact events";
}

// A level whose powered magnet pulls at a plank on its hinges: once the board rests, the force
// pass of the physics step allocates nothing either.
TEST_F(FrameAllocationTest, ALevelWithAMagnetOnAtRestAllocatesNothingPerFrame) {
    Gameplay::Level* level = nullptr;
    ASSERT_NO_FATAL_FAILURE(PlayFromTheMenu("level_magnets", level));
    ASSERT_EQ(level->LevelId(), "level_magnets");
    auto effectors = level->GetGameObject()->GetComponentsInChildren<Engine::PointEffector2D>();
    ASSERT_EQ(effectors.size(), 1u);
    ASSERT_TRUE(effectors[0]->IsEnabled()) << "the circuit is powered, the magnet on";
    Step(300);
    EXPECT_EQ(CountedFramesWithoutRequests(120), 0) << "allocations in 120 frames of the level at rest";
    EXPECT_FALSE(level->LevelLost());
}

// With the kit's coin booster switched on by the platform's status, a boost running on a clock of
// the test's and its button showing over a level: at rest, the button's countdown, the host's
// step, the holder's fixed step and the listener's condition ask nothing of the heap; the label
// changes once a second of the boost and only then, and the expiry toast resting on screen asks
// nothing either.
TEST_F(FrameAllocationTest, ALevelWithTheKitBoosterRunningAllocatesNothingPerFrame) {
    using namespace FelsorSDK::TessoMeta;
    Sandbox::StatusProfile status = sandbox.State().DefaultStatus();
    status.gameVariablesJson = R"({"coin_booster_enabled": true})";
    sandbox.State().SetDefaultStatus(status);
    // Quarter seconds the test moves by hand, so the ticks are the same on every run.
    float boostClock = 1000.0f;
    TessoMeta::Links links;
    links.handler.clock = [&boostClock] { return boostClock; };
    TessoMeta::SetLinks(std::move(links));

    ASSERT_NO_FATAL_FAILURE(BootToTheMenu("level_12"));
    ASSERT_TRUE(StepInRealTimeUntil([] { return TessoMeta::KitEnabled(); })) << "start-up made the host";
    CoinBoosterHandler* handler = TessoMeta::instance()->GetCoinBoosterHandler();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(StepInRealTimeUntil([handler] { return handler->IsReady(); }));
    ASSERT_TRUE(handler->IsOn()) << "the sandbox's \"30,600\"";
    handler->AddBoosterData();
    // The holder may have opened the offer by itself in the menu.
    if (CoinBoosterPopup::IsActive) TessoMeta::instance()->GetCoinBoosterPopup()->Hide();

    Menu()->_menuGUI->NextButton()->ClickButton();
    ASSERT_TRUE(FlowPlay::StepUntil([this] { Step(); },
                                    [] { return FlowPlay::Settled(FlowPlay::CurrentLevel()); }, 600));
    Gameplay::Level* level = FlowPlay::TapToPlay();
    ASSERT_NE(level, nullptr);
    HoverOver(UI::SceneUI::Instance()->GameWindow()->SettingsButton()->Button());
    Step(300);
    auto* button = Engine::GameObject::FindObjectOfType<CoinBoosterButton>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->visible) << "the button shows over the level";
    ASSERT_GE(button->OpenConditionCount(), 2u) << "its own condition and the level's listener";
    ASSERT_TRUE(handler->CoinBoosterDataValue().has_value());
    EXPECT_EQ(button->_timerText->GetText(), "10:00");
    EXPECT_EQ(CountedFramesWithoutRequests(120), 0)
        << "allocations in 120 frames with the boost's clock still";

    // Four frames to a second of the boost: ten ticks of the label, and nothing between them.
    long between = 0;
    int ticks = 0;
    std::vector<std::string> labels;
    RequestWatch requests;
    for (int i = 0; i < 40; ++i) {
        boostClock += 0.25f;
        const std::string before = button->_timerText->GetText();
        requests.Before();
        const long made = CountedFrame();
        if (button->_timerText->GetText() != before) {
            ++ticks;
            labels.push_back(button->_timerText->GetText());
        } else if (!requests.Requested()) {
            between += made;
        }
    }
    EXPECT_EQ(ticks, 10) << "one tick a second of the boost";
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_EQ(labels.front(), "9:59");
    EXPECT_EQ(labels.back(), "9:50");
    EXPECT_EQ(between, 0) << "allocations in the frames between the label's ticks";

    // The expiry toast in, resting on screen until its time is up.
    NotificationsPopup* toast = TessoMeta::instance()->GetNotificationsPopup();
    ASSERT_NE(toast, nullptr);
    toast->Open();
    Step(120);
    ASSERT_TRUE(toast->GetGameObject()->ActiveInHierarchy()) << "still shown";
    EXPECT_EQ(CountedFramesWithoutRequests(60), 0) << "allocations in 60 frames with the toast shown";
    EXPECT_TRUE(button->visible);
    EXPECT_EQ(FlowPlay::CurrentLevel(), level);
}

} // namespace
