/*
 * Runs the root's whole start-up frame by frame against scripted services, components and remote
 * values, and checks the order of its log lines, events and flags. A test sets up the remote
 * values and assets, builds the root, then steps frames, since start-up advances only with them.
 * The loader starts the services, counts their reports, and starts the components, which may wait
 * for services by name; the root becomes ready when both sides are done, even if some failed.
 * Other tests cover the single instance, the remote overlay, logging from threads and the jobs
 * tied to the API service. Many checks read the captured log, so the exact wording of its lines
 * matters here.
 */
#include <algorithm>
#include <atomic>
#include <thread>

#include "Externals/HostedAnalytics.h"
#include "core/dispatch/EngineMainThreadDispatcher.h"
#include "core/push/PushController.h"
#include "core/startup/CoreService.h"
#include "platform/core/SdkTesting.h"

using namespace SdkTesting;
using TessorinSDK::TessorinMeta;
using Outcome = ScriptedService::Outcome;

namespace {

// Matches whole lines and gives the first position, or -1 if there is none. The position is also
// used to compare the order of two lines.
int IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

// Two services (one failing) and four components: one switched off remotely, one
// naming an unregistered service, one needing the failing service, one without a template.
TEST_F(SdkTest, StartUpRunsInOrderAndBecomesReadyOnce) {
    Engine::LogCapture log;
    auto good = Service("Good", Outcome::Succeed);
    // A class of its own, so that the lookups by type further down can tell the failing service
    // from the good one.
    auto broken = Engine::ScriptableObject::CreateInstance<OtherService>();
    broken->serviceName = "Broken";
    broken->outcome = Outcome::Fail;
    auto off = Component("Off");
    auto ghost = Component("NeedsGhost", {"Ghost", "Broken"});
    auto waits = Component("NeedsBroken", {"Broken"});
    auto bare = Component("NoTemplate", {}, false);
    // The key for Broken is left out on purpose: it brings the not-found warning, and the service
    // then receives the default "{}".
    remote->values = {{"core", "{}"}, {"Good", R"({"a":1})"}, {"Off", R"({"enabled":false,"level":5})"}};
    int ready = 0;
    // A success adds 1 and a failure adds 100, so a final value of 1 means exactly one event, and
    // that a successful one.
    TessorinMeta::OnInitialized += [&](bool ok) { ready += ok ? 1 : 100; };
    // Taken before start-up, because the remote JSON is later written into this same asset and
    // would change what it reports as its default.
    const std::string offDefault = off->GetDefaultConfigJson();

    auto* root = MakeRoot({good, broken}, {off, ghost, waits, bare});
    // Passing false asks for the service even if it is not initialized. At this point no frame has
    // run, so the default lookup would not find it.
    EXPECT_EQ(root->GetService<ScriptedService>(false), good.get()) << "registered at wake";
    EXPECT_EQ(root->GetMetaComponent("NeedsBroken"), waits.get());

    // Frame 1 starts Init; the three waits each take a frame.
    Frames(4);
    const auto startLines = SdkLines(log);
    const std::vector<std::string> expectedStart = {
        "log: Registered 4 meta components with ServiceLoader",
        "log: Starting TessorinSDK initialization...",
        "warning: No event schema JSON files assigned",
        "log: Event logged: sdk_analytics_initialized",
        "log: Event logged: sdk_core_services_initialized",
        "log: Service Good initialized successfully",
        "warning: Remote Config key 'Broken' not found, returning default value",
        "error: Service Broken initialization failed: no backend",
        "log: All core services initialized successfully! Total: 2 services",
        "log: Remote Config Key: Off, Default JSON: " + offDefault +
            R"( Remote JSON: {"enabled":false,"level":5})",
        "warning: Meta component Off is disabled by Remote Config",
    };
    // Guards the range below, which would run past the end of a shorter log. Only the beginning is
    // compared, since later components may already have logged more.
    ASSERT_GE(startLines.size(), expectedStart.size());
    EXPECT_EQ(std::vector<std::string>(startLines.begin(), startLines.begin() + expectedStart.size()),
              expectedStart);
    EXPECT_EQ(good->received, std::vector<std::string>{R"({"a":1})"});
    EXPECT_EQ(broken->received, std::vector<std::string>{"{}"}) << "the default JSON of a service is \"{}\"";
    EXPECT_FALSE(off->enabled) << "a switched-off component's asset takes its remote JSON";
    EXPECT_EQ(off->level, 5);
    EXPECT_FALSE(off->handler);
    EXPECT_TRUE(TessorinSDK::PushController::IsInitializedForTests());

    // The unregistered name means no wait at all; the missing template fails in the next frame.
    EXPECT_FALSE(ghost->handler);
    // NeedsGhost also lists Broken, which has failed, and still gets its handler here. One unknown
    // name drops the whole wait, not just the part for that name.
    Frames(1);
    EXPECT_TRUE(ghost->handler);
    EXPECT_FALSE(bare->handler);
    EXPECT_NE(IndexOf(SdkLines(log), "error: Meta component failed to initialize: NoTemplate"), -1);
    EXPECT_FALSE(waits->handler);
    // NoTemplate has failed and is finished with, but NeedsBroken is still waiting, and that alone
    // holds the root back.
    EXPECT_FALSE(TessorinMeta::IsInitialized());

    EXPECT_EQ(root->GetService<ScriptedService>(), good.get());
    EXPECT_EQ(root->GetService<OtherService>(), nullptr) << "a failed service is not initialized";
    EXPECT_EQ(root->GetService<OtherService>(false), broken.get());
    EXPECT_FALSE(root->IsServiceInitialized<OtherService>());
    // Lookups by name follow the same rule as those by type: a failed service is hidden unless
    // false is passed.
    EXPECT_EQ(root->GetService("Broken"), nullptr);
    EXPECT_EQ(root->GetService("Broken", false), broken.get());
    EXPECT_EQ(TessorinMeta::GetServiceStatic("Good"), good.get());

    // 300 polls of 0.1 s of game time, then the time-out and the handler.
    const float pollFrame = 0.03125f; // 1/32 s: each 0.1 s poll takes four frames exactly
    const std::string timeout = "warning: Timeout waiting for services to initialize: Broken";
    // Three frames give 0.09375 s, too short for a poll, and four give 0.125 s, so 300 polls take
    // 1200 frames. The lower bound of 1196 allows for one poll already under way. A frame length
    // that is no exact binary fraction could gather rounding errors and shift the count.
    int frames = FramesUntil([&] { return IndexOf(SdkLines(log), timeout) != -1; }, 2000, pollFrame);
    EXPECT_GE(frames, 1196);
    EXPECT_LE(frames, 1200);
    // The time-out ends the wait but does not fail the component: its handler is made although
    // Broken never came up.
    EXPECT_TRUE(waits->handler);
    EXPECT_TRUE(TessorinMeta::IsInitialized());
    EXPECT_EQ(ready, 1);

    const auto lines = SdkLines(log);
    const int allMeta = IndexOf(lines, "log: All meta components initialized successfully!");
    EXPECT_GT(allMeta, IndexOf(lines, timeout));
    EXPECT_EQ(IndexOf(lines, "log: All services and meta components initialized successfully!"), allMeta + 1);
    // The success line of the dependency wait must be missing, because this wait ended by the
    // time-out.
    EXPECT_EQ(IndexOf(lines, "log: All required services initialized for dependency check"), -1);

    std::vector<std::string> events;
    for (const auto& e : Externals::HostedAnalytics::Default().Events())
        events.push_back(e.name);
    // The list is compared whole, so a repeated event would fail as well. The failed service and
    // the failed component do not hold back the last event.
    EXPECT_EQ(events, (std::vector<std::string>{"sdk_analytics_initialized", "sdk_core_services_initialized",
                                                "sdk_all_services_initialized"}));
    // More frames after the end show that nothing raises the ready event again.
    Frames(20);
    EXPECT_EQ(ready, 1);
}

TEST_F(SdkTest, AComponentWaitsForAServiceThatReportsLate) {
    Engine::LogCapture log;
    // A silent service starts but reports nothing until the test calls Report, which leaves the
    // moment of the report to the test.
    auto slow = Service("Slow", Outcome::Silent);
    auto needs = Component("NeedsSlow", {"Slow"});
    auto* root = MakeRoot({slow}, {needs});
    Frames(4);
    EXPECT_FALSE(TessorinMeta::IsServicesInitialized());
    Frames(10);
    EXPECT_FALSE(needs->handler);
    // The loader counts the report during this call, so the services flag is already set on the
    // next line. The component learns of it only at its next poll and therefore needs a few more
    // frames.
    slow->Report(true);
    EXPECT_TRUE(TessorinMeta::IsServicesInitialized());
    // FramesUntil gives -1 when the limit is reached first, so this requires the handler within 10
    // frames.
    EXPECT_NE(FramesUntil([&] { return needs->handler != nullptr; }, 10), -1);
    EXPECT_NE(IndexOf(SdkLines(log), "log: All required services initialized for dependency check"), -1);
    EXPECT_TRUE(TessorinMeta::IsInitialized());
    EXPECT_TRUE(root->IsMetaComponentInitialized<TestHandler>());
}

// A throw from one service's start-up is that service's failure; the rest go on.
TEST_F(SdkTest, AThrowingServiceCountsAsFailedAndTheRestStart) {
    Engine::LogCapture log;
    std::vector<std::string> order;
    auto first = Service("First", Outcome::Throw);
    auto second = Service("Second", Outcome::Succeed);
    // Both services write to one list, which records the order in which they were started,
    // including the one that throws.
    first->order = second->order = &order;
    MakeRoot({first, second}, {});
    Frames(5);
    EXPECT_EQ(order, (std::vector<std::string>{"First", "Second"}));
    EXPECT_NE(IndexOf(SdkLines(log), "error: Service First initialization failed: exploded"), -1);
    EXPECT_TRUE(second->IsInitialized);
    // A failure counts as a report, so the loader's count is still completed and the root becomes
    // ready.
    EXPECT_TRUE(TessorinMeta::IsInitialized());
}

TEST_F(SdkTest, EmptyListsStillBecomeReady) {
    Engine::LogCapture log;
    // The null entry must be skipped when services are started and still be counted as done. If
    // the loader waited for a report from it, the root would never become ready.
    MakeRoot({nullptr}, {});
    Frames(5);
    EXPECT_TRUE(TessorinMeta::IsInitialized());
    EXPECT_NE(IndexOf(SdkLines(log), "log: All core services initialized successfully! Total: 1 services"),
              -1)
        << "the total counts the list's entries";
    // With no components at all the registration line is left out, not written with a zero.
    EXPECT_EQ(IndexOf(SdkLines(log), "log: Registered 0 meta components with ServiceLoader"), -1);
}

TEST_F(SdkTest, NullComponentEntriesAreCountedButNotRegistered) {
    Engine::LogCapture log;
    auto* root = MakeRoot({}, {nullptr, Component("Only")});
    EXPECT_NE(IndexOf(SdkLines(log), "log: Registered 2 meta components with ServiceLoader"), -1);
    Frames(6);
    // The log line gives the length of the list, 2, while the loader waits for 1. Were it to wait
    // for the null entry too, start-up would not finish.
    EXPECT_EQ(root->Loader()->TotalComponentsToLoad(), 1);
    EXPECT_TRUE(TessorinMeta::IsInitialized());
}

TEST_F(SdkTest, EveryComponentSwitchedOffCompletesInTheSameFrame) {
    remote->values = {{"A", R"({"enabled":false})"}, {"B", R"({"enabled":false})"}};
    auto a = Component("A"), b = Component("B");
    bool metaDone = false;
    auto* root = MakeRoot({}, {a, b});
    // The loader exists as soon as the root is built, and no frame has run yet, so this handler
    // cannot miss the event.
    root->Loader()->OnAllMetaComponentsInitialized += [&](bool) { metaDone = true; };
    // Holding the remote values parks start-up just before the components. After the release a
    // single step must both start them and raise the completion, even though neither of them gets
    // a handler that could report.
    remote->hold = true;
    Frames(4);
    EXPECT_FALSE(metaDone);
    remote->Release();
    app->Step(kFrame);
    EXPECT_TRUE(metaDone) << "raised inside the frame that started the components";
    EXPECT_FALSE(a->handler);
    EXPECT_FALSE(b->handler);
}

TEST_F(SdkTest, ComponentJsonCases) {
    struct Case {
        const char* name;
        std::optional<std::string> remoteJson; // none: key absent
        bool assetEnabled;
        bool expectHandler;
        const char* expectLogFragment;
    };
    // An empty text counts as no JSON, so the asset's own flag decides, and here it is on. JSON
    // without an "enabled" key starts the component even though its asset is switched off. A
    // missing key leaves the switched-off asset off. JSON that cannot be parsed logs an error and
    // does not stop an enabled component.
    const Case cases[] = {
        {"Empty", std::string(""), true, true, "Remote JSON: NULL"},
        {"NoGate", std::string(R"({"level":3})"), false, true, R"(Remote JSON: {"level":3})"},
        {"Absent", std::nullopt, false, false, "Meta component Absent is disabled by Remote Config"},
        {"Broken", std::string("{not json"), true, true,
         "error: Failed to parse meta component config JSON: "},
    };
    std::vector<std::shared_ptr<TessorinSDK::TNMetaComponentScriptableObject>> components;
    for (const auto& c : cases) {
        auto config = Component(c.name);
        config->enabled = c.assetEnabled;
        // The Absent row writes no key at all, which is a different case from the Empty row, whose
        // key exists with an empty text.
        if (c.remoteJson) remote->values[c.name] = *c.remoteJson;
        components.push_back(config);
    }
    Engine::LogCapture log;
    MakeRoot({}, components);
    Frames(6);
    const auto lines = SdkLines(log);
    // Components were added in the order of the rows, so one index serves both lists.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(static_cast<bool>(components[i]->handler), cases[i].expectHandler);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(cases[i].expectLogFragment) != std::string::npos;
        }));
    }
    auto* noGate = static_cast<TestConfig*>(components[1].get());
    EXPECT_EQ(noGate->level, 3) << "the handler's overlay writes the asset";
    auto* handler = dynamic_cast<TestHandler*>(noGate->handler.Get());
    ASSERT_NE(handler, nullptr);
    // The handler keeps the asset itself, not a copy, which is why the overlay's level 3 can be
    // read from the asset.
    EXPECT_EQ(handler->GetConfig(), noGate);
    EXPECT_TRUE(TessorinMeta::IsInitialized());
}

TEST_F(SdkTest, HandlerOverlayOfAnotherConfigClassLeavesConfigUnset) {
    auto* object = Engine::GameObject::Create("h");
    auto* handler = object->AddComponent<TestHandler>();
    auto other = Engine::ScriptableObject::CreateInstance<OtherConfig>();
    // The handler expects another configuration class, so it must refuse this one and leave its
    // own pointer null.
    handler->UpdateFromRemoteConfig(R"({"level":2})", other.get());
    EXPECT_EQ(handler->GetConfig(), nullptr);

    auto config = Component("C");
    Engine::LogCapture log;
    // The level is written as 4, then the text given for "enabled" stops the overlay, so
    // componentVersion keeps "1.0.0" and does not become "x". The configuration is still attached
    // to the handler despite the error.
    handler->UpdateFromRemoteConfig(R"({"level":4,"enabled":"no","componentVersion":"x"})", config.get());
    EXPECT_EQ(handler->GetConfig(), config.get());
    EXPECT_EQ(config->level, 4) << "written before the type error";
    EXPECT_EQ(config->componentVersion, "1.0.0");
    auto errors = log.Messages(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Failed to parse config for C: ", 0), 0u) << errors[0];
}

TEST_F(SdkTest, ReportsSetTheFlagBeforeTheEvent) {
    auto service = Service("S", Outcome::Silent);
    bool seen = false;
    // The flag is read inside the handler, so the test passes only if it was set before the event
    // was raised. Listeners that query the service from their callback depend on this order.
    service->OnInitializationComplete +=
        [&](TessorinSDK::TNService* s, bool ok) { seen = s->IsInitialized && ok; };
    service->Report(true);
    EXPECT_TRUE(seen);

    auto* handler = Engine::GameObject::Create("h")->AddComponent<TestHandler>();
    bool handlerSeen = false;
    handler->OnInitializationComplete +=
        [&](TessorinSDK::TNMetaComponent* h, bool) { handlerSeen = h->IsInitialized(); };
    handler->Report();
    EXPECT_TRUE(handlerSeen);
    // Cleanup takes the flag back, so a handler can be seen as uninitialized again after having
    // reported.
    handler->Cleanup();
    EXPECT_FALSE(handler->IsInitialized());
}

TEST_F(SdkTest, ServicesReportingTwiceAreCountedTwice) {
    auto a = Service("A", Outcome::Silent), b = Service("B", Outcome::Silent);
    auto* root = MakeRoot({a, b}, {});
    int allDone = 0;
    root->Loader()->OnAllServicesInitialized += [&](bool) { ++allDone; };
    Frames(4);
    a->Report(true);
    // Two services are expected, and two reports from A alone reach that number, so the event
    // comes before B has reported. B's report is the third and raises the event again.
    a->Report(true);
    EXPECT_EQ(allDone, 1) << "reports are counted, not services";
    b->Report(true);
    EXPECT_EQ(allDone, 2);
    root->Loader()->InitializeServices();
    EXPECT_EQ(allDone, 2) << "a second pass does nothing";
}

TEST_F(SdkTest, ManualInitAndDuplicateRoots) {
    Engine::LogCapture log;
    // The last argument turns automatic initialization off: the root wakes and registers as the
    // instance but only logs that it must be started by hand.
    auto* root = MakeRoot({}, {}, false);
    Frames(5);
    EXPECT_FALSE(TessorinMeta::IsInitialized());
    auto lines = SdkLines(log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "log: TessorinSDK should be initialized manually, because shouldAutoInit is false"),
              1);

    // The first root is still alive, so this one finds the instance taken as it wakes.
    auto* second = MakeRoot({}, {});
    // The reference turns false once its object is destroyed. The plain pointer would dangle after
    // the frames below and must not be used there.
    Engine::Ref<TessorinSDK::TessorinMeta> secondRef(second);
    EXPECT_NE(IndexOf(SdkLines(log), "warning: TessorinSDK instance already exists. Destroying duplicate."),
              -1);
    Frames(2);
    EXPECT_FALSE(secondRef) << "the duplicate is gone";
    EXPECT_EQ(TessorinMeta::Instance(), root);
}

TEST_F(SdkTest, InstanceIsMadeOnDemandAndGoneAfterQuit) {
    auto* made = TessorinMeta::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject()->GetName(), "TessorinSDK");
    // A second call returns the same object, so only the first one creates a root.
    EXPECT_EQ(TessorinMeta::Instance(), made);
    EXPECT_EQ(TessorinMeta::GetRemoteValue<std::string>("any", "dflt"), "dflt")
        << "an empty root has no assets";
    // A root made on demand has no assets to start from, and stepping frames does not make it
    // ready.
    Frames(2);
    EXPECT_FALSE(TessorinMeta::IsInitialized());

    Engine::LogCapture log;
    app->Quit();
    // After quitting, a call must not build a new root, so callers have to be ready for null here.
    // The static service lookup below gives null for the same reason.
    EXPECT_EQ(TessorinMeta::Instance(), nullptr);
    EXPECT_NE(
        IndexOf(SdkLines(log), "warning: TessorinSDK instance is already destroyed on application quit."),
        -1);
    EXPECT_EQ(TessorinMeta::GetServiceStatic<ScriptedService>(), nullptr);
}

TEST_F(SdkTest, LogLevelsAndTags) {
    Engine::LogCapture log;
    TessorinMeta::Log("a");
    TessorinMeta::Log("b", "warning");
    TessorinMeta::Log("c", "error");
    TessorinMeta::Log("d", "info");
    TessorinMeta::Log("e", "Warning");
    auto entries = log.Entries();
    // Five calls leave three entries. Levels are matched exactly, so "info" and "Warning" with a
    // capital produce nothing, while a call without a level is logged as plain information.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, Engine::LogLevel::Info);
    EXPECT_EQ(entries[0].message, "<color=cyan>[TessorinSDK]</color>: a");
    EXPECT_EQ(entries[1].level, Engine::LogLevel::Warning);
    EXPECT_EQ(entries[1].message, "<color=yellow>[TessorinSDK]</color>: b");
    EXPECT_EQ(entries[2].level, Engine::LogLevel::Error);
    EXPECT_EQ(entries[2].message, "<color=red>[TessorinSDK]</color>: c");
}

TEST_F(SdkTest, OutsideTextInALineCannotStartAnotherLine) {
    Engine::LogCapture log;
    // Carriage return, line feed and escape character come out as visible text, so a reply from
    // outside stays in one entry and cannot pass for a line of its own or control a terminal.
    // Ordinary brackets are left as they are.
    TessorinMeta::Log("VPN check response: {}\r\n[error] forged\x1b[2J", "log");
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message,
              "<color=cyan>[TessorinSDK]</color>: VPN check response: {}\\r\\n[error] forged\\x1B[2J");
}

TEST_F(SdkTest, AWorkerThreadsLineAppearsOnTheMainThreadAFrameLater) {
    Engine::LogCapture log;
    // Before any dispatcher exists the line waits in the pending queue.
    std::thread([] { TessorinMeta::Log("from worker"); }).join();
    // The thread has been joined, so its line is already queued; it is missing only because
    // nothing has delivered it yet.
    EXPECT_TRUE(SdkLines(log).empty());
    MakeRoot({}, {}, false);
    // Building the root does not deliver the queue by itself. Delivery takes a frame, even for
    // lines that were queued earlier.
    EXPECT_TRUE(SdkLines(log).empty());
    app->Step(kFrame);
    EXPECT_NE(IndexOf(SdkLines(log), "log: from worker"), -1);

    // Now a dispatcher exists, yet the line still waits for the next step, and its error level
    // must survive the trip between threads.
    std::thread([] { TessorinMeta::Log("second", "error"); }).join();
    EXPECT_EQ(IndexOf(SdkLines(log), "error: second"), -1);
    app->Step(kFrame);
    EXPECT_NE(IndexOf(SdkLines(log), "error: second"), -1);
}

// Records the core service's jobs instead of running checks.
class RecordingCoreService : public TessorinSDK::CoreService {
public:
    int startupJobs = 0;
    int vpnRechecks = 0;
    std::vector<bool> servicesDoneAtJobs; // the root's all-services flag when the jobs started
    // Sets only the flag, so the root sees an initialized core service without any of the real
    // work.
    void Initialize() override { _isInitialized = true; }
    Engine::Routine InitJobsRoutine(std::function<void()> onComplete) override {
        ++startupJobs;
        servicesDoneAtJobs.push_back(TessorinMeta::IsServicesInitialized());
        // The root continues from this callback; without the call, the event for finished start-up
        // jobs would not be logged.
        if (onComplete) onComplete();
        co_return;
    }
    // Counts the call and ends without using the callback, since the test asks only whether a
    // check was started.
    Engine::Routine RunVpnCheckOnResume(std::function<void(bool)> onComplete) override {
        ++vpnRechecks;
        co_return;
    }
};

TEST_F(SdkTest, TheApiServicesReportStartsTheStartUpJobsAndResumeRechecksTheVpn) {
    // The failure is deliberate: the jobs depend on the API service having reported, not on its
    // success.
    auto api = Service("APIService", Outcome::Fail);
    auto other = Service("Other", Outcome::Succeed);
    auto* root = MakeRoot({api, other}, {});
    auto core = Engine::ScriptableObject::CreateInstance<RecordingCoreService>();
    // Replaced after the root is built but before its first frame, so start-up already runs with
    // the recorder.
    root->_coreService = core;
    app->SetPaused(true);
    app->SetPaused(false);
    EXPECT_EQ(core->vpnRechecks, 0) << "not before the core services are up";
    Frames(5);
    EXPECT_EQ(core->startupJobs, 1) << "once, for the API service's report, whatever its result";
    bool jobsLogged = false;
    // The flag gathers over all events, so the position of this one in the list does not matter.
    for (const auto& e : Externals::HostedAnalytics::Default().Events())
        jobsLogged |= e.name == "sdk_startup_jobs_initialized";
    EXPECT_TRUE(jobsLogged);
    app->SetPaused(true);
    EXPECT_EQ(core->vpnRechecks, 0) << "pausing starts nothing";
    app->SetPaused(false);
    EXPECT_EQ(core->vpnRechecks, 1);
}

// The last report both starts the jobs and completes the count: the jobs come first.
TEST_F(SdkTest, TheRootHearsAServicesReportBeforeTheLoaderCountsIt) {
    // With a single service, one report is both the trigger for the jobs and the last one the
    // loader waits for, so the order of the two listeners becomes visible.
    auto api = Service("APIService", Outcome::Silent);
    auto* root = MakeRoot({api}, {});
    auto core = Engine::ScriptableObject::CreateInstance<RecordingCoreService>();
    root->_coreService = core;
    Frames(5);
    ASSERT_EQ(core->startupJobs, 0);
    api->Report(true);
    // The recorder read the flag as the jobs began. The value false shows that the root heard the
    // report before the loader had counted it; the next line shows the flag set once the call is
    // over.
    EXPECT_EQ(core->servicesDoneAtJobs, std::vector<bool>{false});
    EXPECT_TRUE(TessorinMeta::IsServicesInitialized());
}

TEST_F(SdkTest, TheAllServicesHandlerActsOnceHoweverOftenTheLoaderReports) {
    Engine::LogCapture log;
    auto a = Service("A", Outcome::Silent), b = Service("B", Outcome::Silent);
    auto* root = MakeRoot({a, b}, {});
    int loaderRaised = 0, ready = 0;
    root->Loader()->OnAllServicesInitialized += [&](bool) { ++loaderRaised; };
    TessorinMeta::OnInitialized += [&](bool) { ++ready; };
    Frames(5);
    // Five reports against an expected two: the first raises nothing, and the second to fifth
    // raise the event once each, which makes 4. The root's handler must act on the first of these
    // only, or the log lines, the analytics event and the ready event would be repeated.
    for (auto* service : {a.get(), b.get(), a.get(), b.get(), b.get()})
        service->Report(true);
    Frames(2);
    EXPECT_EQ(loaderRaised, 4) << "the loader raises on every report from the second on";
    EXPECT_EQ(ready, 1);
    const auto lines = SdkLines(log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "log: All core services initialized successfully! Total: 2 services"),
              1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "log: All services and meta components initialized successfully!"),
              1);
    int allEvents = 0;
    for (const auto& e : Externals::HostedAnalytics::Default().Events())
        allEvents += e.name == "sdk_all_services_initialized";
    EXPECT_EQ(allEvents, 1);
}

TEST_F(SdkTest, ExperimentsAndVersion) {
    // Only keys that begin with "exp_" become test groups, so "other" must not show up below. Each
    // group carries the full key as its name and the remote value as its variant.
    remote->values = {{"exp_color", "blue"}, {"exp_size", "big"}, {"other", "x"}};
    auto* root = MakeRoot({}, {});
    Frames(5);
    EXPECT_EQ(root->analytics()->GetTestGroups(),
              (std::vector<std::map<std::string, std::string>>{{{"group", "exp_color"}, {"variant", "blue"}},
                                                               {{"group", "exp_size"}, {"variant", "big"}}}));
    // Both suffixes have to go, not only the last one.
    root->tessorinMetaSetting()->VERSION = "1.2.3-beta-beta";
    EXPECT_EQ(root->tessorinMetaSetting()->GetVersion(), "1.2.3");
    // A freshly built setting gives the built-in version, so this text must change together with
    // that default.
    EXPECT_EQ(TessorinSDK::TessorinMetaSetting().GetVersion(), "0.0.33");
}

} // namespace
