// The meta service against the sandbox through the real API and push clients: game data and its
// per-kind retries, stored copies across a restart, both message intakes and their shared
// de-duplication, the pull loop's timing in game time, and money texts.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/PlayerPrefs.h"
#include "Engine/Time.h"
#include "Externals/AppInfo.h"
#include "core/analytics/Analytics.h"
#include "core/remoteconfig/RemoteConfigBase.h"
#include "core/root/TessorinMeta.h"
#include "core/ui/UIGameEvent.h"
#include "meta/booster/CoinBooster.h"
#include "meta/MetaService.h"
#include "meta/MetaServiceManager.h"
#include "meta/numbers/GSUINumberManager.h"
#include "meta/push/MetaMessageClient.h"
#include "platform/PlatformTesting.h"
#include "platform/core/SdkTesting.h"
#include "tessorin/gameapi/DecimalValueCodec.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/common.pb.h"
#include "tessorin/gameapi/game-data.pb.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace {

namespace gameapi = tessorin::gameapi;
using gameapi::messaging::InGameMessage;
using TessorinSDK::MetaService;

// The sandbox logs the requests of every kind in one list, so the tests pick out pulls and
// game-data fetches by comparing each request's path with these two.
constexpr const char* kMessagesPath = "/android/messaging/v2/fetch-in-game-messages";
constexpr const char* kGameDataPath = "/android/data/v2/fetch-game-data";

// Records what the service sends, as an initialized analytics would.
class RecordingAnalytics : public TessorinSDK::Analytics {
public:
    // Sets the base class's flag by hand, so the recorder counts as initialized without any
    // start-up of its own.
    RecordingAnalytics() { _isInitialized = true; }
    // The two LogEvent overloads differ only in the type of their event data, and each fills its
    // own list. Tests can thus tell the hosted channel from the platform one. The event data and
    // the flag are dropped; names and their order are kept.
    std::vector<std::string> hosted, platform;
    std::vector<std::pair<std::string, std::string>> groups, properties;
    void LogEvent(const std::string& name, const TessorinSDK::HostedEventData&, bool) override {
        hosted.push_back(name);
    }
    void LogEvent(const std::string& name, const TessorinSDK::PlatformEventData&, bool) override {
        platform.push_back(name);
    }
    void SetTestGroupVariant(const std::string& group, const std::string& variant) override {
        groups.emplace_back(group, variant);
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        properties.emplace_back(name, value);
    }
};

// Game variables of a status reply, as texts.
class GameVariables : public TessorinSDK::RemoteConfigBase {
public:
    // Both lookups walk this in insertion order and return pointers into it. Fill it before the
    // service starts, because adding an entry later may move the storage and leave a pointer
    // already handed out dangling.
    std::vector<std::pair<std::string, TessorinSDK::RemoteValue>> values;

protected:
    const TessorinSDK::RemoteValue* FindGameValue(const std::string& key) const override {
        for (const auto& [k, v] : values)
            if (k == key) return &v;
        return nullptr;
    }
    // Returns the full key, not its value, for the first entry that has the fragment anywhere in
    // its name. A name such as exp_MetaService_v2 is therefore found by a part of it.
    const std::string* FindGameKeyContaining(const std::string& fragment) const override {
        for (const auto& [k, v] : values)
            if (k.find(fragment) != std::string::npos) return &k;
        return nullptr;
    }
};

// An API service whose status call has ended and that has no client: the offline device.
class OfflineApi : public TessorinSDK::APIService {
public:
    bool IsStatusComplete() const override { return true; }
};

std::string Frame(const std::string& id, int64_t coins, int64_t added,
                  gameapi::messaging::InGameMessageType type = gameapi::messaging::BALANCE_UPDATE) {
    // The coins go in only for a balance update; for the other types both numbers are ignored, so
    // callers pass 0. `coins` is the new total and `added` the part of it that is new, as in a
    // total of 150 with 50 added.
    InGameMessage message;
    message.set_id(id);
    message.set_type(type);
    if (type == gameapi::messaging::BALANCE_UPDATE) {
        message.mutable_balance_update_payload()->set_coins(coins);
        message.mutable_balance_update_payload()->set_coins_added(added);
    }
    return message.SerializeAsString();
}

// Turns a binary push frame into the JSON that the sandbox's message store takes, so that one
// message can be offered through both intakes under the same id. The parse result is not looked
// at: pass only frames made by Frame.
std::string Json(const std::string& frame) {
    InGameMessage message;
    message.ParseFromString(frame);
    std::string json;
    gameapi::WriteJson(message, json);
    return json;
}

// Holds a root, a recording analytics and one service wired to the sandbox. The listeners that
// MakeService attaches fill `balances`, `received` and `reports`. Those lists belong to the
// fixture and not to a service, so they go on growing when a test replaces `meta`; tests clear
// them where only later events count.
class MetaServiceTest : public PlatformTesting::ClientTest<> {
protected:
    MetaServiceTest() {
        Engine::PlayerPrefs::SetInt("tn_first_launch_tracked", 1);
        auto* object = Engine::GameObject::Create("TessorinSDK");
        // The object stays inactive until the setting, the analytics and shouldAutoInit are filled
        // in, and is activated last. Whatever the component does on becoming active then finds its
        // fields ready and does not initialize by itself.
        object->SetActive(false);
        root = object->AddComponent<TessorinSDK::TessorinMeta>();
        root->_tessorinMetaSetting =
            Engine::ScriptableObject::CreateInstance<TessorinSDK::TessorinMetaSetting>();
        analytics = Engine::ScriptableObject::CreateInstance<RecordingAnalytics>();
        root->_analytics = analytics;
        root->shouldAutoInit = false;
        object->SetActive(true);

        TessorinSDK::PushChannelSettings push;
        // Both hosts point at the sandbox, so the push client reaches it whichever of the two it
        // picks. The port is known only at run time, which is why this is built here. The settings
        // are static and shared by every client made later.
        push.productionHost = push.developmentHost = "127.0.0.1:" + std::to_string(server.Port());
        TessorinSDK::MetaMessageClient::SetSettings(push);
        meta = MakeService(api);
    }
    // The service has to go first. `balances`, `received` and `reports` are declared after `meta`
    // and would be destroyed before it, while its listeners still hold `this` and write to them.
    ~MetaServiceTest() override { meta.reset(); }

    // Makes a service that is wired but not initialized; the caller changes its settings and then
    // calls Initialize. `apiService` may be null, which one test uses. Each call also replaces
    // `numbers`, so Coin() reads the counter of the newest service only.
    std::shared_ptr<MetaService> MakeService(std::shared_ptr<TessorinSDK::APIService> apiService) {
        auto service = Engine::ScriptableObject::CreateInstance<MetaService>();
        service->_apiService = std::move(apiService);
        numbers = Engine::ScriptableObject::CreateInstance<VereRider::GSUINumberManager>();
        // Coin() dereferences what GetNumber returns for "coin", so this entry must exist under
        // exactly that id.
        numbers->resources.emplace_back();
        numbers->resources.back().id = "coin";
        service->_numberManager = numbers;
        service->serviceObject = Engine::GameObject::Create("MetaService_Instance");
        service->UpdateFromRemoteConfig("");
        // Copies the two values out at the moment of the event, since the pointer leads to a
        // record that later updates may change.
        service->OnBalanceUpdated.Add([this](TessorinSDK::BalanceData* balance) {
            balances.emplace_back(balance->coinBalance, balance->coinAdded);
        });
        service->OnMessagesReceived.Add([this](const MetaService::MessageList& list) {
            std::vector<std::string> ids;
            for (const auto& message : list)
                ids.push_back(message->id());
            received.push_back(ids);
        });
        service->OnInitializationComplete.Add(
            [this](TessorinSDK::TNService*, bool ok) { reports.push_back(ok); });
        return service;
    }

    // Returns with the status call still under way, so a test can look at the state before the
    // reply or prepare the sandbox in between.
    void Start() {
        StartUp();
        meta->Initialize();
    }
    // Started, with the start-up fetches answered.
    void StartAndSettle() {
        // Waits for the game data and the first pull, so that their events and log lines are out
        // of the way before a test starts counting. An ASSERT that fails here leaves this helper
        // only, not the test that called it.
        Start();
        ASSERT_TRUE(RunUntil([&] { return Count("MetaService: Game data received") >= 1; }));
        ASSERT_TRUE(RunUntil([&] { return Count("OnMessagesReceivedCallback called") >= 1; }));
        userId = client->UserId();
    }
    // Frames with a moment of real time each, for the push client's worker thread.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        // The condition is tested before a frame is stepped, so one that already holds costs no
        // frame and the caller can act before the service's next update. With the millisecond of
        // sleep per frame, the default of 3000 frames gives the worker thread at least three
        // seconds of real time.
        for (int frame = 0; frame < maxFrames; ++frame) {
            SettleTransfers();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            app->Step(kFrame);
        }
        // Looks once more, because the last pass of the loop stepped a frame after its check.
        return done();
    }
    // Steps without settling transfers or sleeping, for work that is already queued on the game's
    // side and needs nothing more from the network.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Step(kFrame);
    }
    // There is no client after Cleanup, so the pointer is tested first and its absence counts as
    // not connected.
    bool Connected() { return meta->MessageClient() && meta->MessageClient()->IsConnected(); }

    std::vector<std::string> Lines() const { return SdkTesting::SdkLines(logs); }
    // Counts lines, not occurrences, and matches any part of a line. The count runs over
    // everything logged since the last logs.Clear(), so start-up lines are included.
    size_t Count(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& line : Lines())
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }
    // Unlike Count, this compares the whole line, with its leading "log: ", "warning: " or "error:
    // ". It therefore checks the severity as well as the text.
    bool Has(const std::string& line) const {
        for (const auto& l : Lines())
            if (l == line) return true;
        return false;
    }
    std::vector<std::pair<std::string, std::string>> ExperimentProperties() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& property : analytics->properties)
            if (property.first == "user_experiment_group") out.push_back(property);
        return out;
    }
    std::string Coin() { return numbers->GetNumber("coin")->amount.str(); }

    TessorinSDK::TessorinMeta* root = nullptr;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::shared_ptr<VereRider::GSUINumberManager> numbers;
    std::shared_ptr<MetaService> meta;
    std::string userId;
    std::vector<std::pair<int64_t, int64_t>> balances;
    std::vector<std::vector<std::string>> received;
    std::vector<bool> reports;
};

// ---- Message intake ----

TEST_F(MetaServiceTest, AnIdPushedThenPulledIsAppliedOnceAndPushedAgainIsAWarnedDuplicate) {
    // The settings are changed before the start, since the start-up decides from them whether to
    // open the push channel or to run the pull loop.
    meta->Settings()->IsWebSocketEnabled = true;
    StartAndSettle();
    ASSERT_TRUE(RunUntil([&] { return Connected(); }));
    // The game data fetched at start-up has already raised a balance event of its own, which would
    // otherwise stand in front of the pushed one.
    balances.clear();

    const std::string frame = Frame("m-1", 150, 50);
    server.Push().Enqueue(userId, frame);
    ASSERT_TRUE(RunUntil([&] { return !received.empty(); }));
    EXPECT_EQ(balances, (std::vector<std::pair<int64_t, int64_t>>{{150, 50}}));
    EXPECT_EQ(Coin(), "150");
    EXPECT_TRUE(Has("log: MetaService: Processed new InGameMessage from WebSocket - ID: m-1"));

    // The same message with the same id now comes through the pull. It was added after the
    // start-up's pull had been answered, so the count of 1 in the awaited log line can only belong
    // to the fetch started here.
    server.Messages().AddMessage(userId, Json(frame));
    meta->FetchNewMessages();
    ASSERT_TRUE(RunUntil([&] { return Count("OnMessagesReceivedCallback called: 1 messages") == 1; }));
    EXPECT_EQ(received.size(), 1u) << "the pull passes over a known id";
    EXPECT_EQ(balances.size(), 1u);
    EXPECT_EQ(Count("new message(s)"), 0u);
    EXPECT_EQ(Count("duplicate"), 0u) << "silently";

    // The same id a third time, again as a push. The two intakes share their known ids but differ
    // in tone: a known id in a pull is passed over without a word, because a server may go on
    // listing it, while a repeated push is logged as a warning.
    server.Push().Enqueue(userId, frame);
    ASSERT_TRUE(RunUntil([&] { return Count("duplicate") > 0; }));
    EXPECT_TRUE(Has("warning: MetaService: Received duplicate InGameMessage - ID: m-1"));
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(balances.size(), 1u);
}

// Sends one frame that cannot be parsed, one without an id and one good one. The frames are
// handled in the order they were sent, so when m-2 has arrived the first two have been dealt with
// and their log lines can be checked.
TEST_F(MetaServiceTest, AMalformedFrameIsLoggedWithItsFirstBytesAndTheNextFrameIsHandled) {
    meta->Settings()->IsWebSocketEnabled = true;
    StartAndSettle();
    ASSERT_TRUE(RunUntil([&] { return Connected(); }));

    // Field 1 announces 127 bytes and 23 follow.
    server.Push().Enqueue(userId, std::string("\x0a\x7f", 2) + std::string(23, 'A'));
    // Valid protocol-buffers data, but no id.
    server.Push().Enqueue(userId, Frame("", 1, 1));
    server.Push().Enqueue(userId, Frame("m-2", 40, 40));
    ASSERT_TRUE(RunUntil([&] { return !received.empty(); }));

    EXPECT_EQ(Count("error: MetaService: Invalid Protocol Buffer format: "), 1u);
    // The frame is 25 bytes long, 2 and then 23 times 'A', but the line stops after 20: 0A, 7F and
    // eighteen times 41.
    EXPECT_TRUE(Has("error: MetaService: Data may not be a valid InGameMessage. First 20 bytes: "
                    "0A-7F-41-41-41-41-41-41-41-41-41-41-41-41-41-41-41-41-41-41"));
    EXPECT_TRUE(Has("warning: MetaService: Received InGameMessage without ID"));
    EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"m-2"}}));
    EXPECT_EQ(meta->CurrentBalance()->coinBalance, 40);
    // The empty id must not enter the known ids, or the next message without one would be reported
    // as a duplicate instead of as lacking its id.
    EXPECT_FALSE(meta->IsMessageKnown(""));
}

// Waits in real time, with no frame running, until the push client's worker has queued `n` frames.
bool QueuedBy(const std::shared_ptr<TessorinSDK::MetaMessageClient>& client, size_t n,
              std::chrono::seconds bound = std::chrono::seconds(20)) {
    // No frame is stepped while waiting, so nothing empties the queue and the whole number can
    // build up. A test that stepped frames here would deliver the messages it wants to catch on
    // their way.
    const auto end = std::chrono::steady_clock::now() + bound;
    while (client->QueuedFrames() < n && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asks for exactly `n`: a frame too many counts as a failure, just as running out of time
    // does.
    return client->QueuedFrames() == n;
}

// Five times the dispatcher's cap of 1,000 actions arrives between two frames of the game.
TEST_F(MetaServiceTest, ABurstLargerThanTheDispatchersCapEndsAtTheNewestBalance) {
    meta->Settings()->IsWebSocketEnabled = true;
    StartAndSettle();
    ASSERT_TRUE(RunUntil([&] { return Connected(); }));
    // Drops what the start-up may have recorded, so that the list below holds one entry for each
    // frame of the burst.
    received.clear();

    // Each frame carries its own total, i * 10. Frame 5000 thus brings 50,000, and any other final
    // balance shows that a late frame was lost or that frames were applied out of order.
    for (int i = 1; i <= 5000; ++i)
        server.Push().Enqueue(userId, Frame("burst-" + std::to_string(i), i * 10, 10));
    // Not asserted: one action per frame would queue none here, and the count below tells.
    QueuedBy(meta->MessageClient(), 5000, std::chrono::seconds(5));
    // The limit of 10 frames is part of the test: the backlog has to be drained nearly at once and
    // not spread over many frames. Each message still raises its own event, hence 5000 entries.
    ASSERT_TRUE(RunUntil([&] { return received.size() == 5000; }, 10)) << received.size();
    EXPECT_EQ(received.back(), std::vector<std::string>{"burst-5000"});
    EXPECT_EQ(meta->CurrentBalance()->coinBalance, 50000);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(MetaService::COIN_BALANCE_KEY), "50000");
    // With a cap of 1,000 actions, 5,000 frames must not take a place in the dispatcher each. This
    // line in the log would mean that they did.
    EXPECT_FALSE(logs.Contains("Execution queue size limit"));
}

// Cleanup disposes the client, but what it had already received still reaches the service.
TEST_F(MetaServiceTest, FramesReceivedBeforeCleanupAreStillDelivered) {
    meta->Settings()->IsWebSocketEnabled = true;
    StartAndSettle();
    ASSERT_TRUE(RunUntil([&] { return Connected(); }));
    received.clear();

    server.Push().Enqueue(userId, Frame("before-cleanup", 70, 70));
    // The frame must be received but not yet handed over when Cleanup runs. Waiting without
    // stepping a frame brings about just that state.
    ASSERT_TRUE(QueuedBy(meta->MessageClient(), 1));
    // A weak pointer, so that the test does not itself keep the client alive and the check at the
    // end means something.
    const std::weak_ptr<TessorinSDK::MetaMessageClient> disposed = meta->MessageClient();
    meta->Cleanup();
    EXPECT_EQ(meta->MessageClient(), nullptr);
    // One frame runs what the client had posted before it was disposed; the message is applied
    // although MessageClient() is already null.
    Frames(1);
    EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"before-cleanup"}}));
    EXPECT_EQ(meta->CurrentBalance()->coinBalance, 70);
    Frames(1);
    EXPECT_TRUE(disposed.expired()) << "held only until what was posted has run";
}

// The destructor's Cleanup: the frame on its way is dropped, never handed to the freed service.
TEST_F(MetaServiceTest, AFrameOnItsWayWhenTheServiceIsDestroyedNeverReachesIt) {
    meta->Settings()->IsWebSocketEnabled = true;
    StartAndSettle();
    ASSERT_TRUE(RunUntil([&] { return Connected(); }));

    server.Push().Enqueue(userId, Frame("after-the-end", 70, 70));
    ASSERT_TRUE(QueuedBy(meta->MessageClient(), 1));
    // The total so far serves as the base line, so the check below is about this frame alone.
    const size_t before = Count("MetaService: WebSocket binary message received");
    const std::weak_ptr<MetaService> gone = meta;
    meta.reset();
    // If anything else still held the service, it would live on and the rest of the test would
    // show nothing, so this is asserted first.
    ASSERT_TRUE(gone.expired());
    // Runs whatever was posted for the destroyed service. Neither the message handler nor the
    // disconnect handler may write a line, since both would have to reach into freed memory.
    Frames(3);
    EXPECT_EQ(Count("MetaService: WebSocket binary message received"), before);
    EXPECT_EQ(Count("MetaService: WebSocket disconnected"), 0u);
}

TEST_F(MetaServiceTest, APulledMessageOfAnotherPackageIsSkippedButTheSameMessagePushedIsTaken) {
    // The type is left unset, and the message is nevertheless taken as a balance update. The test
    // calls the two intake methods directly on a service that was not initialized, so no network
    // is involved.
    InGameMessage message;
    message.set_id("other-1");
    message.mutable_package_id()->set_value("com.example.other");
    message.mutable_balance_update_payload()->set_coins(70);
    message.mutable_balance_update_payload()->set_coins_added(70);
    gameapi::messaging::FetchInGameMessagesResponse answer;
    *answer.add_messages() = message;

    meta->OnMessagesReceivedCallback(answer);
    EXPECT_TRUE(Has("warning: MetaService: Message package ID is not the same as the application identifier: "
                    "com.example.other != " +
                    Externals::AppInfo::Identifier()));
    // A skipped message must not be remembered. Were its id known by now, the push below would be
    // turned away as a duplicate instead of being applied.
    EXPECT_FALSE(meta->IsMessageKnown("other-1"));
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(balances.empty());

    // The push intake makes no comparison of package ids: the frame comes over the user's own
    // channel and is applied as it is.
    meta->HandleWebSocketBinaryMessage(message.SerializeAsString());
    EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"other-1"}}));
    EXPECT_EQ(balances, (std::vector<std::pair<int64_t, int64_t>>{{70, 70}}));
}

// A pull is handled as one batch: the balance events come one per update and in order, and the
// list of new messages follows in a single event. The cash-out notice stands between the two
// updates to show that the order of the list is kept.
TEST_F(MetaServiceTest, APullAppliesEveryBalanceUpdateBeforeItsOneEventAndPublishesCashoutNotices) {
    gameapi::messaging::FetchInGameMessagesResponse answer;
    for (const auto& frame :
         {Frame("a", 10, 10), Frame("c", 0, 0, gameapi::messaging::CASHOUT_READY), Frame("b", 30, 20)})
        answer.add_messages()->ParseFromString(frame);
    // Starts at -1, a value no update here produces, so a listener that was not called shows as
    // well. Seeing 10 instead of 30 would mean that the event came between the two updates.
    int64_t seenByListener = -1;
    meta->OnMessagesReceived.Add(
        [&](const MetaService::MessageList&) { seenByListener = meta->CurrentBalance()->coinBalance; });

    meta->OnMessagesReceivedCallback(answer);
    EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"a", "c", "b"}}));
    EXPECT_EQ(seenByListener, 30) << "both updates applied before the listeners hear";
    EXPECT_EQ(balances, (std::vector<std::pair<int64_t, int64_t>>{{10, 10}, {30, 20}}));
    EXPECT_TRUE(Has("log: MetaService: Received 3 new message(s)"));
    // Not initialized, so no analytics taken from the root.
    EXPECT_EQ(Count("warning: MetaService: Analytics is null, cannot log coin balance"), 2u);
}

TEST_F(MetaServiceTest, BalanceUpdatesKeepSixtyFourBitsAndClientSideAddedCoinsNeverGoNegative) {
    struct Case {
        const char* name;
        // `before` is the balance ahead of the message, and `coins` and `sent` are its total and
        // its added part. `balance`, `added` and `negativeLine` are what must come out.
        bool onClient;
        int64_t before, coins, sent;
        int64_t balance, added;
        bool negativeLine;
    };
    // On the client the added part is the new total minus the old and what was sent is ignored:
    // 7,000,000,123 - 3,000,000,000 gives 4,000,000,123, not 1. A total falling from 500 to 200
    // gives -300, which becomes 0 with an error line. From -5e18 to 5e18 the difference is 1e19,
    // above the 64-bit limit of about 9.22e18, so it stays at INT64_MAX. As sent, a negative such
    // as -10 passes through unchanged.
    const Case cases[] = {
        {"as sent", false, 0, 5'000'000'000, 4'000'000'000, 5'000'000'000, 4'000'000'000, false},
        {"as sent, also negative", false, 100, 90, -10, 90, -10, false},
        {"on the client", true, 3'000'000'000, 7'000'000'123, 1, 7'000'000'123, 4'000'000'123, false},
        {"on the client, lower total", true, 500, 200, 0, 200, 0, true},
        // A difference beyond 64 bits holds at the limit instead of wrapping to a negative.
        {"on the client, beyond the range", true, -5'000'000'000'000'000'000, 5'000'000'000'000'000'000, 0,
         5'000'000'000'000'000'000, INT64_MAX, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The negative-coins line is counted per case, so the lines of the case before have to go.
        logs.Clear();
        meta->Settings()->CalculateCoinAddedOnClient = c.onClient;
        meta->CurrentBalance()->coinBalance = c.before;
        // Each case needs a fresh id, because a repeated one would be dropped as a duplicate and
        // leave the old balance standing.
        meta->HandleWebSocketBinaryMessage(Frame("big-" + std::to_string(n++), c.coins, c.sent));
        EXPECT_EQ(meta->CurrentBalance()->coinBalance, c.balance);
        EXPECT_EQ(meta->CurrentBalance()->coinAdded, c.added);
        EXPECT_EQ(Engine::PlayerPrefs::GetString(MetaService::COIN_BALANCE_KEY), std::to_string(c.balance));
        EXPECT_EQ(Coin(), std::to_string(c.coins));
        EXPECT_EQ(Count("error: MetaService: CoinsAdded is negative: "), c.negativeLine ? 1u : 0u);
    }
}

TEST_F(MetaServiceTest, DebugMessagesCountUpFromTheirOwnBalanceUnderFreshIds) {
    // A balance unlike anything the debug messages produce: counting from it would give 10,249,
    // whereas 250 and then 500 show that they keep a total of their own.
    meta->CurrentBalance()->coinBalance = 9'999;
    meta->SendDebugMessage();
    meta->SendDebugMessage();
    EXPECT_EQ(balances, (std::vector<std::pair<int64_t, int64_t>>{{250, 250}, {500, 250}}));
    ASSERT_EQ(received.size(), 2u);
    // The id ends in a random version 4 UUID; the fixed 4 and the [89ab] are its version and
    // variant digits. Fresh ids matter, since a second debug message under the same id would be
    // taken for a duplicate.
    const std::regex id("debug_message_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(received[0][0], id)) << received[0][0];
    EXPECT_NE(received[0][0], received[1][0]);
    EXPECT_TRUE(meta->IsMessageKnown(received[1][0]));
}

TEST_F(MetaServiceTest, TheIdWindowIsBoundedAndForgetsOnlyIdsUnseenForItsLength) {
    // The 4,096 newest ids: named here, so a change of the constant shows.
    constexpr size_t window = 4096;
    EXPECT_EQ(MetaService::kMessageWindow, window);
    // Uses a message type without coins, so that thousands of pushes exercise the id window and
    // leave the balance alone.
    auto push = [&](const std::string& id) {
        meta->HandleWebSocketBinaryMessage(Frame(id, 0, 0, gameapi::messaging::CASHOUT_READY));
    };
    // These are the two oldest ids. The 4,094 fillers after them, numbered 2 to 4,095, fill the
    // window exactly, so nothing has been forgotten yet.
    push("first");
    push("kept");
    for (size_t i = 2; i < window; ++i)
        push("filler-" + std::to_string(i));
    ASSERT_EQ(meta->KnownMessageCount(), window);
    ASSERT_TRUE(meta->IsMessageKnown("first"));

    // The server lists "kept" again: it counts as just seen.
    gameapi::messaging::FetchInGameMessagesResponse answer;
    // This makes "kept" the newest id and leaves "first", "filler-2" and so on as the oldest. The
    // two new ids then push out "first" and "filler-2". Without the refresh "kept" would go
    // second, and a message the server still lists would be applied again.
    answer.add_messages()->ParseFromString(Frame("kept", 0, 0, gameapi::messaging::CASHOUT_READY));
    meta->OnMessagesReceivedCallback(answer);

    push("new-1");
    push("new-2");
    EXPECT_EQ(meta->KnownMessageCount(), window);
    EXPECT_FALSE(meta->IsMessageKnown("first"));
    EXPECT_FALSE(meta->IsMessageKnown("filler-2"));
    EXPECT_TRUE(meta->IsMessageKnown("kept"));
    EXPECT_TRUE(meta->IsMessageKnown("new-2"));
    // The 4,096 pushes that filled the window and the two new ones raise an event each; the pull
    // that listed "kept" again raises none.
    EXPECT_EQ(received.size(), window + 2);
}

// ---- Pull loop ----

struct PullCase {
    const char* name;
    bool webSocket;
    // Seconds between two pulls. Zero or a negative number switches the loop off but not the pull
    // at start-up.
    int32_t frequency;
    size_t loopPulls; // after the start-up pull, within 33 s
    // Expected gap between two pulls in seconds of game time. It is not used where no loop pulls
    // are expected.
    float period;
};

// Takes each PullCase through the same test on the plain fixture.
class MetaServicePullTest : public MetaServiceTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(MetaServicePullTest, PullsAtStartUpThenOncePerPeriodUnlessPushedOrOff) {
    const PullCase& c = GetParam();
    meta->Settings()->IsWebSocketEnabled = c.webSocket;
    meta->Settings()->messagePullFrequency = c.frequency;
    Start();
    // The 33 s are counted from the start-up's pull, so the time the status call took does not eat
    // into them.
    ASSERT_TRUE(RunUntil([&] { return !server.RequestsTo(kMessagesPath).empty(); }));
    StepSeconds(33.0f);

    std::vector<float> pulls;
    // Entry i of `arrivals` is the time at which request i came in, so both lists must be walked
    // with the same index. The second bound keeps the loop inside the shorter one.
    const auto requests = server.Requests();
    for (size_t i = 0; i < requests.size() && i < arrivals.size(); ++i)
        if (requests[i].Path() == kMessagesPath) pulls.push_back(arrivals[i]);
    ASSERT_FALSE(pulls.empty());
    // The one added is the start-up's pull, which goes out in every case, even with the push
    // channel on or a frequency of zero or less.
    ASSERT_EQ(pulls.size(), c.loopPulls + 1);
    // Each wait starts in the frame the one before it ended: a period and at most a frame apart.
    for (size_t i = 1; i < pulls.size(); ++i)
        EXPECT_NEAR(pulls[i] - pulls[i - 1], c.period + kFrame / 2, kFrame) << "pull " << i;
    EXPECT_EQ(meta->IsPullLoopRunning(), c.loopPulls > 0);
}

// Within 33 s a period of 10 s gives pulls at 10, 20 and 30, and one of 7 s at 7, 14, 21 and 28,
// as 35 is too late. The case name becomes part of the test name, so it must be unique and consist
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, MetaServicePullTest,
                         ::testing::Values(PullCase{"every10s", false, 10, 3, 10},
                                           PullCase{"every7s", false, 7, 4, 7},
                                           PullCase{"pushChannelOn", true, 10, 0, 0},
                                           PullCase{"frequencyZero", false, 0, 0, 0},
                                           PullCase{"frequencyNegative", false, -3, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Game data ----

TEST_F(MetaServiceTest, GameDataFillsEveryRecordStoresItAndReportsSuccessAfterTheStatus) {
    // A device three hours east of UTC: the next cash-out time is still held in UTC.
    clock->SetUtcOffset(std::chrono::minutes(180));
    Start();
    EXPECT_TRUE(reports.empty()) << "not before the status reply";
    ASSERT_TRUE(RunUntil([&] { return client->IsStatusComplete(); }));
    const std::string user = client->UserId();
    // The user id exists only once the status is in, and the sandbox must hold these values before
    // the first game-data fetch. RunUntil returns without stepping another frame, which leaves the
    // gap needed here. Six billion does not fit into 32 bits.
    server.State().CreditCoins(user, 6'000'000'000);
    server.Messages().SetCashout(user, {true, 3600, "https://cash.example/out"});
    // An amount is an unscaled integer and a scale: 12345 with scale 2 is 123.45, and -5 with
    // scale 2 is -0.05.
    server.Messages().SetEarnings(user, {Sandbox::Amount{"12345", 2}, "EUR", Sandbox::Amount{"-5", 2}});
    // Earnings are the last of the three records to be handled, so this line means that the
    // balance and the cash-out data are in as well.
    ASSERT_TRUE(RunUntil([&] { return Count("MetaService: Earnings data updated") >= 1; }));

    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_EQ(meta->CurrentBalance()->coinBalance, 6'000'000'000);
    // The balance event has already logged the "shown" entry; the click adds "tapped" behind it,
    // and the list is checked in that order.
    meta->LogOnTNAppOpenClicked();
    EXPECT_EQ(analytics->hosted, (std::vector<std::string>{"meta_coin_balance_update_shown",
                                                           "meta_coin_balance_update_tapped"}));
    // The platform list may hold other events too, so this one is counted instead of comparing the
    // whole list.
    EXPECT_EQ(
        std::count(analytics->platform.begin(), analytics->platform.end(), "meta_coin_balance_update_shown"),
        1);
    EXPECT_EQ(meta->CurrentBalance()->coinAdded, 0);
    EXPECT_EQ(Coin(), "0") << "game data does not touch the coin counter";
    const auto* cashout = meta->CurrentCashoutData();
    EXPECT_TRUE(cashout->hasIsCashoutEnabled && cashout->isCashoutEnabled &&
                cashout->hasNextCashoutInSeconds);
    EXPECT_EQ(cashout->nextCashoutInSeconds, 3600);
    EXPECT_EQ(cashout->nextCashoutTime, clock->UtcNow() + std::chrono::seconds(3600));
    EXPECT_EQ(cashout->cashoutDeepLink, "https://cash.example/out");
    EXPECT_TRUE(
        Has("log: MetaService: Cashout data updated - IsCashoutEnabled=True, NextCashoutInSeconds=3600"));
    EXPECT_TRUE(Has("log: MetaService: Earnings data updated - AmountUsd=123.45, Currency=EUR, "
                    "UserCurrencyAmount=-0.05"));
    EXPECT_EQ(Engine::PlayerPrefs::GetString(MetaService::COIN_BALANCE_KEY), "6000000000");
    // The cash-out instant is not among the stored fields. Only the seconds are, which is why a
    // restarted service has no instant until new data comes.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(MetaService::CASHOUT_DATA_KEY),
              R"({"hasIsCashoutEnabled":true,"isCashoutEnabled":true,"hasNextCashoutInSeconds":true,)"
              R"("nextCashoutInSeconds":3600,"cashoutDeepLink":"https://cash.example/out"})");
    // Amounts are kept as texts and not as JSON numbers, so no digit is lost to rounding.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(MetaService::EARNINGS_DATA_KEY),
              R"({"amountUsd":"123.45","userCurrencyCode":"EUR","userCurrencyAmount":"-0.05"})");

    // Without a link or a waiting time: the old link and time stay.
    server.Messages().SetCashout(user, {false, std::nullopt, std::nullopt});
    meta->FetchGameData();
    // The line of the first fetch is still in the log, hence a count of two.
    ASSERT_TRUE(RunUntil([&] { return Count("MetaService: Cashout data updated") >= 2; }));
    EXPECT_FALSE(cashout->isCashoutEnabled);
    // The flag, not the number, tells whether a waiting time is known: 3600 remains in the record
    // while the log prints null. `cashout` points at the live record, so it can simply be read
    // again.
    EXPECT_FALSE(cashout->hasNextCashoutInSeconds);
    EXPECT_EQ(cashout->nextCashoutInSeconds, 3600);
    EXPECT_EQ(cashout->cashoutDeepLink, "https://cash.example/out");
    EXPECT_TRUE(
        Has("log: MetaService: Cashout data updated - IsCashoutEnabled=False, NextCashoutInSeconds=null"));
}

TEST_F(MetaServiceTest, AKindThatTimesOutFourTimesIsFetchedAgainThreeTimesThenWarned) {
    // Initialize comes later in this test, because the user must be known and the replies scripted
    // before the first fetch leaves.
    PlatformTesting::ClientTest<>::StartUpAndWaitForStatus();
    const std::string user = client->UserId();
    // Four timeouts cover the first fetch and all three retries, so no attempt succeeds.
    server.Messages().ScriptResult(user, Sandbox::DataKind::AccountBalance,
                                   {Sandbox::ResultStatus::Timeout, true, 4});
    // A timeout without its value's case cannot name its kind: neither retried nor warned.
    server.Messages().ScriptResult(user, Sandbox::DataKind::CashoutData,
                                   {Sandbox::ResultStatus::Timeout, false, 1});
    meta->Initialize();
    ASSERT_TRUE(RunUntil([&] { return Count("exceeded max retry attempts") > 0; }));
    // Retries come half a second apart, so two more seconds leave ample room for a fifth fetch to
    // show up if there were one.
    StepSeconds(2.0f);

    std::vector<float> at;
    std::vector<std::vector<int>> kinds;
    const auto requests = server.Requests();
    for (size_t i = 0; i < requests.size(); ++i) {
        // Skipping by path and not by position keeps `at` and `kinds` in step, one entry for each
        // game-data request.
        if (requests[i].Path() != kGameDataPath) continue;
        at.push_back(arrivals[i]);
        gameapi::data::FetchGameDataRequest body;
        ASSERT_TRUE(gameapi::ParseJson(requests[i].body, body));
        kinds.emplace_back(body.desired_data_in_response().begin(), body.desired_data_in_response().end());
    }
    // The first fetch asks for all three kinds. The retries ask for kind 1 alone, the account
    // balance, so the kinds that did answer are not fetched again.
    EXPECT_EQ(kinds, (std::vector<std::vector<int>>{{1, 2, 3}, {1}, {1}, {1}}));
    // The half second is game time. The tolerance of one and a half frames is there because a wait
    // can end only in a frame.
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - at[i - 1], 0.5f, 1.5f * kFrame) << "retry " << i;
    for (int attempt = 1; attempt <= 3; ++attempt)
        EXPECT_TRUE(Has("log: MetaService: TIMEOUT detected for AccountBalance, will retry (attempt " +
                        std::to_string(attempt) + "/3)"));
    EXPECT_EQ(Count("Retrying fetch for 1 data type(s): AccountBalance"), 3u);
    EXPECT_TRUE(Has("warning: MetaService: TIMEOUT for AccountBalance exceeded max retry attempts (3)"));
    EXPECT_EQ(Count("TIMEOUT detected for CashoutData"), 0u);
    EXPECT_EQ(Count("exceeded max retry attempts"), 1u);

    // A new fetch counts afresh.
    server.Messages().ScriptResult(user, Sandbox::DataKind::AccountBalance,
                                   {Sandbox::ResultStatus::Timeout, true, 1});
    meta->FetchGameData();
    // The first round wrote this text once. A second time means the counter began again at 1; had
    // it kept its value, the service would have warned instead of retrying.
    ASSERT_TRUE(RunUntil([&] { return Count("(attempt 1/3)") == 2; }));
}

// ---- The status wait ----

// An API service without a client whose status call ends only when told.
class HeldStatusApi : public TessorinSDK::APIService {
public:
    // Read anew on each call, so the test can let the status arrive at a moment of its choosing.
    bool statusComplete = false;
    bool IsStatusComplete() const override { return statusComplete; }
};

// The SDK reports ready only after this service: a status that never answers must not hold the game.
TEST_F(MetaServiceTest, AStatusThatNeverAnswersHoldsTheStartUpTenSecondsOfRealTimeAtMost) {
    // The second pass stops game time altogether. A bound measured in game time would not end
    // then, so both passes measure with the unscaled clock.
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(timeScale));
        logs.Clear();
        reports.clear();
        auto held = Engine::ScriptableObject::CreateInstance<HeldStatusApi>();
        // Replaces the service of the fixture or of the pass before; `reports` is cleared above
        // because the new one writes into the same list.
        meta = MakeService(held);
        Engine::Time::SetTimeScale(timeScale);
        const float startedAt = Engine::Time::UnscaledTime();
        float reportedAt = -1;
        meta->OnInitializationComplete.Add(
            [&](TessorinSDK::TNService*, bool) { reportedAt = Engine::Time::UnscaledTime(); });
        meta->Initialize();
        // Stops just short of the bound of 10 s, so a report that comes too early is caught before
        // one that is due.
        StepSeconds(9.9f);
        EXPECT_TRUE(reports.empty()) << "the status still has time";
        ASSERT_TRUE(StepUntil([&] { return !reports.empty(); }, 50));
        // The time scale is global to the engine, so it is put back for the steps and tests that
        // follow.
        Engine::Time::SetTimeScale(1.0f);
        EXPECT_NEAR(reportedAt - startedAt, 10.0f, 1.5f * kFrame);
        // Going on without a status still counts as success, for the game must not be kept
        // waiting.
        EXPECT_EQ(reports, std::vector<bool>{true});
        EXPECT_TRUE(Has("warning: MetaService: No status reply within 10 s; starting without it"));
        EXPECT_TRUE(Has("warning: MetaService: APIService or TessorinApi is not available"))
            << "the start-up went on as after a failed status";

        // The service goes on watching after it has reported: the late status is noticed within
        // two frames.
        held->statusComplete = true;
        Frames(2);
        EXPECT_TRUE(Has("log: MetaService: Status reply came after start-up; the held requests go out now"));
    }
}

TEST_F(MetaServiceTest, AStatusThatComesAfterTheBoundIsStillPickedUp) {
    // Four refused attempts, 2 s apart: the fifth answers some 8 s in, past a bound of 3 s.
    server.AddFault("/android/status/v2", Sandbox::Fault::Status(503, 4));
    meta->UpdateFromRemoteConfig(R"({"statusWaitSeconds": 3, "IsWebSocketEnabled": true})");
    Start();
    ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_FALSE(client->IsStatusComplete()) << "reported within its bound, before the status";
    EXPECT_TRUE(Has("warning: MetaService: No status reply within 3 s; starting without it"));
    // Before the status there are no requests for game data, not even failed ones. They are held
    // back and not sent in vain.
    EXPECT_TRUE(server.RequestsTo(kGameDataPath).empty());
    EXPECT_TRUE(balances.empty());

    ASSERT_TRUE(RunUntil([&] { return client->IsStatusComplete(); }));
    // The start-up's fetches and the push channel go out once the status is there.
    EXPECT_TRUE(RunUntil([&] { return Count("MetaService: Game data received") > 0; }));
    EXPECT_TRUE(RunUntil([&] { return Count("OnMessagesReceivedCallback called") > 0; }));
    EXPECT_TRUE(RunUntil([&] { return Connected(); }));
    // The held requests go out exactly once each; neither the end of the bound nor the late status
    // may add a second.
    EXPECT_EQ(Count("MetaService: Game data received"), 1u);
    EXPECT_EQ(Count("OnMessagesReceivedCallback called"), 1u);
    EXPECT_EQ(balances, (std::vector<std::pair<int64_t, int64_t>>{{0, 0}})) << "the game data's balance";
    EXPECT_TRUE(Has("log: MetaService: Status reply came after start-up; the held requests go out now"));
    EXPECT_EQ(reports, std::vector<bool>{true}) << "reported once";
}

TEST_F(MetaServiceTest, PullsFallingDueWhileTheStatusIsLateDoNotGoOutTogetherWithIt) {
    server.AddFault("/android/status/v2", Sandbox::Fault::Status(503, 4));
    // The bound ends after 1 s while the status takes some 8 s, so about seven periods of the loop
    // pass with nothing to send. The test shows that they do not pile up.
    meta->UpdateFromRemoteConfig(R"({"statusWaitSeconds": 1, "messagePullFrequency": 1})");
    Start();
    ASSERT_TRUE(RunUntil([&] { return client->IsStatusComplete(); }));
    ASSERT_TRUE(meta->IsPullLoopRunning());
    // All pull times below are taken relative to this moment, in game time like `arrivals`.
    const float statusAt = Engine::Time::GameTime();
    StepSeconds(3.5f);

    std::vector<float> pulls;
    const auto requests = server.Requests();
    for (size_t i = 0; i < requests.size() && i < arrivals.size(); ++i)
        if (requests[i].Path() == kMessagesPath) pulls.push_back(arrivals[i] - statusAt);
    // The start-up's pull once the status is there, then one a second.
    ASSERT_EQ(pulls.size(), 4u) << ::testing::PrintToString(pulls);
    // The held pull follows the status directly and does not wait for the next period.
    EXPECT_LT(pulls[0], 0.5f);
    // The gaps are checked loosely on purpose: half a second rules out pulls sent together without
    // tying the test to the loop's exact phase.
    for (size_t i = 1; i < pulls.size(); ++i)
        EXPECT_GT(pulls[i] - pulls[i - 1], 0.5f) << "pull " << i;
}

// ---- Stored copies ----

// A listener that reads the store must find there what it is told.
TEST_F(MetaServiceTest, EveryPublishedRecordIsAlreadyInTheStoreWhenItsListenersHear) {
    // `heard` keeps the keys in the order of their events, and `stale` collects each mismatch as
    // text. Nothing is asserted inside a listener, so the check at the end can print every
    // mismatch at once.
    std::vector<std::string> heard, stale;
    const auto check = [&](const char* key, const std::string& live) {
        heard.push_back(key);
        // The fallback text matches no live value, so a key that has not been written yet counts
        // as a mismatch too.
        const std::string stored = Engine::PlayerPrefs::GetString(key, "(none)");
        if (stored != live) stale.push_back(std::string(key) + ": stored " + stored + ", told " + live);
    };
    meta->OnBalanceUpdated.Add([&](TessorinSDK::BalanceData* balance) {
        check(MetaService::COIN_BALANCE_KEY, std::to_string(balance->coinBalance));
    });
    meta->OnCashoutDataUpdated.Add([&](TessorinSDK::CashoutDataInfo* record) {
        // The live record goes through the JSON writer and is compared with the stored text as a
        // whole, so every field that is stored takes part.
        check(MetaService::CASHOUT_DATA_KEY, Engine::JsonUtility::ToJson(*record));
    });
    meta->OnEarningsDataUpdated.Add([&](TessorinSDK::EarningsDataInfo* record) {
        check(MetaService::EARNINGS_DATA_KEY, Engine::JsonUtility::ToJson(*record));
    });

    PlatformTesting::ClientTest<>::StartUpAndWaitForStatus();
    const std::string user = client->UserId();
    server.State().CreditCoins(user, 6'000'000'000);
    server.Messages().SetCashout(user, {true, 3600, "https://cash.example/out"});
    server.Messages().SetEarnings(user, {Sandbox::Amount{"12345", 2}, "EUR", Sandbox::Amount{"7", 0}});
    meta->Initialize();
    ASSERT_TRUE(RunUntil([&] { return Count("MetaService: Earnings data updated") >= 1; }));

    gameapi::messaging::FetchInGameMessagesResponse pulled;
    pulled.add_messages()->ParseFromString(Frame("pulled", 9, 2));
    // Each entry is a way to change a record and the keys whose listeners must hear of it. The
    // lambdas run only in the loop further down, so `heard` still holds just the game data's
    // events when it is checked first.
    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> keys;
    } cases[] = {
        {"pushed balance",
         [&] { meta->HandleWebSocketBinaryMessage(Frame("pushed", 7, 1)); },
         {MetaService::COIN_BALANCE_KEY}},
        {"pulled balance",
         [&] { meta->OnMessagesReceivedCallback(pulled); },
         {MetaService::COIN_BALANCE_KEY}},
        {"debug balance", [&] { meta->SendDebugMessage(); }, {MetaService::COIN_BALANCE_KEY}},
        {"cash-out switched off",
         [&] { meta->TestSetCashoutAvailable(false); },
         {MetaService::CASHOUT_DATA_KEY}},
    };
    EXPECT_EQ(heard, (std::vector<std::string>{MetaService::COIN_BALANCE_KEY, MetaService::CASHOUT_DATA_KEY,
                                               MetaService::EARNINGS_DATA_KEY}))
        << "the game data's three records";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        c.change();
        EXPECT_EQ(heard, c.keys);
    }
    EXPECT_TRUE(stale.empty()) << ::testing::PrintToString(stale);
}

TEST_F(MetaServiceTest, StoredCopiesSurviveARestartAndTheCashoutInstantWaitsForFreshData) {
    // The process id in the name keeps test runs side by side apart, and removing the file first
    // clears what an aborted run may have left.
    const auto file = std::filesystem::temp_directory_path() /
                      ("meta-service-restart-" + std::to_string(getpid()) + ".sqlite3");
    std::filesystem::remove(file);
    ASSERT_TRUE(Engine::PlayerPrefs::Open(file));
    // The fixture set this in the store it opened with; the new file starts empty, so it has to be
    // set again.
    Engine::PlayerPrefs::SetInt("tn_first_launch_tracked", 1);
    ClientTest::StartUpAndWaitForStatus();
    const std::string user = client->UserId();
    server.State().CreditCoins(user, 8'000'000'001);
    server.Messages().SetCashout(user, {true, 60, "https://cash.example/x"});
    // 1050 with scale 3 is 1.050, whose text drops the trailing zero: "1.05" is expected after the
    // restart.
    server.Messages().SetEarnings(user, {Sandbox::Amount{"1050", 3}, "GBP", Sandbox::Amount{"7", 0}});
    meta->Initialize();
    ASSERT_TRUE(RunUntil([&] { return Count("MetaService: Earnings data updated") >= 1; }));
    // The last change before the end is a message's: it is stored on its own.
    meta->HandleWebSocketBinaryMessage(Frame("last", 8'000'000'050, 49));

    // The process ends without another save; a new one starts offline.
    meta.reset();
    // Closing and opening again makes the second service read from the file and not from values
    // still in memory.
    Engine::PlayerPrefs::Close();
    ASSERT_TRUE(Engine::PlayerPrefs::Open(file));
    balances.clear();
    std::vector<TessorinSDK::CashoutDataInfo*> cashouts;
    meta = MakeService(Engine::ScriptableObject::CreateInstance<OfflineApi>());
    meta->OnCashoutDataUpdated.Add([&](TessorinSDK::CashoutDataInfo* record) { cashouts.push_back(record); });
    meta->Initialize();
    Frames(2);

    // Only the total is stored, so the 49 coins the last message added come back as 0.
    EXPECT_EQ(balances, (std::vector<std::pair<int64_t, int64_t>>{{8'000'000'050, 0}}));
    ASSERT_EQ(cashouts.size(), 1u);
    EXPECT_EQ(cashouts[0], meta->CurrentCashoutData()) << "the live record";
    EXPECT_TRUE(cashouts[0]->isCashoutEnabled);
    // The 60 seconds return as plain data, but they were counted from a fetch before the restart.
    // An instant worked out from them now would be too late, so it stays at kMinDate.
    EXPECT_EQ(cashouts[0]->nextCashoutInSeconds, 60);
    EXPECT_EQ(cashouts[0]->nextCashoutTime, TessorinSDK::CashoutDataInfo::kMinDate);
    EXPECT_EQ(cashouts[0]->cashoutDeepLink, "https://cash.example/x");
    EXPECT_EQ(meta->CurrentEarningsData()->amountUsd, "1.05");
    EXPECT_EQ(meta->CurrentEarningsData()->userCurrencyCode, "GBP");
    EXPECT_EQ(meta->CurrentEarningsData()->userCurrencyAmount, "7");
    EXPECT_TRUE(Has("warning: MetaService: APIService or TessorinApi is not available"));
    // The list also holds the report of the first service, so only the last entry is looked at.
    EXPECT_EQ(reports.back(), true);

    // The service goes before the store it uses is closed, and the file is removed once nothing
    // has it open.
    meta.reset();
    Engine::PlayerPrefs::Close();
    std::filesystem::remove(file);
}

TEST_F(MetaServiceTest, UnreadableStoredCopiesAreSkippedAndNothingStoredRaisesNothing) {
    meta = MakeService(Engine::ScriptableObject::CreateInstance<OfflineApi>());
    meta->Initialize();
    Frames(2);
    EXPECT_TRUE(balances.empty());
    EXPECT_EQ(reports, std::vector<bool>{true});

    // The balance must be a number from end to end: it is not read as 12 with the rest ignored.
    Engine::PlayerPrefs::SetString(MetaService::COIN_BALANCE_KEY, "12abc");
    Engine::PlayerPrefs::SetString(MetaService::CASHOUT_DATA_KEY,
                                   R"({"cashoutDeepLink":"https://new.example","isCashoutEnabled":"yes"})");
    Engine::PlayerPrefs::SetString(MetaService::EARNINGS_DATA_KEY, "{not json");
    reports.clear();
    meta = MakeService(Engine::ScriptableObject::CreateInstance<OfflineApi>());
    // The stored JSON has a good link beside a flag of the wrong type. A link set beforehand shows
    // that the record is refused as a whole and not filled up to the bad field.
    meta->CurrentCashoutData()->cashoutDeepLink = "https://old.example";
    meta->Initialize();
    Frames(2);
    EXPECT_TRUE(balances.empty()) << "skipped silently";
    EXPECT_EQ(meta->CurrentBalance()->coinBalance, 0);
    EXPECT_EQ(meta->CurrentCashoutData()->cashoutDeepLink, "https://old.example") << "kept whole";
    EXPECT_EQ(Count("warning: MetaService: Failed to load saved cashout data: "), 1u);
    EXPECT_EQ(Count("warning: MetaService: Failed to load saved earnings data: "), 1u);
    EXPECT_EQ(reports, std::vector<bool>{true});
}

TEST_F(MetaServiceTest, WithoutAnApiServiceInitializationFailsAndNothingStarts) {
    // Having no API service at all is a failure, unlike one without a client: OfflineApi in the
    // tests above still leads to a report of success.
    meta = MakeService(nullptr);
    meta->Initialize();
    Frames(2);
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_TRUE(Has("warning: MetaService: APIService is not available"));
    EXPECT_FALSE(meta->IsPullLoopRunning());
}

// ---- Settings ----

TEST_F(MetaServiceTest, AnExperimentOverlaysItsGameVariableAndNamesItsGroup) {
    // The root's remote config service is where the overlay comes from, so it is set before the
    // start. The variable's name contains "MetaService" but is not equal to it.
    auto variables = Engine::ScriptableObject::CreateInstance<GameVariables>();
    variables->values.emplace_back("exp_MetaService_v2",
                                   std::string(R"({"IsWidgetEnabled":true,"IsNotificationsEnabled":true,)"
                                               R"("messagePullFrequency":0})"));
    root->_remoteConfigService = variables;
    meta->Settings()->IsExperiment = true;
    Start();
    ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }));
    EXPECT_TRUE(meta->Settings()->IsWidgetEnabled);
    EXPECT_FALSE(meta->IsPullLoopRunning()) << "the overlay came before the loop";
    using Pair = std::pair<std::string, std::string>;
    // The group name is put together from the features the overlay switches on, here widget and
    // notifications; the pull frequency adds nothing to it. The same name goes out as a test
    // group, a user property and a platform event.
    EXPECT_EQ(analytics->groups, (std::vector<Pair>{{"MetaService", "MetaService_widget_notifications"}}));
    EXPECT_EQ(ExperimentProperties(),
              (std::vector<Pair>{{"user_experiment_group", "MetaService_widget_notifications"}}));
    EXPECT_EQ(std::count(analytics->platform.begin(), analytics->platform.end(), "user_experiment_group"), 1);
}

TEST_F(MetaServiceTest, AnExperimentWithoutItsGameVariableSendsNoExperimentAnalytics) {
    // The experiment is switched on but finds no variable, so the device counts as belonging to no
    // group and the service runs on its own settings, pull loop included.
    root->_remoteConfigService = Engine::ScriptableObject::CreateInstance<GameVariables>();
    meta->Settings()->IsExperiment = true;
    Start();
    ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }));
    EXPECT_TRUE(analytics->groups.empty());
    EXPECT_TRUE(ExperimentProperties().empty());
    EXPECT_TRUE(meta->IsPullLoopRunning());
}

TEST_F(MetaServiceTest, RemoteSettingsStartFromTheAssetAndKeepWhatWasReadBeforeABadValue) {
    // The margin is not named in the JSON, so finding 12 afterwards shows that reading starts from
    // the defaults and not from zeros.
    meta->_default_settings.widgetMargin = 12.0f;
    meta->UpdateFromRemoteConfig(
        R"({"IsTopUIEnabled":true,"messagePullFrequency":"often","IsWidgetTop":true})");
    EXPECT_TRUE(meta->Settings()->IsTopUIEnabled);
    // A text where a number belongs ends the reading. IsTopUIEnabled was taken before it, the
    // frequency keeps its 10, and IsWidgetTop after it is not reached although its own value is
    // good.
    EXPECT_EQ(meta->Settings()->messagePullFrequency, 10);
    EXPECT_FALSE(meta->Settings()->IsWidgetTop);
    EXPECT_EQ(meta->Settings()->widgetMargin, 12.0f);
    EXPECT_EQ(Count("error: Failed to update MetaSettings settings from Remote Config: "), 1u);
}

// ---- Money texts ----

std::string Bytes(std::initializer_list<int> bytes) {
    // Takes ints so that values above 127 can be written in a braced list; the cast keeps their
    // low eight bits. A zero byte is kept like the others.
    std::string out;
    for (int b : bytes)
        out.push_back(static_cast<char>(b));
    return out;
}

TEST_F(MetaServiceTest, DecimalValuesDecodeToTheirTexts) {
    struct Case {
        std::string bytes;
        int32_t scale;
        std::optional<std::string> text;
    };
    // With scale 2, 12340 becomes 123.4 and 12300 becomes 123.0: trailing zeros go, but one
    // decimal stays. Values past 64 bits keep all their digits, as -9223372036854775808000 with
    // scale 4 shows. A scale of 1024 is the largest taken.
    const Case cases[] = {
        {Bytes({0x39, 0x30}), 2, "123.45"},
        {*gameapi::EncodeUnscaled("12340"), 2, "123.4"},
        {*gameapi::EncodeUnscaled("12300"), 2, "123.0"},
        {Bytes({0x05}), 2, "0.05"},
        {*gameapi::EncodeUnscaled("-12345"), 2, "-123.45"},
        {Bytes({0xFB}), 2, "-0.05"},
        {Bytes({0x07}), 0, "7"},
        {Bytes({0x00}), 2, "0.0"},
        {"", 5, "0"},
        {"", -1, "0"},
        {*gameapi::EncodeUnscaled("-9223372036854775808000"), 4, "-922337203685477580.8"},
        {Bytes({0x07}), 40, "0.0000000000000000000000000000000000000007"},
        {Bytes({0x07}), -1, std::nullopt},
        {Bytes({0x07}), 1024, "0." + std::string(1023, '0') + "7"},
        // Longer texts would be nothing but zeros: refused, whatever their length.
        {Bytes({0x07}), 1025, std::nullopt},
        {Bytes({0x07}), 5000, std::nullopt},
    };
    for (const Case& c : cases) {
        gameapi::DecimalValue value;
        value.set_value(c.bytes);
        value.set_scale(c.scale);
        // Matches none of the values on purpose: the precision has no influence on the text.
        value.set_precision(99);
        EXPECT_EQ(MetaService::DecodeDecimalValue(&value), c.text) << "scale " << c.scale;
    }
    EXPECT_EQ(MetaService::DecodeDecimalValue(nullptr), std::nullopt);
    // One line for each of the scales -1, 1025 and 5000. A null pointer also gives no text but is
    // not logged as an error.
    EXPECT_EQ(Count("error: MetaService: Failed to decode decimal value: "), 3u);
}

} // namespace

namespace {

// Notes whether the manager had opened its panels by the time the service reported success.
class PanelCounter : public TessorinSDK::GameEventListener {
public:
    // Counts panel requests; the test compares it at the moment of the report and again some
    // frames later.
    int opened = 0;
    void OnEventRaised(std::shared_ptr<TessorinSDK::GameEventData>,
                       std::function<void()> OnComplete) override {
        ++opened;
        // Answers at once, so whoever raised the event is not left waiting. The callback may be
        // empty.
        if (OnComplete) OnComplete();
    }
};

TEST_F(MetaServiceTest, TheStartUpStartsTheManagerOnTheServiceObjectBeforeItReportsSuccess) {
    auto events = Engine::ScriptableObject::CreateInstance<TessorinSDK::UIGameEvent>();
    auto* probeObject = Engine::GameObject::Create("Probe");
    // Inactive until it has its event, so that the listener knows what to listen to when it
    // becomes active.
    probeObject->SetActive(false);
    auto* probe = probeObject->AddComponent<PanelCounter>();
    probe->eventItems = {events};
    probeObject->SetActive(true);
    // With the top bar on and the multi-widget off, exactly one panel is to be opened, which makes
    // the count of 1 below meaningful.
    meta->Settings()->IsTopUIEnabled = true;
    meta->Settings()->IsMultiWidgetEnabled = false;
    auto* manager = meta->serviceObject.Get()->AddComponent<TessorinSDK::MetaServiceManager>();
    manager->_metaService = meta.get();
    manager->_uiEvent = events;
    // Stays at -1 if the report does not come; 0 would mean that success was reported before the
    // manager had started.
    int openedAtReport = -1;
    meta->OnInitializationComplete.Add(
        [&](TessorinSDK::TNService*, bool) { openedAtReport = probe->opened; });
    Start();
    ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(openedAtReport, 1) << "the top bar was opened by the start-up";
    for (int i = 0; i < 3; ++i)
        app->Step(kFrame);
    EXPECT_EQ(probe->opened, 1) << "the manager does not start again";
}

// The booster is made once by the start-up, after the manager that hosts its countdown, and
// has read the stored boost before success is reported.
TEST_F(MetaServiceTest, TheStartUpMakesOneCoinBoosterThatRestoresAStoredBoost) {
    // A running boost consists of both keys, the flag and an end time, here 12 s ahead on the
    // engine's clock. They must be stored before the start-up, as the booster reads them when it
    // is made.
    Engine::PlayerPrefs::SetInt("CoinBooster_IsActive", 1);
    Engine::PlayerPrefs::SetString("CoinBooster_EndTime",
                                   TessorinSDK::CoinBooster::FormatEndTime(Engine::Clock::Current().UtcNow() +
                                                                           std::chrono::seconds(12)));
    auto* manager = meta->serviceObject.Get()->AddComponent<TessorinSDK::MetaServiceManager>();
    manager->_metaService = meta.get();
    EXPECT_EQ(meta->GetCoinBooster(), nullptr) << "none before the start-up";
    bool activeAtReport = false;
    meta->OnInitializationComplete.Add([&](TessorinSDK::TNService*, bool) {
        // The booster is looked up and tested for null inside the listener, so a booster made
        // after the report shows as false and not as a crash.
        activeAtReport = meta->GetCoinBooster() && meta->GetCoinBooster()->IsBoostActive();
    });
    Start();
    ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }));
    EXPECT_TRUE(activeAtReport);
    TessorinSDK::CoinBooster* booster = meta->GetCoinBooster();
    ASSERT_NE(booster, nullptr);
    EXPECT_NEAR(booster->RemainingBoostTime(), 12.0f, 0.01f);
    EXPECT_TRUE(booster->IsTimerRunning()) << "counting down on the manager";
    Frames(3);
    EXPECT_EQ(meta->GetCoinBooster(), booster) << "one booster for the life of the service";
}

// ---- Push channel hosts ----

TEST_F(MetaServiceTest, RemoteSettingsNameThePushHostsAndOnlyLoopbackGetsPlainText) {
    const std::string builtIn = "127.0.0.1:" + std::to_string(server.Port());
    struct Case {
        std::string host; // the remote value of webSocketHost; empty: not named
        std::string start;
        bool warned;
    };
    // Loopback hosts get ws and the others wss. The host must match as a whole:
    // 127.0.0.1.example.com merely begins like a loopback address and gets wss. A malformed value
    // falls back to the built-in host, which is loopback in this test, hence ws again. Port 65536
    // is one above the highest possible.
    const Case cases[] = {
        {"", "ws://" + builtIn + "/websocket?", false},
        {"127.0.0.1:9000", "ws://127.0.0.1:9000/websocket?", false},
        {"[::1]:9000", "ws://[::1]:9000/websocket?", false},
        {"push.example.com", "wss://push.example.com/websocket?", false},
        {"push.example.com:8443", "wss://push.example.com:8443/websocket?", false},
        {"127.0.0.1.example.com", "wss://127.0.0.1.example.com/websocket?", false},
        // Malformed names keep the built-in host rather than pass a loopback check they do not meet.
        {"127.0.0.1:80@push.example.com", "ws://" + builtIn + "/websocket?", true},
        {"127.0.0.1:1:2", "ws://" + builtIn + "/websocket?", true},
        {"127.0.0.1/x?y=", "ws://" + builtIn + "/websocket?", true},
        {"ws://push.example.com", "ws://" + builtIn + "/websocket?", true},
        {"localhost:65536", "ws://" + builtIn + "/websocket?", true},
        {"[::1", "ws://" + builtIn + "/websocket?", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        logs.Clear();
        meta->UpdateFromRemoteConfig(c.host.empty() ? "{}"
                                                    : R"({"webSocketHost": ")" + c.host +
                                                          R"(", "webSocketHostDev": ")" + c.host + "\"}");
        auto made = TessorinSDK::MetaMessageClient::Create("u-1", meta->PushSettings());
        // Only the beginning is compared, since the query after the question mark is not the
        // subject here.
        EXPECT_EQ(made->Address().rfind(c.start, 0), 0u) << made->Address();
        // The value is given for both the production and the development host, and each is refused
        // with its own warning, hence two.
        EXPECT_EQ(Count("MetaService: Ignoring malformed push host: " + c.host), c.warned ? 2u : 0u);
        made->Dispose();
    }
}

TEST_F(MetaServiceTest, ThePushChannelConnectsToTheHostTheRemoteSettingsName) {
    // The built-in host answers nothing: only the remote value leads to the sandbox.
    TessorinSDK::PushChannelSettings deadEnd;
    // Replaces the sandbox address that the fixture had set for every client.
    deadEnd.productionHost = deadEnd.developmentHost = "127.0.0.1:1";
    TessorinSDK::MetaMessageClient::SetSettings(deadEnd);
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());
    // Both hosts are named, so the test does not depend on which of them the base URL selects.
    meta->UpdateFromRemoteConfig(R"({"IsWebSocketEnabled": true, "webSocketHost": ")" + host +
                                 R"(", "webSocketHostDev": ")" + host + "\"}");
    StartAndSettle();
    ASSERT_TRUE(RunUntil([&] { return Connected(); }));
    // One connection, which also shows that no attempt at the built-in host was followed by a
    // second client.
    EXPECT_EQ(server.Push().AcceptedConnections(userId), 1u);
}

TEST_F(MetaServiceTest, TheDevelopmentHostIsChosenByAnExactDevInTheInitialisedClientsBaseUrl) {
    struct Case {
        std::string baseUrl;
        bool initialised;
        bool withClient;
        bool dev;
    };
    // The search is for the lower-case letters "dev" anywhere in the URL, so the path /devices
    // counts while DEV, Dev and de.v do not. The last two rows have a matching URL but lack an
    // initialised service or a client, and then the production host is used.
    const Case cases[] = {
        {"https://api.example.com", true, true, false},
        {"https://dev.example.com", true, true, true},
        {"https://api.example.com/devices", true, true, true},
        {"https://api-dev:8080", true, true, true},
        {"https://DEV.example.com", true, true, false},
        {"https://Dev.example.com", true, true, false},
        {"https://de.v.example.com", true, true, false},
        {"https://dev.example.com", false, true, false},
        {"https://dev.example.com", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baseUrl + (c.initialised ? "" : " not initialised") +
                     (c.withClient ? "" : " no client"));
        auto service = Engine::ScriptableObject::CreateInstance<TessorinSDK::APIService>();
        service->serviceObject = Engine::GameObject::Create("APIService_Case");
        if (c.withClient) {
            auto* caseClient = service->serviceObject->AddComponent<TessorinApi::TNAPI>();
            TessorinSDK::APISettings settings;
            settings.apiBaseUrl = c.baseUrl;
            caseClient->Init(settings, "", nullptr);
            service->_tessorinApi = caseClient;
        }
        service->IsInitialized = c.initialised;
        EXPECT_EQ(TessorinSDK::MetaMessageClient::UsesDevelopmentHost(service.get()), c.dev);
        // Each case builds its own object and client, so they are taken down before the next one
        // starts.
        Engine::Object::Destroy(service->serviceObject.Get());
    }
    EXPECT_FALSE(TessorinSDK::MetaMessageClient::UsesDevelopmentHost(nullptr));
}

} // namespace
