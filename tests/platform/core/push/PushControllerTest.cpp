// The push controller through the SDK root's real start-up: the permission request by API level
// and answer, the two stored keys and the decision event, and the focus rule that schedules only
// while the player is away.

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Engine/PlayerPrefs.h"
#include "Externals/DeviceInfo.h"
#include "Externals/DeviceNotifications.h"
#include "Externals/HostedAnalytics.h"
#include "core/push/NotificationManagerAndroid.h"
#include "core/push/PushController.h"
#include "platform/core/SdkTesting.h"

using namespace SdkTesting;
using Externals::DeviceNotifications;
using TessorinSDK::NotificationManagerAndroid;
using TessorinSDK::PushController;
using Answer = Externals::NotificationPermissionAnswer;

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// For lines whose repetition matters: Has cannot tell one occurrence from two.
size_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// The values of every "notifications_user_decision" the hosted analytics got.
std::vector<std::string> Decisions() {
    std::vector<std::string> values;
    for (const auto& event : Externals::HostedAnalytics::Default().Events()) {
        if (event.name != "notifications_user_decision") continue;
        // Values are collected in the order of the events, so a test compares the whole list and
        // also notices a second decision. std::get throws if a value is not held as a string,
        // which fails the test.
        for (const auto& parameter : event.parameters)
            if (parameter.name == "value") values.push_back(std::get<std::string>(parameter.value));
    }
    return values;
}

// An empty level stands for a device whose level cannot be read, the case the "unreadable" row
// covers. The facts are built afresh on each call, so nothing is carried over from an earlier one.
void SetApiLevel(std::optional<int> level) {
    Externals::DeviceInfo::Facts facts;
    facts.operatingSystem = "Linux 6";
    facts.apiLevel = level;
    Externals::DeviceInfo::Set(facts);
}

// Counts the runs of a schedule callback without scheduling anything, so a test can tell that a
// callback ran apart from what ended up scheduled.
struct Probe {
    int calls = 0;
    void OnSchedule() { ++calls; }
};

// Shared ground for the tests: they bring the SDK up through MakeRoot, let time pass with Frames,
// and move the focus through app. What the controller did is then read from the device's
// notifications, the stored keys, the analytics events and the log.
class PushControllerTest : public SdkTest {
protected:
    // The SDK started on a device of this level whose permission dialog answers so.
    void Start(std::optional<int> level, Answer answer) {
        // The level and the answer must be in place before MakeRoot, because start-up reads the
        // level once and may ask for permission in the frames that follow.
        SetApiLevel(level);
        // The second argument sets how long the request stays pending. A later test passes 30 and
        // finds nothing stored after 20 frames, but the denial stored after 40.
        DeviceNotifications::SetAnswer(answer, 2);
        MakeRoot({}, {});
        Frames(4);
        // A failed ASSERT leaves only this helper; the test that called Start goes on with its
        // next line.
        ASSERT_TRUE(PushController::IsInitializedForTests());
    }
    // Keeps a missing key apart from a stored 0. A row that expects 0 is therefore met only if the
    // controller really wrote the key.
    static std::optional<int> Stored(const char* key) {
        if (!Engine::PlayerPrefs::HasKey(key)) return std::nullopt;
        return Engine::PlayerPrefs::GetInt(key);
    }
};

// One device and one answer, with everything start-up should leave behind for that pair.
struct LevelRow {
    const char* name;
    std::optional<int> level;
    Answer answer;
    int requests;                   // system permission requests
    std::vector<std::string> event; // decision values
    // The values expected under the two stored keys. They are not opposites: the blocked row
    // expects 0 in both, although its decision event still says reject.
    int granted;
    int denied;
    const char* line; // a line the routine logs
};

// GoogleTest finds this overload by the type of its argument and prints the row's name in failure
// messages instead of its raw bytes.
void PrintTo(const LevelRow& row, std::ostream* os) {
    *os << row.name;
}

// The fixture is already a test class, so WithParamInterface adds GetParam without bringing in a
// second test base.
class PushPermissionTest : public PushControllerTest, public ::testing::WithParamInterface<LevelRow> {};

TEST_P(PushPermissionTest, TheRequestFollowsTheApiLevelAndTheAnswer) {
    const LevelRow& row = GetParam();
    // The capture has to exist before Start, since the lines checked below are written during
    // start-up.
    Engine::LogCapture log;
    Start(row.level, row.answer);
    // Further frames beyond those in Start, so that the answer can arrive, be stored and be
    // reported before anything is checked.
    Frames(5);
    EXPECT_EQ(DeviceNotifications::PermissionRequests(), row.requests);
    EXPECT_EQ(Decisions(), row.event);
    // The stored keys' literal names: other tools read the store.
    EXPECT_EQ(Stored("notification_Android_granted"), row.granted);
    EXPECT_EQ(Stored("notification_Android_denied"), row.denied);
    const auto lines = SdkLines(log);
    // Expected in every row, even those with no system request, such as level32. The line marks
    // the start of the permission routine, not a dialog.
    EXPECT_TRUE(Has(lines, "log: [PushController] Requesting Android notification permissions"));
    EXPECT_TRUE(Has(lines, row.line)) << row.name;
    EXPECT_TRUE(Has(lines, "log: [PushController] Initialized"));
    EXPECT_EQ(CountOf(lines, "log: [PushController] Initializing Android push notifications"), 1u);
}

const std::string kReject = "reject";
const std::string kAccept = "accept";

// Below 33 the answer plays no part: level32 is set to Denied and still ends with granted 1, no
// request and no event. From 33 on, a permission granted before also needs no request, while the
// other answers cost one request and one decision event. The row names become part of the test
// names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Levels, PushPermissionTest,
    ::testing::Values(
        LevelRow{"level32",
                 32,
                 Answer::Denied,
                 0,
                 {},
                 1,
                 0,
                 "log: [PushController] Android < 13, notifications allowed by default"},
        LevelRow{"level33GrantedBefore",
                 33,
                 Answer::GrantedBefore,
                 0,
                 {},
                 1,
                 0,
                 "log: [PushController] Android notification permission already granted"},
        LevelRow{"level33Denied",
                 33,
                 Answer::Denied,
                 1,
                 {kReject},
                 0,
                 1,
                 "log: [PushController] Logged notifications_user_decision: reject"},
        LevelRow{"level33DeniedForGood",
                 33,
                 Answer::DeniedForGood,
                 1,
                 {kReject},
                 0,
                 1,
                 "log: [PushController] Logged notifications_user_decision: reject"},
        LevelRow{"level33Blocked",
                 33,
                 Answer::Blocked,
                 1,
                 {kReject},
                 0,
                 0,
                 "log: [PushController] Logged notifications_user_decision: reject"},
        LevelRow{"level33Allowed",
                 33,
                 Answer::Allowed,
                 1,
                 {kAccept},
                 1,
                 0,
                 "log: [PushController] Logged notifications_user_decision: accept"},
        // Unreadable: counted as 33, so the system is asked.
        LevelRow{
            "unreadable",
            std::nullopt,
            Answer::Denied,
            1,
            {kReject},
            0,
            1,
            "warning: [PushController] Failed to get Android SDK version: java.lang.UnsatisfiedLinkError: no "
            "Android runtime on this host"}),
    [](const ::testing::TestParamInfo<LevelRow>& info) { return std::string(info.param.name); });

TEST_F(PushControllerTest, ThePendingRequestIsLookedAtEachFrameAndTheLevelReadOnce) {
    SetApiLevel(33);
    DeviceNotifications::SetAnswer(Answer::Denied, 30);
    MakeRoot({}, {});
    Frames(20);
    // Twenty frames with the request still open must not lead to a second one: the controller
    // looks at the pending request again rather than asking anew.
    EXPECT_EQ(DeviceNotifications::PermissionRequests(), 1);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("notification_Android_granted"))
        << "nothing stored while pending";
    Frames(20);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("notification_Android_denied"), 1);
    // Later reads use the level read at the start, even when the device says otherwise now.
    SetApiLevel(30);
    EXPECT_EQ(NotificationManagerAndroid::SdkVersion(), 33);
}

TEST_F(PushControllerTest, AfterADenialEveryFocusLossClearsAndWarns) {
    Start(33, Answer::Denied);
    Frames(5);
    Probe probe;
    PushController::RegisterScheduleCallback(Engine::Action(&probe, &Probe::OnSchedule));
    // Sent straight to the device, not through the controller, which would refuse it after the
    // denial. It gives the first focus loss something to clear.
    Externals::LocalNotification left;
    left.title = "left over";
    DeviceNotifications::SendNotification(left, "TessorinPushChannel");
    Engine::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        app->SetFocus(false);
        // Checked before the focus returns, so it is the loss itself that must have cleared the
        // notification.
        EXPECT_TRUE(DeviceNotifications::Scheduled().empty());
        app->SetFocus(true);
    }
    EXPECT_EQ(probe.calls, 0);
    const auto lines = SdkLines(log);
    EXPECT_EQ(CountOf(lines, "warning: [PushController] Cannot schedule - permissions not granted"), 2u);
    // Both directions clean: two losses and two gains make four lines, while only the two losses
    // warn.
    EXPECT_EQ(CountOf(lines, "log: [PushController] Cleaning all Android notifications"), 4u);
    EXPECT_EQ(Decisions(), std::vector<std::string>{"reject"}) << "asked once, at the start";

    // Scheduling directly has its own permission check, with a warning worded differently from the
    // one on focus loss.
    PushController::ScheduleNotification(std::chrono::system_clock::now(), "Bonus Reward", "Come back");
    EXPECT_TRUE(DeviceNotifications::Scheduled().empty());
    EXPECT_TRUE(Has(SdkLines(log),
                    "warning: [PushController] Cannot schedule notification - permissions not granted"));
}

// A handler that schedules its reminders from the controller's callback, as the bonus offers do.
struct Reminders {
    int calls = 0;
    void OnSchedule() {
        ++calls;
        // One hour ahead matters to the test below, which shows whatever is due within two hours
        // and expects this reminder among it.
        PushController::ScheduleNotification(std::chrono::system_clock::now() + std::chrono::hours(1),
                                             "Bonus Reward", "Your bonus is waiting");
    }
};

TEST_F(PushControllerTest, FocusLossRunsTheCallbacksAndFocusGainClearsEverything) {
    // At level 32 permission is granted without a dialog, so the Denied answer does not get in the
    // way of scheduling.
    Start(32, Answer::Denied);
    Reminders reminders;
    Probe second;
    PushController::RegisterScheduleCallback(Engine::Action(&reminders, &Reminders::OnSchedule));
    PushController::RegisterScheduleCallback(Engine::Action(&second, &Probe::OnSchedule));

    const auto channels = DeviceNotifications::Channels();
    // The channel exists once start-up is done, before anything is scheduled. The check is fatal
    // because the next lines index the first element.
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "TessorinPushChannel");
    EXPECT_EQ(channels[0].name, "Tessorin Push Notifications");
    EXPECT_EQ(channels[0].description, "Game notifications");
    EXPECT_EQ(channels[0].importance, 3);
    EXPECT_TRUE(channels[0].canShowBadge);
    EXPECT_FALSE(channels[0].canBypassDnd || channels[0].enableLights || channels[0].enableVibration);
    EXPECT_EQ(channels[0].lockScreenVisibility, Externals::NotificationChannel::Visibility::Private);

    Engine::LogCapture log;
    app->SetFocus(false);
    EXPECT_EQ(reminders.calls, 1);
    EXPECT_EQ(second.calls, 1);
    auto scheduled = DeviceNotifications::Scheduled();
    // Both callbacks ran, but only Reminders schedules; Probe merely counts. Hence one
    // notification, not two.
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].title, "Bonus Reward");
    EXPECT_EQ(scheduled[0].text, "Your bonus is waiting");
    EXPECT_EQ(scheduled[0].smallIcon, "icon_small");
    EXPECT_EQ(scheduled[0].largeIcon, "icon_large");
    EXPECT_EQ(scheduled[0].channelId, "TessorinPushChannel");
    const auto lines = SdkLines(log);
    EXPECT_TRUE(Has(lines, "log: [PushController] Scheduled notifications"));
    EXPECT_NE(std::find_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) {
                      // The line ends in a time taken from the clock, so only its beginning is
                      // compared. Searching backwards from position 0 can match nowhere but at the
                      // start.
                      return l.rfind("log: [PushController] Scheduled Android notification: Bonus Reward at ",
                                     0) == 0;
                  }),
              lines.end());

    // One already shown, one still to come: coming back clears both.
    DeviceNotifications::ShowDue(std::chrono::system_clock::now() + std::chrono::hours(2));
    // The reminder set for one hour ahead was due within the two hours above and is now shown.
    // This one, at three hours, is still scheduled, so the gain of focus has one of each kind to
    // clear.
    PushController::ScheduleNotification(std::chrono::system_clock::now() + std::chrono::hours(3),
                                         "Bonus Reward", "x");
    ASSERT_EQ(DeviceNotifications::Shown().size(), 1u);
    ASSERT_EQ(DeviceNotifications::Scheduled().size(), 1u);
    app->SetFocus(true);
    EXPECT_TRUE(DeviceNotifications::Shown().empty());
    EXPECT_TRUE(DeviceNotifications::Scheduled().empty());

    // A second loss schedules anew over a clean slate: one reminder, not two.
    app->SetFocus(false);
    EXPECT_EQ(DeviceNotifications::Scheduled().size(), 1u);

    // The master switch stops all of it.
    PushController::SetEnabled(false);
    // With the switch off, a gain of focus no longer clears either, so the reminder from the last
    // loss stays scheduled.
    app->SetFocus(true);
    EXPECT_EQ(DeviceNotifications::Scheduled().size(), 1u);
    PushController::Schedule();
    EXPECT_TRUE(
        Has(SdkLines(log), "warning: [PushController] Cannot schedule - push notifications are disabled"));
}

TEST_F(PushControllerTest, AFocusLossBeforeStartUpSchedulesNothing) {
    SetApiLevel(32);
    remote->hold = true; // the start-up waits for remote values
    MakeRoot({}, {});
    // As many frames as Start allows, where start-up does finish; here the held remote values keep
    // it from doing so.
    Frames(4);
    ASSERT_FALSE(PushController::IsInitializedForTests());
    Probe probe;
    Engine::LogCapture log;
    PushController::RegisterScheduleCallback(Engine::Action(&probe, &Probe::OnSchedule));
    app->SetFocus(false);
    EXPECT_EQ(probe.calls, 0);
    // The whole log is compared, which also shows that a loss before start-up writes no cleaning
    // line, unlike one after a denial.
    EXPECT_EQ(SdkLines(log),
              (std::vector<std::string>{"log: [PushController] Registered schedule callback",
                                        "warning: [PushController] Cannot schedule - permissions "
                                        "not granted"}));
    EXPECT_FALSE(PushController::IsPermissionGranted()) << "no manager yet";
    // Focus returns here so that the loss after start-up is again a change from focused to
    // unfocused.
    app->SetFocus(true);

    remote->Release();
    Frames(2);
    ASSERT_TRUE(PushController::IsInitializedForTests());
    app->SetFocus(false);
    EXPECT_EQ(probe.calls, 1) << "a callback registered early is kept";
}

// Unregistering receives a freshly built Action, so the match must rest on the target object and
// method, not on the identity of the registered callback. Both probes share the method and differ
// only in the object, so kept must survive the removal of gone.
TEST_F(PushControllerTest, ANewlyMadeCallbackForTheSameHandlerUnregistersIt) {
    Start(32, Answer::Denied);
    Probe gone;
    Probe kept;
    Engine::LogCapture log;
    PushController::RegisterScheduleCallback(Engine::Action(&gone, &Probe::OnSchedule));
    PushController::RegisterScheduleCallback(Engine::Action(&kept, &Probe::OnSchedule));
    PushController::RegisterScheduleCallback(Engine::Action());
    PushController::UnregisterScheduleCallback(Engine::Action(&gone, &Probe::OnSchedule));
    app->SetFocus(false);
    EXPECT_EQ(gone.calls, 0);
    EXPECT_EQ(kept.calls, 1);
    const auto lines = SdkLines(log);
    EXPECT_EQ(CountOf(lines, "log: [PushController] Registered schedule callback"), 2u)
        << "a null one is ignored";
    EXPECT_EQ(CountOf(lines, "log: [PushController] Unregistered schedule callback"), 1u);
}

TEST_F(PushControllerTest, TheRemoteSwitchKeepsTheDialogAwayAndBadTextFallsBack) {
    // Set before Start, because start-up waits for the remote values and takes its configuration
    // from them.
    remote->values = {{"PushController", R"({"isRequestPermissionOnStart":false})"}};
    // The same device and answer as the level33Denied row, which gets one request and a reject
    // event. With the remote switch off, neither may appear.
    Start(33, Answer::Denied);
    Frames(10);
    EXPECT_EQ(DeviceNotifications::PermissionRequests(), 0);
    EXPECT_TRUE(Decisions().empty());
    EXPECT_FALSE(PushController::ConfigForTests().isRequestPermissionOnStart);

    Engine::LogCapture log;
    struct Row {
        const char* text;
        const char* line;
    };
    // Each unusable text gives the default, true, and its own log line. The parse error is logged
    // as an error, the other two as warnings.
    const Row rows[] = {
        {"", "warning: [PushController] No config found, using defaults"},
        {"null", "warning: [PushController] Config deserialized to null, using defaults"},
        {"{nope", "error: [PushController] Failed to parse config: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Without clearing, the second row would find two lines and fail the check for exactly
        // one.
        log.Clear();
        EXPECT_TRUE(PushController::ParseRemoteConfig(row.text).isRequestPermissionOnStart);
        const auto lines = SdkLines(log);
        ASSERT_EQ(lines.size(), 1u);
        // Compared as a prefix, since the parse error line continues with details after the colon.
        EXPECT_EQ(lines[0].rfind(row.line, 0), 0u) << lines[0];
    }
    EXPECT_TRUE(PushController::ParseRemoteConfig("{}").isRequestPermissionOnStart)
        << "a missing key keeps its default";
}

TEST_F(PushControllerTest, ASecondInitializeWarnsAndCleanupDropsTheCallbacks) {
    Start(32, Answer::Denied);
    Engine::LogCapture log;
    PushController::Initialize(TessorinSDK::TessorinMeta::Instance(), remote.get());
    // The warning is the only line, so the second call does not run the start-up routine or the
    // permission routine again.
    EXPECT_EQ(SdkLines(log), std::vector<std::string>{"warning: [PushController] Already initialized"});
    Probe probe;
    PushController::RegisterScheduleCallback(Engine::Action(&probe, &Probe::OnSchedule));
    PushController::Cleanup();
    EXPECT_FALSE(PushController::IsInitializedForTests());
    // Level 32 had granted the permission, so this false comes from Cleanup, which takes the
    // controller back to its state before start-up.
    EXPECT_FALSE(PushController::IsPermissionGranted());
    app->SetFocus(false);
    EXPECT_EQ(probe.calls, 0);
}

} // namespace
