// The device's local notifications and the one API level the device reports (the notifications'
// permission, the Android runtime's "SDK_INT" and the system description all read it); and the
// hosted-service stand-ins' completions: late, never, failed, on a worker thread.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Debug.h"
#include "Externals/AndroidRuntime.h"
#include "Externals/DeviceInfo.h"
#include "Externals/DeviceNotifications.h"
#include "Externals/DeviceProfile.h"
#include "Externals/HostedServiceSdks.h"
#include "Externals/NativePopups.h"

namespace {

using Externals::DeviceNotifications;
using Answer = Externals::NotificationPermissionAnswer;
using Status = Externals::NotificationPermissionStatus;

class DeviceNotificationsTest : public ::testing::Test {
protected:
    DeviceNotificationsTest() {
        Engine::Debug::SetStderrEnabled(false);
        app = std::make_unique<Engine::Application>();
        app->Start();
    }
    ~DeviceNotificationsTest() override {
        app.reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    void LoadProfile(const std::string& json) {
        const auto file = std::filesystem::temp_directory_path() /
                          ("notify_profile_" + std::to_string(::getpid()) + ".json");
        std::ofstream(file) << json;
        ASSERT_TRUE(Externals::DeviceProfile::Load(file));
        std::filesystem::remove(file);
    }
    // Requests and hosted answers are counted in frames here, so what matters is how many steps
    // run and not their 0.02 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Step(0.02f);
    }
    std::unique_ptr<Engine::Application> app;
};

TEST_F(DeviceNotificationsTest, EachAnswerSettlesTheRequestAfterItsFrames) {
    struct Row {
        Answer answer;
        Status status;
        bool grantedAfter;
    };
    // Of the four answers, Allowed alone leaves the permission held afterwards.
    const Row rows[] = {
        {Answer::Allowed, Status::Allowed, true},
        {Answer::Denied, Status::Denied, false},
        {Answer::DeniedForGood, Status::DeniedDontAskAgain, false},
        {Answer::Blocked, Status::BlockedForApp, false},
    };
    for (const Row& row : rows) {
        // The rows share their assertions; the trace adds the answer's number to a failure.
        SCOPED_TRACE(static_cast<int>(row.answer));
        DeviceNotifications::SetAnswer(row.answer, 3);
        // The rows share one application, and the first ends with the permission granted. Setting
        // the next answer takes it away again, so every row starts without it.
        EXPECT_FALSE(DeviceNotifications::HasPermission(DeviceNotifications::kPostNotifications));
        auto request = DeviceNotifications::RequestPermission(DeviceNotifications::kPostNotifications);
        // With three frames to wait, the request is still open after two and settles on the third.
        Frames(2);
        EXPECT_EQ(request->Status(), Status::Pending);
        Frames(1);
        EXPECT_EQ(request->Status(), row.status);
        EXPECT_EQ(DeviceNotifications::HasPermission(DeviceNotifications::kPostNotifications),
                  row.grantedAfter);
    }
    // Denied for good: the next request is denied at once, with no frames.
    DeviceNotifications::SetAnswer(Answer::DeniedForGood);
    auto first = DeviceNotifications::RequestPermission(DeviceNotifications::kPostNotifications);
    Frames(1);
    EXPECT_EQ(first->Status(), Status::DeniedDontAskAgain);
    // The status is read from the returned request with no frame run in between, unlike the first
    // request, which needed one.
    EXPECT_EQ(DeviceNotifications::RequestPermission(DeviceNotifications::kPostNotifications)->Status(),
              Status::DeniedDontAskAgain);

    // As a scripted answer, Pending means that the request stays open for good; 200 frames stand
    // in for that.
    DeviceNotifications::SetAnswer(Answer::Pending);
    auto never = DeviceNotifications::RequestPermission(DeviceNotifications::kPostNotifications);
    Frames(200);
    EXPECT_EQ(never->Status(), Status::Pending);
}

TEST_F(DeviceNotificationsTest, WithoutAnAnswerThePermissionIsHeldAndTheProfileCanDenyIt) {
    EXPECT_TRUE(DeviceNotifications::HasPermission(DeviceNotifications::kPostNotifications));
    // The default grant covers the notification permission and not whatever name is asked for.
    EXPECT_FALSE(DeviceNotifications::HasPermission("android.permission.CAMERA"));

    // Works as SetAnswer does: the permission is no longer held, and the denial arrives on the
    // second frame.
    LoadProfile(R"({"notifications": {"answer": "denied", "answerFrames": 2}})");
    EXPECT_FALSE(DeviceNotifications::HasPermission(DeviceNotifications::kPostNotifications));
    auto request = DeviceNotifications::RequestPermission(DeviceNotifications::kPostNotifications);
    Frames(1);
    EXPECT_EQ(request->Status(), Status::Pending);
    Frames(1);
    EXPECT_EQ(request->Status(), Status::Denied);
    // Asking whether the permission is held does not count as a request.
    EXPECT_EQ(DeviceNotifications::PermissionRequests(), 1);
}

TEST_F(DeviceNotificationsTest, AskingShowsADialogThatAPersonAnswers) {
    DeviceNotifications::SetAnswer(Answer::Ask);
    auto request = DeviceNotifications::RequestPermission(DeviceNotifications::kPostNotifications);
    // The dialog is looked for after a frame has run, here and for the second request.
    Frames(1);
    auto open = Externals::NativePopups::Open();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].buttons, (std::vector<std::string>{"Allow", "Don't allow"}));
    Frames(30);
    EXPECT_EQ(request->Status(), Status::Pending) << "the dialog waits for its person";
    // Index 1 is "Don't allow". The request settles inside Press: its status is read next with no
    // frame run.
    ASSERT_TRUE(Externals::NativePopups::Press(open[0].id, 1));
    EXPECT_EQ(request->Status(), Status::Denied);

    // A plain denial may be asked again, so a second dialog appears. After DeniedForGood the
    // request would be refused without one.
    auto again = DeviceNotifications::RequestPermission(DeviceNotifications::kPostNotifications);
    Frames(1);
    // at(0) throws if no dialog is open, which fails the test rather than reading past the end.
    ASSERT_TRUE(Externals::NativePopups::Press(Externals::NativePopups::Open().at(0).id, 0));
    EXPECT_EQ(again->Status(), Status::Allowed);
    EXPECT_TRUE(DeviceNotifications::HasPermission(DeviceNotifications::kPostNotifications));
}

TEST_F(DeviceNotificationsTest, ScheduledNotificationsShowWhenDueAndCancelSeparately) {
    // One fixed time is the base for both notifications and for ShowDue, so the test does not wait
    // and the margins stay exact.
    const auto now = std::chrono::system_clock::now();
    Externals::LocalNotification soon;
    soon.title = "Soon";
    soon.fireTime = now + std::chrono::minutes(5);
    // Copied from the first, so only the title and the time differ.
    Externals::LocalNotification later = soon;
    later.title = "Later";
    later.fireTime = now + std::chrono::hours(5);
    const int id = DeviceNotifications::SendNotification(soon, "channel");
    DeviceNotifications::SendNotification(later, "channel");
    // Ten minutes on, the notification due after five has moved from the scheduled list to the
    // shown one, while the one due after five hours stays scheduled.
    DeviceNotifications::ShowDue(now + std::chrono::minutes(10));
    ASSERT_EQ(DeviceNotifications::Shown().size(), 1u);
    EXPECT_EQ(DeviceNotifications::Shown()[0].id, id);
    EXPECT_EQ(DeviceNotifications::Shown()[0].channelId, "channel");
    ASSERT_EQ(DeviceNotifications::Scheduled().size(), 1u);
    EXPECT_EQ(DeviceNotifications::Scheduled()[0].title, "Later");

    // Scheduled and shown notifications are separate lists with a cancel call each; this one
    // clears the scheduled list.
    DeviceNotifications::CancelAllNotifications();
    EXPECT_TRUE(DeviceNotifications::Scheduled().empty());
    EXPECT_EQ(DeviceNotifications::Shown().size(), 1u) << "cancelling leaves what is shown";
    DeviceNotifications::CancelAllDisplayedNotifications();
    EXPECT_TRUE(DeviceNotifications::Shown().empty());
}

TEST_F(DeviceNotificationsTest, TheProfilesApiLevelIsTheRuntimesAndTheSystemDescriptions) {
    // The same reference is used before and after the level changes, so the runtime has to look
    // the level up on each call and not keep the first one.
    auto& runtime = Externals::AndroidRuntime::Current();
    int level = 0;
    std::string error;
    EXPECT_FALSE(runtime.GetStaticIntField("android.os.Build$VERSION", "SDK_INT", level, error))
        << "a host that is not Android has no level";
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Externals::DeviceInfo::Current().apiLevel);
    EXPECT_EQ(Externals::DeviceInfo::Current().operatingSystem.find("Android"), std::string::npos);

    LoadProfile(R"({"device": {"apiLevel": 33}})");
    // The failed read above left its text here; clearing it keeps that out of the message below if
    // this read fails.
    error.clear();
    ASSERT_TRUE(runtime.GetStaticIntField("android.os.Build$VERSION", "SDK_INT", level, error)) << error;
    EXPECT_EQ(level, 33);
    EXPECT_EQ(Externals::DeviceInfo::Current().apiLevel, 33);
    // The form whose three characters after the first "-" are the level.
    EXPECT_EQ(Externals::DeviceInfo::Current().operatingSystem, "Android OS 13 / API-33 (LOCAL.33)");
    // Both the class and the field name must match: each of these two calls has one of them right
    // and still fails.
    EXPECT_FALSE(runtime.GetStaticIntField("android.os.Build$VERSION", "RELEASE_INT", level, error));
    EXPECT_FALSE(runtime.GetStaticIntField("android.os.Build", "SDK_INT", level, error));

    Externals::DeviceInfo::Facts facts;
    facts.apiLevel = 25;
    // Facts set directly replace the profile's level, so 33 becomes 25 for the runtime and the
    // description alike.
    Externals::DeviceInfo::Set(facts);
    EXPECT_EQ(Externals::DeviceInfo::Current().operatingSystem, "Android OS 7.1 / API-25 (LOCAL.25)");
    ASSERT_TRUE(runtime.GetStaticIntField("android.os.Build$VERSION", "SDK_INT", level, error));
    EXPECT_EQ(level, 25);
}

TEST_F(DeviceNotificationsTest, HostedCompletionsComeLateNeverFailedOrFromAWorker) {
    using Externals::HostedAnswer;
    using Externals::InstallationsService;
    std::optional<Externals::HostedResult<std::string>> got;
    // One callback serves the requests that follow, so the result is reset before each new one;
    // otherwise an old answer would pass for a new one.
    auto keep = [&](const Externals::HostedResult<std::string>& result) { got = result; };

    InstallationsService::SetValues("id-1", "token-1");
    // Succeed(3) answers on the third frame: nothing after two, the id after one more.
    InstallationsService::SetIdAnswer(HostedAnswer::Succeed(3));
    InstallationsService::GetIdAsync(keep);
    Frames(2);
    EXPECT_FALSE(got);
    Frames(1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->value, "id-1");

    got.reset();
    InstallationsService::SetIdAnswer(HostedAnswer::Fail("no network"));
    InstallationsService::GetIdAsync(keep);
    Frames(1);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->Succeeded());
    // The message sits in an exception wrapped by another, so it is read through InnermostMessage,
    // which gives an empty text for a null error.
    EXPECT_EQ(Externals::InnermostMessage(got->error), "no network") << "the wrapped exception's inner one";
    EXPECT_EQ(Externals::InnermostMessage(nullptr), "");

    got.reset();
    InstallationsService::SetIdAnswer(HostedAnswer::Never());
    InstallationsService::GetIdAsync(keep);
    Frames(100);
    EXPECT_FALSE(got);
    // Counts what was asked and not what was answered: the late, the failed and the unanswered
    // request make three.
    EXPECT_EQ(InstallationsService::IdRequests(), 3);

    InstallationsService::SetThrowOnRequest("broken");
    // This failure leaves the call itself as an exception, whereas Fail above arrives in the
    // callback as a result with an error.
    EXPECT_THROW(InstallationsService::GetTokenAsync(false, keep), std::runtime_error);
    InstallationsService::SetThrowOnRequest("");

    Externals::HostedServiceThreads::SetDeliverOnWorkerThread(true);
    // Written on the worker and read here, so both are atomic. The first starts as true, so the
    // check for false can pass only if the callback ran and ran off the main thread.
    std::atomic<bool> onMain{true};
    std::atomic<bool> done{false};
    InstallationsService::SetTokenAnswer(HostedAnswer::Succeed());
    InstallationsService::GetTokenAsync(false, [&](const Externals::HostedResult<std::string>&) {
        onMain = Engine::IsMainThread();
        done = true;
    });
    Frames(1);
    // The frame starts the answer and the join waits until its callback is over. Without the join
    // the checks could run before the worker has finished, and it could still be using these
    // locals when the test ends.
    Externals::HostedServiceThreads::JoinWorkers();
    EXPECT_TRUE(done);
    EXPECT_FALSE(onMain) << "the completion runs on a worker thread";
}

} // namespace
