// Signed score reports through the real client against the sandbox: the run's key pair and its
// handshake, the sandbox's verification and credit, the handler's refusals and waits, and the
// reports kept until the platform has answered them.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <unistd.h>

#include "Engine/Base64.h"
#include "Engine/UI/Button.h"
#include "Externals/MotionSensors.h"
#include "PlatformTesting.h"
#include "Sandbox/Query.h"
#include "api/APIService.h"
#include "api/ScoreSenderUtils.h"
#include "api/ScoreStatSender.h"
#include "api/TNAPI.h"
#include "core/root/TessorinMeta.h"
#include "core/startup/CoreService.h"
#include "core/ui/SdkPanels.h"
#include "core/ui/UIManager.h"
#include "meta/FraudDetector.h"
#include "meta/MetaService.h"
#include "meta/UIPanelFraudCheckerController.h"
#include "meta/push/MetaMessageClient.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace {

using TessorinSDK::ScoreEncryption;
using TessorinSDK::ScoreStatSender;
using TessorinSDK::ScoreStatSenderHandler;

// Answers the sender's connectivity check as the test says and keeps the panel's resume action.
class ScriptedCore : public TessorinSDK::CoreService {
public:
    // Read at the moment of a check, so a test may switch it between two reports; a check that has
    // already been answered keeps its answer.
    bool online = true;
    int checks = 0;
    // Holds the action of the last offline check. An online answer does not clear it, so a test
    // can still call it after setting online back to true.
    std::function<void()> resume;
    // Both callbacks run inside this call, the connection callback before the result one, so the
    // sender has its answer before SubmitData returns. A test that sees checks go up need not step
    // frames for the answer to arrive. Either callback may be empty and is then passed over.
    void CheckInternetConnectionWithCallback(bool, std::function<void(bool)> connectionCallback,
                                             std::function<void()> OnResume,
                                             std::function<void(bool)> onResult) override {
        ++checks;
        if (!online) resume = std::move(OnResume);
        if (connectionCallback) connectionCallback(online);
        if (onResult) onResult(online);
    }
};

// Keeps the query's own order and any repeated name, so a comparison with a whole list also proves
// the order of the parameters and that none comes twice or unexpectedly.
std::vector<std::string> Names(const Sandbox::Request& request) {
    std::vector<std::string> names;
    for (const auto& [key, value] : request.QueryPairs())
        names.push_back(key);
    return names;
}

// On the real wall clock: reports carry its second and are signed over it.
class ScoreSendingTest : public PlatformTesting::ClientTest<> {
protected:
    // Wires sender, handler and services by hand but starts nothing: a test can still change
    // prefs, sender settings or server faults before it calls StartUp or Ready. The options reach
    // the sandbox through the base class, which is how the restart tests give it a state folder.
    explicit ScoreSendingTest(Sandbox::ServerOptions options = {})
        : ClientTest(PlatformTesting::WallClock::System, std::move(options)) {
        // The client reads it when it initializes, so it is in time here.
        Engine::PlayerPrefs::SetInt("tn_first_launch_tracked", 1);

        core = Engine::ScriptableObject::CreateInstance<ScriptedCore>();
        sender = Engine::ScriptableObject::CreateInstance<ScoreStatSender>();
        sender->_coreService = core.get();
        handler =
            Engine::GameObject::Create("ScoreStatSenderHandler")->AddComponent<ScoreStatSenderHandler>();
        sender->handler = handler;
        // The sender is passed along because the handler's configuration also sets values on it;
        // the restart test changes KeptReportRetrySeconds through this same call.
        handler->UpdateFromRemoteConfig("", sender.get());
        handler->_coreService = core.get();
        handler->_userService = users.get();
        handler->_tessorinApi = api.get();
    }
    // The application, with its components and routines, goes before the services they point at.
    ~ScoreSendingTest() override {
        // The members of this class are destroyed only after this body, so sender and core are
        // still alive while the application and its routines go. Resetting users or api first
        // would leave the handler's pointers to them dangling during that teardown.
        app.reset();
        users.reset();
        api.reset();
    }

    // Hides the base class's method and adds the handler's start after it, so the client is
    // started first. It returns while the key pair is still being made; a test that needs the key
    // has to wait for IsInitializedKey, or call Ready.
    void StartUp() {
        ClientTest::StartUp();
        handler->Initialize();
    }
    // Looks the key up through the current handler each time, so after a handler is replaced it
    // gives the new one's key. It must not be called while handler is null, or before the handler
    // has its scoreEncryption.
    ScoreEncryption& Keys() { return *handler->scoreEncryption; }

    // Frames with short real pauses, so the key made on its worker thread gets ready meanwhile.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 6000) {
        // The condition is tested before the first frame, so one that already holds costs no game
        // time, and once more after the last frame, so what that frame brought about still counts.
        // With the default limit the pauses alone give a worker thread at least 6 seconds of real
        // time.
        for (int frame = 0; frame < maxFrames; ++frame) {
            SettleTransfers();
            if (done()) return true;
            app->Step(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void Ready() {
        StartUp();
        // IsStatusComplete says that the status call has ended, not that it succeeded: the test
        // without a user id passes here on 503 replies. The key is waited for as well, so a report
        // sent afterwards does not have to wait for the handshake. ASSERT_TRUE leaves by a plain
        // return, so this helper has to stay void.
        ASSERT_TRUE(RunUntil([&] { return client->IsStatusComplete() && Keys().IsKeySended(); }));
    }
    // Advances game time only. There is no pause, so many game seconds can pass in a moment of
    // real time; use it for waits and re-tries counted in frames, and Linger or RunUntil where a
    // worker thread or the wall clock must move on.
    void Seconds(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest whole number of frames. A quotient that
        // comes out as 49.9999 through float division gives 50 frames, where the cast alone would
        // give 49.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            SettleTransfers();
            app->Step(kFrame);
        }
        SettleTransfers();
    }
    // Frames for a little over a second of real time: reports go out one per wall-clock second, so
    // one that should not go out would have done so by then.
    void Linger() {
        // The steady clock keeps this wait real even when a test has replaced the engine's clock.
        // At 1300 ms it crosses at least one change of second wherever it starts: begun at 10.05
        // it ends at 11.35.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1300);
        while (std::chrono::steady_clock::now() < end) {
            SettleTransfers();
            app->Step(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Reads the sandbox's own books, not a balance the client holds, so it proves the credit
    // itself. The user is looked up by the client's present id and the result is used unchecked:
    // call it only when that id belongs to a user the sandbox knows.
    int64_t Coins() { return server.State().FindUser(client->UserId())->status.coinsBalance; }
    // Lists what reached the sandbox on this path, whether it was credited, refused or reset. Its
    // size therefore counts attempts; use Coins to tell how many of them paid.
    std::vector<Sandbox::Request> Scores() { return server.RequestsTo("/webhooks/game-score"); }

    // Sends through the client; the error text, or "" on success.
    std::string SendRaw(std::optional<int> amount, std::optional<bool> isBoss, std::optional<bool> record,
                        TessorinApi::SignatureDelegate signer) {
        // Has three states: empty while no answer has come, an empty text after success, the error
        // text after a failure. The callbacks write to it by reference, which is why the function
        // waits here for the answer before it returns. This way past the sender and handler leaves
        // out the report store, the handler's re-tries and its refusals.
        std::optional<std::string> outcome;
        client->SendGameScore(
            std::nullopt, amount, isBoss, record, std::nullopt, std::move(signer),
            [&](auto) { outcome = ""; }, [&](const std::string& error) { outcome = error; });
        EXPECT_TRUE(RunUntil([&] { return outcome.has_value(); }));
        return outcome.value_or("no answer");
    }
    // The key is looked up when a query is signed, not when the delegate is made. GetSignature
    // returns the finished text, so this way signs in the calling thread, unlike the reports of
    // the handler, which go through the key's worker.
    TessorinApi::SignatureDelegate Signer() {
        return [this](const std::string& query) { return Keys().GetSignature(query); };
    }
    // The sandbox's status for a request sent as it stands.
    long Replay(const std::string& target) {
        // Goes to the transport directly with the sandbox's own credential, past the client that
        // would build and sign a query of its own. The target is appended to the base address
        // unchanged, so it must begin with a slash and already carry whatever percent-encoding the
        // case needs.
        TessorinApi::HttpRequest request;
        request.url = server.BaseUrl() + target;
        request.headers.emplace_back("Authorization", "Basic " + server.CredentialText());
        auto exchange = TessorinApi::HttpTransport::Current().Send(std::move(request));
        RunUntil([&] { return exchange.IsDone(); });
        return exchange.StatusCode();
    }

    std::shared_ptr<ScriptedCore> core;
    std::shared_ptr<ScoreStatSender> sender;
    // A plain pointer to a component on an object of the application. It does not keep the
    // component alive, so a test that destroys the object has to clear or replace it.
    ScoreStatSenderHandler* handler = nullptr;
};

// Follows one key from the handshake to two credited reports. The handshake is checked on the text
// as sent, the first report on its parameters and on what is left in the store, and the second
// shows that a new report right after the first is not taken for a replay.
TEST_F(ScoreSendingTest, TheRunsKeyIsRegisteredAndSignedReportsAreCredited) {
    Ready();
    const auto keys = server.RequestsTo("/post/game-key");
    ASSERT_EQ(keys.size(), 1u);
    // No SDK root here, so no SDK version: an empty value is left out, as is the user id when the
    // handshake went out before the status reply.
    auto names = Names(keys[0]);
    std::erase(names, "userId");
    EXPECT_EQ(names, (std::vector<std::string>{"applicationId", "gaid", "idfv", "gameVersion", "publicKey"}))
        << keys[0].target;
    // "+" and "/" travel as %252B and %252F; the key has no padding.
    const std::string wire = keys[0].Query().substr(keys[0].Query().find("publicKey=") + 10);
    // The key is cut out from the ten characters of "publicKey=" to the end of the query, which
    // works because it is the last parameter, as the list above requires. Decoding once must give
    // the URL-friendly text and decoding twice the plain one: "%252B" becomes "%2B" and then "+".
    EXPECT_EQ(wire.find_first_of("+/="), std::string::npos) << wire;
    EXPECT_EQ(Sandbox::PercentDecode(wire), Keys().EncodedPublicUrlFriendly());
    EXPECT_EQ(Sandbox::PercentDecode(Sandbox::PercentDecode(wire)), Keys().EncodedPublic());

    std::vector<bool> outcomes;
    // The amount is the second argument and the milestone the last one before the callback. The
    // arguments left empty here do not appear in the query, so the list of names below has no
    // score and no flags.
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 4,
                       [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    ASSERT_EQ(Scores().size(), 1u);
    const Sandbox::Request report = Scores()[0];
    // The signature has to come last: it is made over the text of the query before it, and the
    // tests that cut a query at "&signature=" rely on that place.
    EXPECT_EQ(Names(report),
              (std::vector<std::string>{"game_id", "gameVersion", "user_id", "gaid", "idfv", "amount",
                                        "milestone", "apiLevel", "timestamp", "signature"}))
        << report.target;
    EXPECT_EQ(Param(report, "user_id"), client->UserId());
    EXPECT_EQ(Param(report, "amount"), "1");
    EXPECT_EQ(Param(report, "milestone"), "4");
    EXPECT_EQ(Param(report, "apiLevel"), "2");
    // An RSA signature with a 2048-bit key has 256 bytes. Base64 turns each group of three bytes,
    // the last one padded, into four characters: 86 groups, 344 characters.
    EXPECT_EQ(Param(report, "signature").value_or("").size(), 344u);
    EXPECT_EQ(Coins(), 1);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Info, "[ScoreSend]: $$$ Data send OK!"));
    // Once the platform has answered, the report leaves the store, and with nothing left the
    // stored text goes as well. If it stayed, a later run would read it and send a credited report
    // again.
    EXPECT_EQ(sender->PendingReports().Count(), 0u);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(TessorinSDK::ScoreReportStore::kPrefsKey));

    sender->SubmitData(std::nullopt, 2, std::nullopt, std::nullopt, 1,
                       [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes.back(), true) << "a second report of the same second is a report of its own";
    // The balance adds up: 1 coin from the first report and 2 from this one make 3.
    EXPECT_EQ(Coins(), 3) << "a bonus level's two coins on top";
}

TEST_F(ScoreSendingTest, TheIphoneHandshakeSendsItsOwnRecord) {
    Ready();
    // Drops the handshake that Ready made, so that the count of one below belongs to the call made
    // here.
    server.ClearRequests();
    bool answered = false;
    // Either callback ends the wait, since only the request matters. The plus sign in the key
    // shows that the value is escaped in the query: it has to come back from the sandbox as it was
    // given.
    client->_HandshakeIos(
        "k+y", [&](auto) { answered = true; }, [&](const std::string&) { answered = true; });
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    const auto keys = server.RequestsTo("/post/game-key");
    ASSERT_EQ(keys.size(), 1u);
    // There is no gaid, and no userId either. Ready has already waited for the status call, so the
    // missing user id belongs to this form of the request and does not depend on timing as it does
    // in the test before.
    EXPECT_EQ(Names(keys[0]), (std::vector<std::string>{"applicationId", "idfv", "gameVersion", "publicKey"}))
        << keys[0].target;
    EXPECT_EQ(Param(keys[0], "publicKey"), "k+y");
}

TEST_F(ScoreSendingTest, QueriesCarryOnlyTheValuesGiven) {
    Ready();
    struct Case {
        const char* name;
        std::optional<int> amount;
        std::optional<bool> isBoss;
        std::optional<bool> record;
        std::vector<std::pair<std::string, std::string>> present;
        std::vector<std::string> absent;
    };
    // An empty optional and a false one are different things: the first leaves the parameter out,
    // the second writes "False". A case lists both what must be there and what must not, so a
    // value written by default would show up.
    const Case cases[] = {
        {"boss without amount",
         std::nullopt,
         true,
         std::nullopt,
         {{"is_boss", "True"}},
         {"amount", "score", "is_new_record"}},
        {"a false flag is written",
         3,
         std::nullopt,
         false,
         {{"amount", "3"}, {"is_new_record", "False"}},
         {"is_boss"}},
    };
    for (const auto& c : cases) {
        // Without this the second case would find two requests, and the size check as well as the
        // first element would speak for the wrong one.
        server.ClearRequests();
        EXPECT_EQ(SendRaw(c.amount, c.isBoss, c.record, Signer()), "") << c.name;
        ASSERT_EQ(Scores().size(), 1u) << c.name;
        const auto request = Scores()[0];
        for (const auto& [name, value] : c.present)
            EXPECT_EQ(Param(request, name), value) << c.name << ": " << request.target;
        const auto names = Names(request);
        for (const auto& name : c.absent)
            EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << c.name << ": " << name;
    }
}

TEST_F(ScoreSendingTest, TheSandboxRefusesTamperedUnknownAndReplayedReports) {
    Ready();
    // Signed over another text than the one sent.
    const std::string tampered = SendRaw(1, std::nullopt, std::nullopt, [this](const std::string& query) {
        // The client sends its query with amount=1 and adds this signature, which was made for
        // amount=100. The text the sandbox checks is then not the text signed, so it answers 403
        // and the balance stays at 0.
        return Keys().GetSignature(std::regex_replace(query, std::regex("amount=1"), "amount=100"));
    });
    EXPECT_NE(tampered.find("403"), std::string::npos) << tampered;
    EXPECT_EQ(Coins(), 0);

    ASSERT_EQ(SendRaw(1, std::nullopt, std::nullopt, Signer()), "");
    EXPECT_EQ(Coins(), 1);
    // The accepted report serves as the pattern for the cases. It has to be the last one in the
    // list, because the tampered report before it was received too.
    const std::string target = Scores().back().target;
    const std::string query = target.substr(target.find('?') + 1);
    const std::string signedText = query.substr(0, query.rfind("&signature="));
    // Puts an altered text into the same target and signs it anew with the run's key. GetSignature
    // gives the same result for the same text, so an unaltered text would bring back the signature
    // it had before.
    auto resigned = [&](const std::string& text) {
        return target.substr(0, target.find('?') + 1) + text + "&signature=" + Keys().GetSignature(text);
    };
    struct Case {
        const char* name;
        std::string target;
        long status;
    };
    // A repeated report gets 409, one without a usable key or signature 403, so a caller can tell
    // the two apart. The second case relies on the fixture's idfv being "set-1": if that changed,
    // the pattern would match nothing and the case would send the original text again.
    const Case cases[] = {
        {"the same report again", target, 409},
        {"an install without a key",
         resigned(std::regex_replace(signedText, std::regex("idfv=set-1"), "idfv=other")), 403},
        {"no signature", target.substr(0, target.rfind("&signature=")), 403},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Replay(c.target), c.status) << c.name;
    EXPECT_EQ(Coins(), 1) << "credited once";
}

TEST_F(ScoreSendingTest, AReportBeforeTheKeyIsReadyWaitsWhileFramesRun) {
    StartUp();
    // The key pair is made on a worker thread: the start returned, and frames run, without it.
    EXPECT_FALSE(Keys().IsInitializedKey());
    std::vector<bool> outcomes;
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 2,
                       [&](bool ok) { outcomes.push_back(ok); });
    // Steps the frames without a pause, so that they are over long before a 2048-bit key is made.
    // The frame count proves that they did run, and the second look at IsInitializedKey that they
    // did not wait for the key.
    const int frame = Engine::Time::FrameCount();
    for (int i = 0; i < 10; ++i)
        app->Step(kFrame);
    EXPECT_EQ(Engine::Time::FrameCount(), frame + 10);
    EXPECT_FALSE(Keys().IsInitializedKey());
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(Scores().empty());
    // Game time stands still while the worker finishes, so the handler's re-tries do not run out.
    for (int i = 0; i < 20000 && !Keys().IsInitializedKey(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(Keys().IsInitializedKey());
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    // The report that was waiting did not start a handshake of its own: the key went out once and
    // the report after it.
    ASSERT_EQ(server.RequestsTo("/post/game-key").size(), 1u);
    EXPECT_EQ(Scores().size(), 1u);
}

TEST_F(ScoreSendingTest, ABlockedPlayerIsRefusedAndTheReportDropped) {
    auto fraud = Engine::ScriptableObject::CreateInstance<TessorinSDK::FraudDetector>();
    auto* rootObject = Engine::GameObject::Create("TessorinSDK");
    // The object is inactive while the root gets its components and settings, so that
    // shouldAutoInit is already false when it becomes active.
    rootObject->SetActive(false);
    auto* root = rootObject->AddComponent<TessorinSDK::TessorinMeta>();
    root->_metaComponents = {fraud};
    root->shouldAutoInit = false;
    rootObject->SetActive(true);
    fraud->handler =
        Engine::GameObject::Create("FraudDetectorHandler")->AddComponent<TessorinSDK::FraudDetectorHandler>();
    // Written before Ready, so the block is in place when the report is made. It comes from the
    // stored value alone; the detector's handler is not initialized by this test.
    Engine::PlayerPrefs::SetInt(TessorinSDK::FraudDetectorHandler::kBlockKey, 1);
    Ready();

    std::vector<bool> outcomes;
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 2,
                       [&](bool ok) { outcomes.push_back(ok); });
    // Checked before a single frame has run: the refusal is given inside SubmitData. The five
    // seconds of frames that follow would bring a second answer or a request if the refusal were
    // treated like a failure worth a re-try.
    EXPECT_EQ(outcomes, std::vector<bool>{false}) << "at once";
    Seconds(5.0f);
    EXPECT_EQ(outcomes, std::vector<bool>{false}) << "no re-try";
    EXPECT_TRUE(Scores().empty());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error,
                              "[ScoreSend]: Score NOT SENDED: Fraud detection triggered - user is blocked."));
    EXPECT_EQ(sender->PendingReports().Count(), 0u) << "a refused report is not kept";
}

// The check answered wrong in its panel blocks the next report before it leaves; the device
// moving lifts the block and the next report is credited.
TEST_F(ScoreSendingTest, AWrongAnswerInTheCheckBlocksTheNextReportUntilTheDeviceMoves) {
    using TessorinSDK::UIPanelFraudCheckerController;
    auto events = Engine::ScriptableObject::CreateInstance<TessorinSDK::UIGameEvent>();
    TessorinSDK::UIManager* panels = TessorinSDK::BuildPanelCanvas(events, nullptr);
    auto fraud = Engine::ScriptableObject::CreateInstance<TessorinSDK::FraudDetector>();
    auto* rootObject = Engine::GameObject::Create("TessorinSDK");
    rootObject->SetActive(false);
    auto* root = rootObject->AddComponent<TessorinSDK::TessorinMeta>();
    root->_metaComponents = {fraud};
    root->shouldAutoInit = false;
    rootObject->SetActive(true);
    auto* detector =
        Engine::GameObject::Create("FraudDetectorHandler")->AddComponent<TessorinSDK::FraudDetectorHandler>();
    detector->_uiEvents = events;
    fraud->handler = detector;
    detector->UpdateFromRemoteConfig("", fraud.get());
    // Resting readings have to be in place before the detector starts, so that the tilt set later
    // in the test is the first movement it can see.
    Externals::MotionSensors::SetReadings(Externals::MotionSensors::Still());
    Engine::PlayerPrefs::SetInt("PopupPending", 1); // a check armed in an earlier run opens at start
    detector->Initialize();
    Ready();

    auto* panel = dynamic_cast<UIPanelFraudCheckerController*>(
        panels->GetPanelByName(UIPanelFraudCheckerController::PANEL_NAME)->controller.Get());
    ASSERT_NE(panel, nullptr);
    // The panel opens over some frames, so the button is pressed only once it is active in the
    // hierarchy, as a player would have to do.
    ASSERT_TRUE(RunUntil([&] { return panel->_wrongButton->GetGameObject()->ActiveInHierarchy(); }));
    panel->_wrongButton->onClick.Invoke();
    ASSERT_TRUE(detector->IsBlocked());

    std::vector<bool> outcomes;
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 2,
                       [&](bool ok) { outcomes.push_back(ok); });
    // Real time is needed here as well as frames, since a report that had slipped through would be
    // signed on a worker thread and might leave only in the next second.
    Linger();
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_TRUE(Scores().empty()) << "nothing reached the sandbox";

    Externals::MotionReadings moved = Externals::MotionSensors::Still();
    // The readings change by a tilt alone, with no other value altered. A tenth of a second gives
    // the detector some frames to read them before the block is tested.
    moved.gravity = {0.3f, 0, -0.95f}; // tilted
    Externals::MotionSensors::SetReadings(moved);
    Seconds(0.1f);
    ASSERT_FALSE(detector->IsBlocked());
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 3,
                       [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 2; }));
    // The refused report stays refused: its callback is not called again, and the single request
    // the sandbox receives is the one made after the block was lifted.
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
    EXPECT_EQ(Scores().size(), 1u);
}

TEST_F(ScoreSendingTest, OfflineAtTheCheckKeepsTheReportAndItIsCreditedOnce) {
    Ready();
    Seconds(0.5f); // past the start-up's look at reports kept from an earlier run
    core->online = false;
    // The sender now takes its last check to be more than 1000 seconds old, so the next SubmitData
    // runs one without the test having to step through that much game time.
    sender->lastInternetCheckTime = -1000.0f; // the check is due
    std::vector<bool> outcomes;
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 6,
                       [&](bool ok) { outcomes.push_back(ok); });
    Seconds(5.0f);
    EXPECT_EQ(core->checks, 1);
    EXPECT_TRUE(outcomes.empty()) << "not answered while offline";
    EXPECT_TRUE(Scores().empty());
    EXPECT_EQ(sender->PendingReports().Count(), 1u);
    // The store is looked at in the prefs and not only in memory, because this text is what a next
    // run would read if the process ended while offline.
    EXPECT_NE(
        Engine::PlayerPrefs::GetString(TessorinSDK::ScoreReportStore::kPrefsKey).find("\"milestone\":6"),
        std::string::npos)
        << "kept across a process end";

    // Back online: the panel's resume sends it; a second resume finds nothing to send.
    core->online = true;
    ASSERT_TRUE(core->resume);
    // A copy, since it is called twice and the member could be replaced by a later offline check.
    // Two calls stand for a panel whose resume comes twice.
    auto resume = core->resume;
    resume();
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
    resume();
    Linger();
    // One callback, one request and one coin after both calls: the first resume has emptied the
    // store by the time the second one looks at it.
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(Scores().size(), 1u);
    EXPECT_EQ(Coins(), 1);
    EXPECT_EQ(sender->PendingReports().Count(), 0u);
}

TEST_F(ScoreSendingTest, KeptReportsOfTheLastRunGoOutOnceThoseOnTheirWayAreDropped) {
    // The sender already exists, but it must not have read its store yet, so the text is written
    // before Ready. The first report carries the sending mark and may have been credited in the
    // run before; the second has none and can be sent without the risk of paying twice.
    Engine::PlayerPrefs::SetString(
        TessorinSDK::ScoreReportStore::kPrefsKey,
        R"([{"amount":4,"milestone":7,"sending":true},{"amount":2,"milestone":3}])");
    Ready();
    // Both conditions are needed: the request shows up at the sandbox before its answer is back,
    // and the report leaves the store only with the answer.
    ASSERT_TRUE(RunUntil([&] { return !Scores().empty() && sender->PendingReports().Count() == 0; }));
    Linger();
    ASSERT_EQ(Scores().size(), 1u) << "only the one that never left";
    EXPECT_EQ(Param(Scores()[0], "milestone"), "3");
    // Two coins are the amount of the report with milestone 3. Had the marked one gone out too,
    // the balance would be 4 + 2 = 6.
    EXPECT_EQ(Coins(), 2);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "were on their way when the last run ended"));
}

TEST_F(ScoreSendingTest, WithoutAUserIdNothingIsSentAndTheReportIsKept) {
    // The status call gets 503 often enough to end without a user id. Ready still passes, as it
    // waits only for the end of that call and for the key.
    server.AddFault("/android/status/v2", Sandbox::Fault::Status(503, 5));
    Ready();
    ASSERT_TRUE(client->UserId().empty());
    // The client itself refuses, before any request is made. That is what makes the same refusal
    // below a certain one: the handler knows that nothing left and may keep the report.
    EXPECT_EQ(SendRaw(1, std::nullopt, std::nullopt, Signer()), "User ID is not set");

    std::vector<bool> outcomes;
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 2,
                       [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_TRUE(Scores().empty());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Info, "[ScoreSend]: User ID is not set"));
    EXPECT_EQ(sender->PendingReports().Count(), 1u) << "it never left: kept for a later run";
}

// The game's callback is outside code: its failure must not turn a delivered report into a failed one.
TEST_F(ScoreSendingTest, ACompletionCallbackThatThrowsIsToldOnceAndTheReportSentOnce) {
    Ready();
    std::vector<bool> outcomes;
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 2, [&](bool ok) {
        outcomes.push_back(ok);
        throw std::runtime_error("the game's callback failed");
    });
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
    // The exception leaves the callback after the answer was recorded. If it were taken for a
    // failed send, re-tries would follow within these seconds and show up as a second outcome or a
    // second request.
    Seconds(5.0f);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(Scores().size(), 1u);
    EXPECT_EQ(Coins(), 1);
}

TEST_F(ScoreSendingTest, AnAsynchronousReportIsCreditedAndItsCommandFollowed) {
    // Set before the start, so that it already holds when the report below is made and sends it to
    // the asynchronous address.
    sender->IsSendScoreAsync = true;
    Ready();
    std::vector<bool> outcomes;
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 2,
                       [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] {
        return logs.Contains(Engine::LogLevel::Info, "[ScoreSend]: Retrieved command id = score-1");
    }));
    EXPECT_EQ(server.RequestsTo("/webhooks/game-score/async").size(), 1u);
    // The credit does not wait for the command to be followed: the coin is there as soon as the
    // command id has been logged, while the callback has still not been called.
    EXPECT_EQ(Coins(), 1);
    Seconds(2.0f);
    EXPECT_TRUE(outcomes.empty()) << "the command step never finishes";
    EXPECT_EQ(ScoreStatSenderHandler::Balance(), -1);
    // Acceptance by the platform is what takes a report out of the store, not the callback.
    // Waiting for the callback would keep this report and send it again in a later run.
    EXPECT_EQ(sender->PendingReports().Count(), 0u) << "the platform has it";
}

// The command id is the platform's text: a line break in it must not start a log line of its own.
TEST_F(ScoreSendingTest, ACommandIdWithALineBreakIsLoggedOnOneLine) {
    sender->IsSendScoreAsync = true;
    Ready();
    // In the raw string the backslashes belong to the JSON text, so the line break comes into
    // being only when the reply is parsed. The log must show it as backslash, r, backslash, n
    // again, which is what the doubled backslashes in the expected text stand for.
    server.AddFault("/webhooks/game-score/async",
                    Sandbox::Fault::Body(R"({"commandId":"score-1\r\n[error] forged"})"));
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 2, [](bool) {});
    ASSERT_TRUE(RunUntil([&] {
        return logs.Contains(Engine::LogLevel::Info,
                             "[ScoreSend]: Retrieved command id = score-1\\r\\n[error] forged");
    }));
    for (const auto& entry : logs.Entries())
        EXPECT_EQ(entry.message.find_first_of("\r\n"), std::string::npos) << entry.message;
}

TEST_F(ScoreSendingTest, NetworkFailuresAreRetriedAndALostAnswerIsNotSentAgain) {
    Ready();
    Sandbox::Fault reset;
    reset.reset = true;
    // Four resets use up the first attempt and its three re-tries, so no request of this report is
    // answered and the next report starts without a fault.
    reset.count = 4;
    server.AddFault("/webhooks/game-score", reset);
    std::vector<bool> outcomes;
    int failed = 0;
    handler->StatSendMessageFailed += [&] { ++failed; };
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 2,
                       [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    // StatSendMessageFailed is raised for each failed attempt and the report's own callback once
    // at the end, so the counter reaches 4 while there is a single outcome.
    EXPECT_EQ(Scores().size(), 4u) << "one attempt and three re-tries";
    EXPECT_EQ(failed, 4);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error,
                              "[ScoreSend]: All retry attempts exhausted for network error."));
    EXPECT_TRUE(handler->IsNoInternetPopupShownOnce());
    EXPECT_EQ(sender->PendingReports().Count(), 0u) << "it may have arrived: never sent twice";

    // With one reset left only the first attempt of the new report is lost; its re-try is answered
    // and ends as a success. The balance of 1 shows that none of the reset requests was credited.
    reset.count = 1;
    server.AddFault("/webhooks/game-score", reset);
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 3,
                       [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes.back(), true);
    EXPECT_EQ(Coins(), 1);
    EXPECT_FALSE(handler->IsNoInternetPopupShown()) << "closed after the success";
}

// A report whose answer was lost, and whose re-tries then find no completed handshake, may have
// been credited: it is not kept for a later send.
TEST_F(ScoreSendingTest, AReportThatMayHaveArrivedIsNotKeptWhenItsRetriesFindNoHandshake) {
    Ready();
    Sandbox::Fault reset;
    reset.reset = true;
    reset.count = 1;
    server.AddFault("/webhooks/game-score", reset);
    // Added after Ready, so the first handshake has succeeded and the report can leave. The fault
    // waits for the second handshake, which the change of user id brings about.
    server.AddFault("/post/game-key", Sandbox::Fault::Status(500));
    std::vector<bool> outcomes;
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 2,
                       [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return Scores().size() == 1; }));
    // The order matters: a resume with an unchanged user id starts no handshake. With the new id
    // it starts one that fails, so the re-try finds the key unregistered and gives up before a
    // second request.
    client->SetUserId("another-user");
    Keys().OnApplicationPause(false);
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "[ScoreSend]: Score NOT SENDED: No user ids."));
    EXPECT_EQ(Scores().size(), 1u);
    // The final reason, a missing handshake, would by itself allow the report to be kept. The lost
    // answer of the first attempt outweighs it, since the sandbox did receive that request.
    EXPECT_EQ(sender->PendingReports().Count(), 0u) << "it may have arrived: never sent twice";
}

TEST_F(ScoreSendingTest, ThePrivateKeyNeverReachesTheLog) {
    Ready();
    std::vector<bool> outcomes;
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 2,
                       [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
    const std::string publicKey = Keys().EncodedPublic();
    // Long enough to pass over ids and ordinary words, short enough to catch a whole key: the
    // public key has 392 characters and a signature 344. The percent sign is part of the set so
    // that an encoded key is found as one run.
    const std::regex longRun("[A-Za-z0-9+/=%]{200,}");
    for (Engine::LogLevel level : {Engine::LogLevel::Info, Engine::LogLevel::Warning, Engine::LogLevel::Error,
                                   Engine::LogLevel::Exception})
        for (const std::string& line : logs.Messages(level)) {
            // Two forms of the private key are looked for by their marks, the header of a PEM text
            // and the element that holds the private exponent in the XML form. The search for long
            // runs then covers Base64 text without such a mark.
            EXPECT_EQ(line.find("PRIVATE KEY"), std::string::npos) << line;
            EXPECT_EQ(line.find("<D>"), std::string::npos) << line;
            // Only the public key or a signature the sandbox received may appear in full.
            for (std::sregex_iterator it(line.begin(), line.end(), longRun), end; it != end; ++it) {
                const std::string run = it->str();
                bool known = run == publicKey || run == Keys().EncodedPublicUrlFriendly();
                for (const auto& request : Scores())
                    known = known || Param(request, "signature") == run;
                EXPECT_TRUE(known) << line;
            }
        }
}

// ---------------------------------------------------------------- the key and its texts

TEST_F(ScoreSendingTest, ThePublicKeyTextIsTheDerOfTheKeyAndSignaturesVerify) {
    StartUp();
    // Needs no frames, because the key is made on its worker and read here directly.
    for (int i = 0; i < 20000 && !Keys().IsInitializedKey(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(Keys().IsInitializedKey());
    const std::string text = Keys().EncodedPublic();
    // The DER form of a 2048-bit RSA public key with this exponent has 294 bytes. That is 98
    // groups of three, so 392 characters and no padding, which is why no "=" needs escaping in the
    // handshake.
    EXPECT_EQ(text.size(), 392u);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(text.rfind("MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 6), "IDAQAB") << "exponent 65537 after the modulus";

    const auto der = Engine::Base64::Decode(text);
    ASSERT_TRUE(der);
    // d2i_PUBKEY moves the pointer it is given past what it has read. It therefore gets a pointer
    // of its own, and the decoded text must stay alive while it reads.
    const auto* bytes = reinterpret_cast<const unsigned char*>(der->data());
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        d2i_PUBKEY(nullptr, &bytes, static_cast<long>(der->size())), &EVP_PKEY_free);
    ASSERT_TRUE(key);
    EXPECT_EQ(EVP_PKEY_get_bits(key.get()), 2048);
    // Given a null pointer, i2d_PUBKEY allocates the buffer, which has to be released with
    // OPENSSL_free. Getting the same text back shows that the client's text is exactly the
    // encoding OpenSSL writes, with no bytes too many.
    unsigned char* reencoded = nullptr;
    const int length = i2d_PUBKEY(key.get(), &reencoded);
    EXPECT_EQ(
        Engine::Base64::Encode(std::string(reinterpret_cast<char*>(reencoded), static_cast<size_t>(length))),
        text);
    OPENSSL_free(reencoded);

    // The same text from the XML key's modulus and exponent.
    const std::string xml = Keys().KeyXmlPub();
    // A match result keeps iterators into the string it was found in, so xml must be a named
    // string that outlives parts. A match gives three entries, the whole and its two groups;
    // without a match the size is 0 and the test stops before using them.
    const std::smatch parts = [&] {
        std::smatch m;
        std::regex_search(xml, m, std::regex("<Modulus>(.*)</Modulus><Exponent>(.*)</Exponent>"));
        return m;
    }();
    ASSERT_EQ(parts.size(), 3u) << xml;
    EXPECT_EQ(ScoreEncryption::AssemblePublicKey(parts[1], parts[2]), text);
    EXPECT_EQ(ScoreEncryption::ToUrlFriendly("a+b/c+"), "a%2Bb%2Fc%2B");

    const std::string query = "game_id=g&amount=1&timestamp=5";
    const std::string signature = Keys().GetSignature(query);
    EXPECT_EQ(signature.size(), 344u);
    // The 256 bytes of a signature leave one byte after 85 groups of three, and one leftover byte
    // is written with two padding characters.
    EXPECT_EQ(signature.substr(342), "==");
    EXPECT_EQ(Keys().GetSignature(query), signature) << "deterministic padding";
    const auto raw = Engine::Base64::Decode(signature);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Without further settings OpenSSL verifies an RSA key with PKCS #1 v1.5 padding, so success
    // here fixes the padding as well as SHA-256. This padding has no random part, hence the equal
    // signatures above.
    ASSERT_EQ(EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()), 1);
    EXPECT_EQ(EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(raw->data()),
                               raw->size(), reinterpret_cast<const unsigned char*>(query.data()),
                               query.size()),
              1);

    // A key given as PEM signs instead of the run's; one that cannot be read is an error.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> other(EVP_RSA_gen(2048), &EVP_PKEY_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> pem(BIO_new(BIO_s_mem()), &BIO_free);
    ASSERT_EQ(PEM_write_bio_PrivateKey(pem.get(), other.get(), nullptr, nullptr, 0, nullptr, nullptr), 1);
    char* pemData = nullptr;
    // The pointer leads into the BIO's own memory and the text has no terminating zero, so it is
    // copied with its size while the BIO is alive.
    const long pemSize = BIO_get_mem_data(pem.get(), &pemData);
    const std::string otherSignature =
        Keys().GetSignature(query, std::string(pemData, static_cast<size_t>(pemSize)));
    EXPECT_NE(otherSignature, signature);
    const auto otherRaw = Engine::Base64::Decode(otherSignature);
    // A context already used for one verification is replaced by a fresh one before it is given
    // the second key.
    context.reset(EVP_MD_CTX_new());
    ASSERT_EQ(EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, other.get()), 1);
    EXPECT_EQ(EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(otherRaw->data()),
                               otherRaw->size(), reinterpret_cast<const unsigned char*>(query.data()),
                               query.size()),
              1);
    EXPECT_THROW(Keys().GetSignature(query, "not a key"), std::runtime_error);
}

} // namespace

namespace {

TEST(ScoreSenderUtilsTest, TimestampsAreWholeUtcSecondsOfTheWallClock) {
    using TessorinSDK::ScoreSenderUtils;
    // The time is 999 ms past a whole second, so rounding up would give 1767225601. The 120
    // minutes are the clock's distance from UTC; if local time were used the result would be 7200
    // higher, 1767232800.
    auto clock = std::make_shared<Engine::ManualClock>(
        Engine::Clock::TimePoint{std::chrono::seconds{1767225600} + std::chrono::milliseconds{999}},
        std::chrono::minutes{120});
    Engine::Clock::SetCurrent(clock);
    EXPECT_EQ(ScoreSenderUtils::DatetimeToTimestamp(ScoreSenderUtils::TimePoint{}), 1767225600)
        << "the clock's UTC time, truncated; the argument is not read";
    // The current clock is shared by the whole process, so it is taken back before the next test
    // can run on a clock that stands still.
    Engine::Clock::SetCurrent(nullptr);
    EXPECT_EQ(ScoreSenderUtils::TimestampToDatetime(5).time_since_epoch(), std::chrono::seconds(5));
    std::map<std::string, std::string> d{{"a", "1"}, {"b", "2"}};
    // A name present in both maps takes the added value and the others stay: b goes from 2 to 3, c
    // is new and a is left as it was.
    ScoreSenderUtils::Add(d, {{"b", "3"}, {"c", "4"}});
    EXPECT_EQ(d, (std::map<std::string, std::string>{{"a", "1"}, {"b", "3"}, {"c", "4"}}));
}

} // namespace

namespace {

// A wall clock that stands still does not hold reports back for good: each gets its own second.
// Two reports in one second differ in what they report; the same report twice is the replay.
TEST_F(ScoreSendingTest, ReportsOfOneSecondAreEachCreditedAndTheSameReportTwiceOnce) {
    Ready();
    // Replaced only after Ready, so the start and the handshake run on the real clock and the
    // three reports alone share one second.
    Engine::Clock::SetCurrent(std::make_shared<Engine::ManualClock>());
    std::vector<std::string> errors;
    for (int amount : {1, 2, 2})
        errors.push_back(SendRaw(amount, std::nullopt, std::nullopt, Signer()));
    // Put back before the first ASSERT, which would leave the test at once and let the standing
    // clock reach the next one.
    Engine::Clock::SetCurrent(nullptr);
    ASSERT_EQ(Scores().size(), 3u);
    EXPECT_EQ(Param(Scores()[0], "timestamp"), "1767225600");
    EXPECT_EQ(Param(Scores()[2], "timestamp"), "1767225600");
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    // Equal amount, equal second and equal player give the same signed text, so the third report
    // is the second one again and gets 409. The balance is 1 + 2 = 3, not 5.
    EXPECT_NE(errors[2].find("409"), std::string::npos) << errors[2];
    EXPECT_EQ(Coins(), 3);
}

} // namespace

namespace {

TEST(ScoreReportStoreTest, StoredReportsAreReadBackAndWhatCannotBeReadIsDropped) {
    Engine::Debug::SetStderrEnabled(false);
    Engine::Application app;
    app.Start();
    Engine::LogCapture log;
    struct Case {
        const char* name;
        const char* stored;
        std::vector<std::optional<int>> amounts; // of the kept reports, in order
        const char* warning;
    };
    // An unreadable member costs only itself, while unreadable text costs the whole list. In the
    // last case the wrong amount is left out but its report stays, and the bare 7 is dropped. A
    // case without a warning text makes no statement about the log.
    const Case cases[] = {
        {"a report with every value",
         R"([{"score":9,"amount":2,"isNewRecord":false,"isBoss":true,"milestone":3}])",
         {2},
         nullptr},
        {"not JSON", "{broken", {}, "cannot be read"},
        {"a value of the wrong type is left out; a member that is no report is skipped",
         R"([{"amount":"x"},7])",
         {std::nullopt},
         nullptr},
    };
    for (const auto& c : cases) {
        log.Clear();
        // The store reads the prefs when it is made, so the text has to be there before the next
        // line.
        Engine::PlayerPrefs::SetString(TessorinSDK::ScoreReportStore::kPrefsKey, c.stored);
        TessorinSDK::ScoreReportStore store;
        std::vector<std::optional<int>> amounts;
        for (const auto& [id, report] : store.Kept())
            amounts.push_back(report.amount);
        EXPECT_EQ(amounts, c.amounts) << c.name;
        if (c.warning) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.warning)) << c.name;
        }
    }
    // Reads what the last case of the table left in the prefs, so a new last case must leave
    // exactly one report or the size check below fails.
    TessorinSDK::ScoreReportStore store;
    ASSERT_EQ(store.Kept().size(), 1u);
    const int id = store.Kept()[0].first;
    EXPECT_TRUE(store.Attach(id));
    EXPECT_FALSE(store.Attach(id)) << "one submission at a time";
    // The mark is written to the prefs at once. The second store is made while this one still has
    // no answer, just as a new process would find the prefs after the old one ended in the middle
    // of a request.
    store.MarkSending(id);
    TessorinSDK::ScoreReportStore nextRun;
    EXPECT_TRUE(nextRun.Kept().empty()) << "on its way when the run ended: not sent again";
    Engine::Debug::SetStderrEnabled(true);
}

} // namespace

namespace {

// A report is marked on its way before its request leaves; a request that surely never left takes
// the mark back, unless an earlier one of the same report may have arrived.
TEST(ScoreReportStoreTest, OnlyARequestThatMayHaveLeftKeepsTheReportMarkedOnItsWay) {
    Engine::Debug::SetStderrEnabled(false);
    Engine::Application app;
    app.Start();
    struct Case {
        const char* name;
        std::vector<bool> attempts; // each ended request: may it have been sent?
        bool keptForTheNextRun;
    };
    // A single attempt that may have been sent decides the outcome, wherever it stands in the
    // list. For {false, true} the refusal takes the mark back and the second attempt must set it
    // again; for {true, false} the later refusal must not take it away. With no ended attempt the
    // mark from MarkSending stays.
    const Case cases[] = {
        {"on its way when the run ended", {}, false},
        {"refused", {false}, true},
        {"refused again and again", {false, false, false}, true},
        {"reset after it arrived", {true}, false},
        {"arrived, then refused on a re-try", {true, false}, false},
        {"refused, then arrived on a re-try", {false, true}, false},
    };
    for (const auto& c : cases) {
        // The report of the case before may still be in the prefs, and the new store would read it
        // as a second one.
        Engine::PlayerPrefs::DeleteAll();
        TessorinSDK::ScoreReportStore store;
        const int id = store.Add(TessorinSDK::ScoreReport{std::nullopt, 1, std::nullopt, std::nullopt, 4});
        ASSERT_TRUE(store.Attach(id));
        // Called once for the whole list of attempts, so any change of the mark after this comes
        // from AttemptEnded.
        store.MarkSending(id);
        for (bool sent : c.attempts)
            store.AttemptEnded(id, sent);
        EXPECT_EQ(store.MayHaveArrived(id),
                  std::find(c.attempts.begin(), c.attempts.end(), true) != c.attempts.end())
            << c.name;
        TessorinSDK::ScoreReportStore nextRun;
        EXPECT_EQ(nextRun.Kept().size(), c.keptForTheNextRun ? 1u : 0u) << c.name;
    }
    Engine::Debug::SetStderrEnabled(true);
}

// The check runs at most once per interval of game time, even after it said offline; a report kept
// by an offline check goes out after the next one that is delivered.
TEST_F(ScoreSendingTest, TheConnectivityCheckRunsOncePerIntervalAndAKeptReportFollowsTheNextDelivery) {
    Ready();
    // A frame's time step is normally limited, which would cut a jump of 200 seconds short. With
    // this limit a single Step can carry the game time to the next report.
    Engine::Time::SetMaximumDeltaTime(1000.0f);
    std::vector<bool> outcomes;
    auto submitAt = [&](float gameTime, int milestone) {
        // Steps by the difference to the present game time, so the times must rise and the frames
        // run in between must not have passed the next one.
        app->Step(gameTime - Engine::Time::GameTime());
        sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, milestone,
                           [&](bool ok) { outcomes.push_back(ok); });
    };
    submitAt(200.0f, 1);
    EXPECT_EQ(core->checks, 0);
    ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 1; }));
    core->online = false;
    // The check is due at 400 and says offline, so this report is kept and its callback is not
    // called.
    submitAt(400.0f, 2);
    EXPECT_EQ(core->checks, 1);
    EXPECT_EQ(sender->PendingReports().Count(), 1u);
    core->online = true;
    submitAt(500.0f, 3);
    // The core is online again, but the sender does not know that and does not ask. Not being due
    // for a check, it sends the report directly, and that delivery is what releases the kept one.
    EXPECT_EQ(core->checks, 1) << "100 s after the last check";
    ASSERT_TRUE(RunUntil([&] { return Scores().size() == 3 && sender->PendingReports().Count() == 0; }));
    Linger();
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true})) << "the kept one has no callback to call";
    // The order at the sandbox is milestone 1, 3, 2: the kept report follows the delivery made
    // after it.
    EXPECT_EQ(Param(Scores()[2], "milestone"), "2");
    EXPECT_EQ(Coins(), 3);
}

} // namespace

namespace {

TEST_F(ScoreSendingTest, AFailedHandshakeHoldsReportsUntilAChangedUserIdHandshakesAgain) {
    server.AddFault("/post/game-key", Sandbox::Fault::Status(500));
    // Ready cannot be used, as it waits for a registered key. The fault answers one handshake
    // only, so the one made further down goes through.
    StartUp();
    ASSERT_TRUE(RunUntil([&] {
        return client->IsStatusComplete() &&
               Keys().GetHandshakeStatus() == ScoreEncryption::HandshakeStatus::FAILED;
    }));
    Keys().HandshakeCheck();
    Seconds(1.0f);
    EXPECT_EQ(Keys().GetHandshakeStatus(), ScoreEncryption::HandshakeStatus::FAILED)
        << "no companion app: no new handshake";
    EXPECT_EQ(server.RequestsTo("/post/game-key").size(), 1u);

    std::vector<bool> outcomes;
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 2,
                       [&](bool ok) { outcomes.push_back(ok); });
    // Longer than the handler goes on waiting for a handshake. The report then ends with a failure
    // and without a request, since the sandbox would have no key to verify it with.
    Seconds(3.5f);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "[ScoreSend]: Score NOT SENDED: No user ids."));
    EXPECT_TRUE(Scores().empty());

    // A pause and resume with the same user id changes nothing; another user id handshakes anew.
    Keys().OnApplicationPause(true);
    Keys().OnApplicationPause(false);
    Seconds(1.0f);
    EXPECT_EQ(server.RequestsTo("/post/game-key").size(), 1u);
    // The new id does nothing by itself; the resume that follows compares it and starts the
    // handshake, whose status changes within that call.
    client->SetUserId("another-user");
    Keys().OnApplicationPause(false);
    EXPECT_EQ(Keys().GetHandshakeStatus(), ScoreEncryption::HandshakeStatus::IN_PROGRESS);
    ASSERT_TRUE(RunUntil([&] { return Keys().IsKeySended(); }));
    const auto keys = server.RequestsTo("/post/game-key");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(Param(keys[1], "userId"), "another-user");
    EXPECT_EQ(Param(keys[1], "publicKey"), Param(keys[0], "publicKey")) << "the same key of this run";
}

TEST_F(ScoreSendingTest, EachVerifiedScoreComesBackAsOnePushedBalanceUpdateThatMovesTheMetaBalance) {
    // A root that does not start the SDK: the meta service only reads it.
    auto* rootObject = Engine::GameObject::Create("TessorinSDK");
    rootObject->SetActive(false);
    rootObject->AddComponent<TessorinSDK::TessorinMeta>()->shouldAutoInit = false;
    rootObject->SetActive(true);
    TessorinSDK::PushChannelSettings push;
    // Both hosts point at the sandbox's port, so it does not matter which of them the client
    // picks.
    push.productionHost = push.developmentHost = "127.0.0.1:" + std::to_string(server.Port());
    TessorinSDK::MetaMessageClient::SetSettings(push);

    auto meta = Engine::ScriptableObject::CreateInstance<TessorinSDK::MetaService>();
    meta->_apiService = api;
    meta->serviceObject = Engine::GameObject::Create("MetaService_Instance");
    meta->UpdateFromRemoteConfig("");
    meta->Settings()->IsWebSocketEnabled = true;
    std::vector<std::pair<int64_t, int64_t>> fromMessages;
    std::vector<std::string> ids;
    // Notes the ids of the messages the service passes on. The list of ids is what later shows
    // that a message which was pushed and then pulled is reported once.
    meta->OnMessagesReceived.Add([&](const TessorinSDK::MetaService::MessageList& list) {
        for (const auto& message : list)
            ids.push_back(message->id());
        fromMessages.emplace_back(meta->CurrentBalance()->coinBalance, meta->CurrentBalance()->coinAdded);
    });
    Ready();
    // Comes after Ready, when the client has its user id. The connection and the first game data
    // are then waited for, so that the push below is not missed and has a balance to change.
    meta->Initialize();
    ASSERT_TRUE(RunUntil([&] { return meta->MessageClient() && meta->MessageClient()->IsConnected(); }));
    ASSERT_TRUE(RunUntil([&] { return logs.Contains("MetaService: Game data received"); }));
    // Four billion is above 2147483647, the largest signed 32-bit value, so a balance cut to 32
    // bits anywhere on the way would fail the comparison. This credit sends no message of its own:
    // one id is counted below, that of the score.
    server.State().CreditCoins(client->UserId(), 4'000'000'000);

    std::vector<bool> outcomes;
    sender->SubmitData(std::nullopt, 7, std::nullopt, std::nullopt, 1,
                       [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(
        RunUntil([&] { return !outcomes.empty() && meta->CurrentBalance()->coinBalance == 4'000'000'007; }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(meta->CurrentBalance()->coinAdded, 7);

    // The same message is listed for pulling under the same id, so a pull passes over it.
    const auto listed = server.Messages().Messages(client->UserId());
    ASSERT_EQ(listed.size(), 1u);
    tessorin::gameapi::messaging::InGameMessage message;
    ASSERT_TRUE(tessorin::gameapi::ParseJson(listed[0], message));
    EXPECT_EQ(message.id(), ids[0]);
    EXPECT_EQ(message.balance_update_payload().coins(), 4'000'000'007);
    EXPECT_EQ(message.balance_update_payload().coins_added(), 7);
    EXPECT_FALSE(message.has_icon_image());
    EXPECT_FALSE(message.has_countdown_timer());
    // Pulls the message that was already pushed. The log proves that the pull brought it, and the
    // unchanged number of ids that it was recognized and not passed on a second time.
    meta->FetchNewMessages();
    ASSERT_TRUE(RunUntil([&] { return logs.Contains("OnMessagesReceivedCallback called: 1 messages"); }));
    EXPECT_EQ(ids.size(), 1u);

    // The next credit takes the place of the listed one, and carries the icon address and time set.
    server.Messages().SetCreditIcon(server.BaseUrl() + "/icons/coin.png");
    server.Messages().SetCreditSeconds(30);
    sender->SubmitData(std::nullopt, 3, std::nullopt, std::nullopt, 2,
                       [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return ids.size() == 2; }));
    // The balance goes from 4000000007 to 4000000010, and coinAdded holds the last credit of 3,
    // not the sum of both.
    EXPECT_EQ(meta->CurrentBalance()->coinBalance, 4'000'000'010);
    EXPECT_EQ(meta->CurrentBalance()->coinAdded, 3);
    const auto relisted = server.Messages().Messages(client->UserId());
    ASSERT_EQ(relisted.size(), 1u);
    ASSERT_TRUE(tessorin::gameapi::ParseJson(relisted[0], message));
    EXPECT_EQ(message.id(), ids[1]);
    EXPECT_EQ(message.icon_image().value(), server.BaseUrl() + "/icons/coin.png");
    EXPECT_EQ(message.countdown_timer().value(), 30);
    // Released here because the lists its callback writes to were declared after it and would be
    // destroyed first at the end of the block.
    meta.reset();
}

} // namespace

namespace {

// The platform takes the key only as the client writes it: "+" and "/" made "%2B" and "%2F", and
// those encoded once more by the query ("%252B", "%252F"). A key encoded once is refused.
TEST_F(ScoreSendingTest, TheSandboxTakesTheKeyOnlyEncodedTwice) {
    Ready();
    std::string encoded;
    // A key whose text has both "+" and "/".
    for (int i = 0;
         i < 50 && (encoded.find('+') == std::string::npos || encoded.find('/') == std::string::npos); ++i) {
        // The modulus gives some 341 characters that look random, so a key lacks a plus sign about
        // once in 200 and the first one nearly always serves. The loop covers the rest, and its
        // limit keeps a broken encoder from running on.
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), &EVP_PKEY_free);
        unsigned char* der = nullptr;
        const int length = i2d_PUBKEY(key.get(), &der);
        encoded =
            Engine::Base64::Encode(std::string(reinterpret_cast<char*>(der), static_cast<size_t>(length)));
        OPENSSL_free(der);
    }
    ASSERT_NE(encoded.find('+'), std::string::npos);
    ASSERT_NE(encoded.find('/'), std::string::npos);
    // Replaces the two characters only. The key's text needs no padding, so there is no "=" to
    // deal with.
    auto replaced = [&](const char* plus, const char* slash) {
        std::string out;
        for (char c : encoded)
            out += c == '+' ? plus : c == '/' ? slash : std::string(1, c);
        return out;
    };
    struct Case {
        const char* name;
        std::string wire;
        long status;
    };
    // One decoding by the server must leave the client's URL-friendly text. "%252B" becomes "%2B"
    // and is taken, while "%2B" becomes a bare "+" and is refused. The mixed case shows that both
    // characters are looked at and not just one.
    const Case cases[] = {
        {"as the client sends it", replaced("%252B", "%252F"), 200},
        {"encoded once", replaced("%2B", "%2F"), 400},
        {"plus encoded once", replaced("%2B", "%252F"), 400},
        {"not encoded", encoded, 400},
    };
    const std::string packageId =
        Param(server.RequestsTo("/post/game-key").at(0), "applicationId").value_or("");
    // Another idfv keeps the accepted key away from the run's own registration. The key stands
    // last, so that each form can simply be appended, and Replay adds no encoding to it.
    const std::string head = "/post/game-key?applicationId=" + packageId + "&idfv=other-device&publicKey=";
    for (const auto& c : cases)
        EXPECT_EQ(Replay(head + c.wire), c.status) << c.name;
}

// The score call waits for the status call to end: before it there is no user id to report for.
TEST_F(ScoreSendingTest, NoScoreRequestLeavesBeforeTheStatusCallHasEnded) {
    server.AddFault("/android/status/v2", Sandbox::Fault::Delay(std::chrono::milliseconds(1500)));
    StartUp();
    // The key is made ready first, so that a missing key cannot be what holds the score back; the
    // status call is the only thing left to wait for.
    for (int i = 0; i < 20000 && !Keys().IsInitializedKey(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(Keys().IsInitializedKey());
    ASSERT_FALSE(client->IsStatusComplete());
    std::optional<std::string> outcome;
    client->SendGameScore(
        std::nullopt, 1, std::nullopt, std::nullopt, 2, Signer(), [&](auto) { outcome = ""; },
        [&](const std::string& error) { outcome = error; });
    bool earlyScore = false;
    ASSERT_TRUE(RunUntil([&] {
        // Noted in every round, since the state it looks for would be gone by the time the answer
        // is there. Once true it stays true.
        earlyScore = earlyScore || (!Scores().empty() && !client->IsStatusComplete());
        return outcome.has_value();
    }));
    EXPECT_FALSE(earlyScore) << "a score request reached the sandbox while the status call was in flight";
    EXPECT_EQ(outcome, "");
    ASSERT_EQ(Scores().size(), 1u);
    EXPECT_EQ(Param(Scores()[0], "user_id"), client->UserId());
    EXPECT_EQ(Coins(), 1);
}

// The sandbox keeps its state in a folder and listens on a port that a second sandbox, started
// over the same folder, takes again.
class ScoreSendingAcrossRestartTest : public ScoreSendingTest {
protected:
    // Options is static because it is called before the object and its base exist.
    ScoreSendingAcrossRestartTest() : ScoreSendingTest(Options()) {}
    ~ScoreSendingAcrossRestartTest() override { std::filesystem::remove_all(StateDir()); }

    static std::filesystem::path StateDir() {
        // Made once per process, so the sandbox of the fixture and the one started later get the
        // same folder from separate calls. The process id and the clock keep runs side by side out
        // of each other's state.
        static const auto dir = std::filesystem::temp_directory_path() /
                                ("score-restart-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        return dir;
    }
    static Sandbox::ServerOptions Options() {
        Sandbox::ServerOptions options;
        options.stateDir = StateDir();
        return options;
    }
};

// The sandbox stops as a level is won and starts again a minute later: every attempt meanwhile is
// refused, so nothing reached the platform and the report is kept; once the sandbox is back, with
// the run's key still registered, it arrives once and is credited.
TEST_F(ScoreSendingAcrossRestartTest, AReportRefusedWhileTheSandboxIsDownArrivesOnceWhenItIsBack) {
    EXPECT_EQ(sender->KeptReportRetrySeconds, 30.0f) << "by default";
    // Five seconds in place of thirty leaves room for about 12 rounds of re-tries in the 60
    // seconds stepped below.
    handler->UpdateFromRemoteConfig(R"({"KeptReportRetrySeconds":5})", sender.get());
    ASSERT_EQ(sender->KeptReportRetrySeconds, 5.0f);
    Ready();
    // Taken while the server runs: the second sandbox needs the same port, because the client
    // keeps the address it was started with, and its books are searched by this id.
    const std::string userId = client->UserId();
    const uint16_t port = server.Port();
    server.Stop();

    std::vector<bool> outcomes;
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 5,
                       [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(sender->PendingReports().Count(), 1u) << "refused: it never left";
    const std::string stored = Engine::PlayerPrefs::GetString(TessorinSDK::ScoreReportStore::kPrefsKey);
    EXPECT_NE(stored.find("\"milestone\":5"), std::string::npos) << stored;
    // A refused connection is known not to have delivered anything, so the mark set before the
    // attempt has been taken back. Had it stayed, the next run would drop the report.
    EXPECT_EQ(stored.find("sending"), std::string::npos) << "a later run sends it too: " << stored;
    Seconds(60.0f); // kept reports are tried again meanwhile, and refused again

    Sandbox::ServerOptions options = Options();
    options.port = port;
    Sandbox::SandboxServer back(options);
    back.Start();
    ASSERT_TRUE(RunUntil([&] {
        return !back.RequestsTo("/webhooks/game-score").empty() && sender->PendingReports().Count() == 0;
    }));
    Linger();
    EXPECT_EQ(back.RequestsTo("/webhooks/game-score").size(), 1u);
    // Asks the second sandbox directly, as Coins and Scores still refer to the one that was
    // stopped. The coin also proves that the key registered before the stop was read back from the
    // folder.
    EXPECT_EQ(back.State().FindUser(userId)->status.coinsBalance, 1);
    EXPECT_EQ(outcomes, std::vector<bool>{false}) << "the kept report has no callback";
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(TessorinSDK::ScoreReportStore::kPrefsKey));
    back.Stop();
}

} // namespace

namespace {

// Where the key's worker waits before each signature: the test lets signatures through one at a
// time, or all at once. Bounded, so a fault cannot hang the suite.
struct SigningGate {
    // Guards the members below, which the key's worker writes in Enter while the test's thread
    // reads them or gives permits. The tests read texts and threads directly only after the
    // signatures they ask about have entered.
    std::mutex mutex;
    std::condition_variable changed;
    int permits = 0;
    bool open = false;
    std::vector<std::string> texts;
    std::vector<std::thread::id> threads;

    void Enter(const std::string& text) {
        std::unique_lock lock(mutex);
        // Noted before the wait, so Entered counts signatures that have begun, including one still
        // held here.
        texts.push_back(text);
        threads.push_back(std::this_thread::get_id());
        // Goes on after 10 seconds even without a permit. The condition is also tested first, so a
        // permit given before the worker arrives is not lost.
        changed.wait_for(lock, std::chrono::seconds(10), [this] { return open || permits > 0; });
        // After a time-out, or with the gate open, there may be no permit to take, and the count
        // must not go below zero.
        if (permits > 0) --permits;
    }
    void Permit() {
        std::lock_guard lock(mutex);
        ++permits;
        changed.notify_all();
    }
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    size_t Entered() {
        std::lock_guard lock(mutex);
        return texts.size();
    }
};

class ScoreSigningTest : public ScoreSendingTest {
protected:
    // Runs before the base class takes the application down, so a worker still held at the gate is
    // let go and the teardown does not have to wait for the 10 seconds.
    ~ScoreSigningTest() override { gate->Open(); }
    void HoldSignatures(ScoreEncryption& keys) {
        // The probe holds its own share of the gate, so the gate stays valid for a worker that
        // outlives the fixture's member.
        keys.SetSigningProbe([gate = gate](const std::string& text) { gate->Enter(text); });
    }
    std::shared_ptr<SigningGate> gate = std::make_shared<SigningGate>();
};

// The report's RSA signature is made on the key's worker thread, not in a frame; the sandbox
// verifies it and credits the report.
TEST_F(ScoreSigningTest, AReportIsSignedOffTheMainThreadAndCredited) {
    Ready();
    HoldSignatures(Keys());
    gate->Open();
    std::vector<bool> outcomes;
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 2,
                       [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    ASSERT_EQ(gate->Entered(), 1u);
    // A default thread id stands for no thread at all, so this shows that a real id was noted
    // before it is compared with the test's own.
    EXPECT_NE(gate->threads[0], std::thread::id());
    EXPECT_NE(gate->threads[0], std::this_thread::get_id()) << "signed on the main thread";
    ASSERT_EQ(Scores().size(), 1u);
    // The query must begin with exactly the text that was signed, directly followed by the
    // signature. Any parameter added or reordered after signing would break the sandbox's
    // verification.
    EXPECT_EQ(Scores()[0].Query().rfind(gate->texts[0] + "&signature=", 0), 0u)
        << "the text signed is the query sent: " << Scores()[0].Query();
    EXPECT_EQ(Coins(), 1);
}

// Three reports made back to back are signed one at a time in the order they were made, each
// waiting while the one before it is signed (frames going on), and reach the sandbox in that
// order, each verified and credited.
TEST_F(ScoreSigningTest, ReportsMadeBackToBackAreSignedAndSentInTheirOrder) {
    Ready();
    HoldSignatures(Keys());
    std::vector<int> credited;
    for (int milestone : {1, 2, 3})
        sender->SubmitData(std::nullopt, milestone, std::nullopt, std::nullopt, milestone,
                           [&credited, milestone](bool ok) {
                               if (ok) credited.push_back(milestone);
                           });
    // From here the first signature is held at the gate. The game second that follows has no
    // pauses, so it takes far less real time than the gate's limit and the worker stays held
    // throughout.
    ASSERT_TRUE(RunUntil([&] { return gate->Entered() >= 1; }));
    const int frame = Engine::Time::FrameCount();
    Seconds(1.0f);
    EXPECT_GT(Engine::Time::FrameCount(), frame + 40) << "frames run while the signature is made";
    EXPECT_EQ(gate->Entered(), 1u) << "the later reports wait their turn";
    EXPECT_TRUE(Scores().empty());
    // One permit lets one signature through, so the number of requests must rise by one in each
    // round. A sender that signed out of turn or dropped a report would leave a round waiting.
    for (size_t sent = 1; sent <= 3; ++sent) {
        gate->Permit();
        ASSERT_TRUE(RunUntil([&] { return Scores().size() == sent; })) << sent;
    }
    ASSERT_TRUE(RunUntil([&] { return credited.size() == 3; }));
    EXPECT_EQ(credited, (std::vector<int>{1, 2, 3}));
    std::vector<std::string> milestones;
    for (const auto& request : Scores())
        milestones.push_back(Param(request, "milestone").value_or(""));
    EXPECT_EQ(milestones, (std::vector<std::string>{"1", "2", "3"}));
    ASSERT_EQ(gate->Entered(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(gate->texts[i].find("milestone=" + std::to_string(i + 1)), std::string::npos)
            << gate->texts[i];
        EXPECT_NE(gate->threads[i], std::this_thread::get_id());
    }
    // The milestones also serve as amounts, so three verified reports bring 1 + 2 + 3 = 6 coins.
    EXPECT_EQ(Coins(), 6) << "every signature verified";
    EXPECT_EQ(sender->PendingReports().Count(), 0u);
}

// The handler goes (the run ends) while its report's signature is being made: nothing crashes,
// nothing is sent, and the report, kept in the store, goes out on the next run with that run's key.
TEST_F(ScoreSigningTest, AReportWhoseSenderGoesWhileItIsSignedIsSentOnTheNextRun) {
    Ready();
    HoldSignatures(Keys());
    std::vector<bool> outcomes;
    sender->SubmitData(std::nullopt, 1, std::nullopt, std::nullopt, 8,
                       [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return gate->Entered() >= 1; }));
    // Queued behind the report's text: once it is made, so is the report's signature.
    const auto behind = Keys().SignLater("behind the report");
    // The worker is held at the report's text while the handler goes, and let through after.
    Engine::Object::DestroyImmediate(handler->GetGameObject());
    // The component is gone, and Keys reads through this pointer, so it may not be called again
    // before the new handler is in place.
    handler = nullptr;
    gate->Open();
    // The signature is there before the next frame looks at it, while the destroyed handler's
    // memory still waits for the frame's end.
    for (int i = 0; i < 10000 && !behind->IsDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(behind->IsDone());
    // Both texts have passed the gate: the signature of the report was really completed after its
    // handler had gone, so the frames below test what becomes of it.
    ASSERT_EQ(gate->Entered(), 2u);
    Seconds(2.0f);
    Linger();
    EXPECT_TRUE(Scores().empty());
    EXPECT_TRUE(outcomes.empty());
    const std::string stored = Engine::PlayerPrefs::GetString(TessorinSDK::ScoreReportStore::kPrefsKey);
    EXPECT_NE(stored.find("\"milestone\":8"), std::string::npos) << stored;
    // The sending mark belongs to a request about to leave, not to a signature being made. Without
    // a request there is none, so the next run may send the report.
    EXPECT_EQ(stored.find("sending"), std::string::npos) << "it never left: " << stored;

    // The next run: a sender of its own reads the kept report and sends it once its key is registered.
    sender = Engine::ScriptableObject::CreateInstance<ScoreStatSender>();
    sender->_coreService = core.get();
    handler = Engine::GameObject::Create("ScoreStatSenderHandler")->AddComponent<ScoreStatSenderHandler>();
    sender->handler = handler;
    handler->UpdateFromRemoteConfig("", sender.get());
    handler->_coreService = core.get();
    handler->_userService = users.get();
    handler->_tessorinApi = api.get();
    handler->Initialize();
    ASSERT_TRUE(RunUntil([&] { return !Scores().empty() && sender->PendingReports().Count() == 0; }));
    Linger();
    ASSERT_EQ(Scores().size(), 1u);
    EXPECT_EQ(Param(Scores()[0], "milestone"), "8");
    EXPECT_EQ(Coins(), 1) << "signed with the new run's key";
    // The new handler makes a key pair of its own and registers it, so the sandbox sees two
    // handshakes. The signature made in the first run is not reused.
    EXPECT_EQ(server.RequestsTo("/post/game-key").size(), 2u);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(TessorinSDK::ScoreReportStore::kPrefsKey));
}

} // namespace
