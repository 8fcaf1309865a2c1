// The client's in-game message and game-data calls against the sandbox: their bodies, the
// status gate and the user-id check, replies with unknown members, and every failure path.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Externals/AppInfo.h"
#include "PlatformTesting.h"
#include "core/root/TessorinMeta.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-data.pb.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace {

namespace gameapi = tessorin::gameapi;
using gameapi::data::DesiredDataInResponse;
using gameapi::data::FieldResult;

constexpr const char* kMessagesPath = "/android/messaging/v2/fetch-in-game-messages";
constexpr const char* kGameDataPath = "/android/data/v2/fetch-game-data";

// The list is in the enum's numeric order, 1, 2, 3. Replies keep the order asked for, so tests
// that send it read the account balance at index 0, cashout at 1 and earnings at 2.
const std::vector<DesiredDataInResponse> kAllKinds = {
    gameapi::data::ACCOUNT_BALANCE, gameapi::data::CASHOUT_DATA, gameapi::data::EARNINGS_DATA};

enum class Call { Messages, GameData };

// Faults and request lookups are keyed by path, so a table of cases can name a Call and reach the
// matching endpoint through this.
const char* PathOf(Call call) {
    return call == Call::Messages ? kMessagesPath : kGameDataPath;
}

// What one call reported.
struct Outcome {
    std::vector<gameapi::messaging::FetchInGameMessagesResponse> messages;
    std::vector<gameapi::data::FetchGameDataResponse> gameData;
    std::vector<std::string> failures;
    // Replies and failures both count, so zero means the call has not answered yet. A success
    // callback that throws leaves two reports: the reply recorded first, then the failure.
    size_t Reports() const { return messages.size() + gameData.size() + failures.size(); }
};

class TNAPIMessagesTest : public PlatformTesting::ClientTest<> {
protected:
    // A root whose SDK version the bodies carry, without its "-beta".
    TNAPIMessagesTest() {
        // The object stays inactive while the setting and shouldAutoInit are filled in, so
        // activating it at the end finds both in place. Activating it earlier would expose a root
        // without its setting.
        auto* object = Engine::GameObject::Create("TessorinSDK");
        object->SetActive(false);
        auto* root = object->AddComponent<TessorinSDK::TessorinMeta>();
        root->_tessorinMetaSetting =
            Engine::ScriptableObject::CreateInstance<TessorinSDK::TessorinMetaSetting>();
        root->_tessorinMetaSetting->VERSION = "0.1.2-beta";
        root->shouldAutoInit = false;
        object->SetActive(true);
    }
    // `throwing`: the success callback throws this after recording the reply.
    void Fetch(Call call, Outcome& out, std::vector<DesiredDataInResponse> kinds = kAllKinds,
               std::function<void()> throwing = nullptr) {
        // Both callbacks hold `out` by reference and may run during later stepping, so the Outcome
        // must outlive the call. Tests therefore keep it in the same scope as the wait.
        auto onFail = [&out](const std::string& error) { out.failures.push_back(error); };
        if (call == Call::Messages) {
            // The messages call takes no kinds, so `kinds` is ignored on this branch.
            client->FetchNewMessages(
                [&out, throwing](const auto& reply) {
                    // The reply is stored before the throw, so a test can tell that the callback
                    // did receive it.
                    out.messages.push_back(reply);
                    if (throwing) throwing();
                },
                onFail);
        } else {
            client->FetchGameData(
                std::move(kinds),
                [&out, throwing](const auto& reply) {
                    out.gameData.push_back(reply);
                    if (throwing) throwing();
                },
                onFail);
        }
    }
    // Returns at the first report of either sort. Where a reply is followed by a failure, waiting
    // here could stop too early, so the throwing tests wait on `failures` instead.
    bool Answered(const Outcome& out) {
        return StepUntil([&] { return out.Reports() > 0; });
    }
    // Reads back the body of the request numbered `index` among those sent to `path` since the
    // last ClearRequests, checking its method and content type on the way.
    template <class Message> Message SentBody(const char* path, size_t index = 0) {
        const auto sent = server.RequestsTo(path);
        Message message;
        // A fatal ASSERT cannot be used in a function that returns a value, so the range is
        // expected here and tested again below. With too few requests the test fails and gets an
        // empty message instead of reading past the end.
        EXPECT_LT(index, sent.size());
        if (index < sent.size()) {
            EXPECT_EQ(sent[index].method, "POST");
            EXPECT_EQ(sent[index].Header("Content-Type"), std::optional<std::string>("application/json"));
            EXPECT_TRUE(gameapi::ParseJson(sent[index].body, message)) << "no member the schema lacks";
        }
        return message;
    }
    // Holds just the error level since the last logs.Clear, so comparing the whole list also
    // proves that no other error was logged.
    std::vector<std::string> ErrorLines() const { return logs.Messages(Engine::LogLevel::Error); }
};

TEST_F(TNAPIMessagesTest, MessagesCarryOnlyTheUserIdAndKeepComingUntilCleared) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    const std::string userId = client->UserId();
    ASSERT_FALSE(userId.empty());
    // The first message names no type and is still expected to read as BALANCE_UPDATE. Its coin
    // counts are JSON strings, which the parser turns into numbers: "120" becomes 120.
    server.Messages().AddMessage(
        userId,
        R"({"id":"m-1","bodyText":"+{CoinsAdded}","balanceUpdatePayload":{"coins":"120","coinsAdded":"20"}})");
    server.Messages().AddMessage(userId, R"({"id":"m-2","type":"CASHOUT_READY","bodyText":"Cash out!"})");

    Outcome first;
    Fetch(Call::Messages, first);
    ASSERT_TRUE(Answered(first));
    const auto request = SentBody<gameapi::messaging::FetchInGameMessagesRequest>(kMessagesPath);
    ASSERT_TRUE(request.has_user_id());
    EXPECT_EQ(request.user_id().user_id().value(), userId);
    EXPECT_FALSE(request.user_id().has_idfa()) << "only the user id";
    EXPECT_FALSE(request.user_id().has_idfv()) << "only the user id";
    EXPECT_EQ(request.platform(), gameapi::ANDROID);
    EXPECT_EQ(request.package_id(), Externals::AppInfo::Identifier());
    EXPECT_EQ(request.game_version(), Externals::AppInfo::Version());
    EXPECT_EQ(request.sdk_version().value(), "0.1.2");
    EXPECT_EQ(server.RequestsTo(kMessagesPath)[0].Header("Authorization"),
              std::optional<std::string>("Basic " + server.CredentialText()));

    // Fatal checks on the sizes come before the indexing below, which would otherwise read
    // elements that are not there.
    ASSERT_EQ(first.messages.size(), 1u);
    ASSERT_EQ(first.messages[0].messages_size(), 2);
    const auto& balance = first.messages[0].messages(0);
    EXPECT_EQ(balance.id(), "m-1");
    EXPECT_EQ(balance.type(), gameapi::messaging::BALANCE_UPDATE);
    EXPECT_EQ(balance.balance_update_payload().coins(), 120);
    EXPECT_EQ(balance.balance_update_payload().coins_added(), 20);
    EXPECT_EQ(first.messages[0].messages(1).type(), gameapi::messaging::CASHOUT_READY);

    // A fresh Outcome starts its count at zero; reusing `first` would make Answered return at once
    // on the old reply.
    Outcome again;
    Fetch(Call::Messages, again);
    ASSERT_TRUE(Answered(again));
    ASSERT_EQ(again.messages.size(), 1u);
    EXPECT_EQ(again.messages[0].messages_size(), 2) << "sent again until cleared";

    // An empty mailbox is still a successful reply: one response with no messages in it, and no
    // failure.
    server.Messages().ClearMessages(userId);
    Outcome cleared;
    Fetch(Call::Messages, cleared);
    ASSERT_TRUE(Answered(cleared));
    ASSERT_EQ(cleared.messages.size(), 1u);
    EXPECT_EQ(cleared.messages[0].messages_size(), 0);
    EXPECT_TRUE(cleared.failures.empty());
}

TEST_F(TNAPIMessagesTest, GameDataCarriesTheWholeIdentityAndTheKindsInOrder) {
    // The balance is put into the default status before start-up, and 1234 is expected back as the
    // account balance in the game-data reply.
    auto profile = server.State().DefaultStatus();
    profile.coinsBalance = 1234;
    server.State().SetDefaultStatus(profile);
    ASSERT_TRUE(StartUpAndWaitForStatus());
    const std::string userId = client->UserId();
    server.Messages().SetCashout(userId, {true, 3600, "tn://cashout"});
    server.Messages().SetEarnings(userId,
                                  {Sandbox::Amount{"12345", 2, 0}, "EUR", Sandbox::Amount{"-5", 1, 0}});
    // The second value decides whether the result still names its kind. The timeout with true
    // comes back with its earnings member set, while the error with false comes back with no
    // member at all.
    server.Messages().ScriptResult(userId, Sandbox::DataKind::EarningsData,
                                   {Sandbox::ResultStatus::Timeout, true});
    server.Messages().ScriptResult(userId, Sandbox::DataKind::CashoutData,
                                   {Sandbox::ResultStatus::Error, false});

    // Not in their numeric order, so a sorted or rebuilt list shows.
    const std::vector<DesiredDataInResponse> kinds = {
        gameapi::data::EARNINGS_DATA, gameapi::data::ACCOUNT_BALANCE, gameapi::data::CASHOUT_DATA};
    Outcome scripted;
    Fetch(Call::GameData, scripted, kinds);
    ASSERT_TRUE(Answered(scripted));
    const auto request = SentBody<gameapi::data::FetchGameDataRequest>(kGameDataPath);
    EXPECT_EQ(request.user().idfa().value(), "ad-1");
    EXPECT_EQ(request.user().idfv().value(), "set-1");
    EXPECT_EQ(request.user().user_id().value(), userId);
    // These are the enum numbers of the kinds as listed: earnings 3, account balance 1, cashout 2.
    // A client that sorted them would send 1, 2, 3.
    EXPECT_EQ(std::vector<int>(request.desired_data_in_response().begin(),
                               request.desired_data_in_response().end()),
              (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(request.platform(), gameapi::ANDROID);
    EXPECT_EQ(request.package_id(), Externals::AppInfo::Identifier());
    EXPECT_EQ(request.game_version(), Externals::AppInfo::Version());
    EXPECT_EQ(request.sdk_version().value(), "0.1.2");

    ASSERT_EQ(scripted.gameData.size(), 1u);
    // Results follow the requested order, so index 0 is the scripted timeout for earnings, 1 the
    // unscripted balance and 2 the scripted error for cashout.
    const auto& results = scripted.gameData[0].results();
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[0].status(), gameapi::data::TIMEOUT);
    EXPECT_EQ(results[0].field_value_case(), FieldResult::kEarningsData) << "a timeout names its kind";
    EXPECT_EQ(results[1].status(), gameapi::data::SUCCESS);
    EXPECT_EQ(results[1].account_balance().coins_balance().value(), 1234);
    EXPECT_EQ(results[2].status(), gameapi::data::ERROR);
    EXPECT_EQ(results[2].field_value_case(), FieldResult::FIELD_VALUE_NOT_SET);

    // The scripts are used up: the stored data comes back.
    Outcome stored;
    Fetch(Call::GameData, stored, kAllKinds);
    ASSERT_TRUE(Answered(stored));
    ASSERT_EQ(stored.gameData.size(), 1u);
    const auto& data = stored.gameData[0].results();
    ASSERT_EQ(data.size(), 3);
    for (const auto& result : data)
        EXPECT_EQ(result.status(), gameapi::data::SUCCESS);
    // This fetch used kAllKinds, so cashout is now at index 1 and earnings at 2, unlike in the
    // scripted reply above.
    EXPECT_TRUE(data[1].cashout_data().is_cashout_enabled().value());
    EXPECT_EQ(data[1].cashout_data().next_cashout_in_seconds().value(), 3600);
    EXPECT_EQ(data[1].cashout_data().cashout_deep_link().value(), "tn://cashout");
    // 12345 is 0x3039, so the low byte 0x39 comes first and 0x30 second. The length is given so
    // that the comparison covers exactly two bytes.
    EXPECT_EQ(data[2].earnings_data().amount_usd().value(), std::string("\x39\x30", 2))
        << "12345, low byte first";
    EXPECT_EQ(data[2].earnings_data().amount_usd().scale(), 2);
    EXPECT_EQ(data[2].earnings_data().user_currency_code().value(), "EUR");
    // Negative amounts are in two's complement: -5 in one byte is 256 - 5 = 251, or 0xfb.
    EXPECT_EQ(data[2].earnings_data().user_currency_amount().value(), std::string("\xfb", 1));
}

TEST_F(TNAPIMessagesTest, UnknownReplyMembersAreSkipped) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    // The unknown members sit at two depths, one inside the message and one beside the list, so
    // skipping has to work in nested objects as well as at the top. The game-data reply below does
    // the same.
    server.AddFault(
        kMessagesPath,
        Sandbox::Fault::Body(R"({"messages":[{"id":"m-9","futureField":true}],"nextPollSeconds":30})"));
    server.AddFault(kGameDataPath,
                    Sandbox::Fault::Body(R"({"results":[{"status":"SUCCESS","accountBalance":)"
                                         R"({"coinsBalance":"5","coinsTrend":"up"}}],"serverTime":1})"));
    Outcome messages, gameData;
    Fetch(Call::Messages, messages);
    Fetch(Call::GameData, gameData);
    // Both calls are in flight together, so the wait needs a report from each before either is
    // examined.
    ASSERT_TRUE(StepUntil([&] { return messages.Reports() > 0 && gameData.Reports() > 0; }));
    EXPECT_TRUE(messages.failures.empty());
    EXPECT_TRUE(gameData.failures.empty());
    ASSERT_EQ(messages.messages.size(), 1u);
    ASSERT_EQ(messages.messages[0].messages_size(), 1);
    EXPECT_EQ(messages.messages[0].messages(0).id(), "m-9");
    ASSERT_EQ(gameData.gameData.size(), 1u);
    ASSERT_EQ(gameData.gameData[0].results_size(), 1);
    EXPECT_EQ(gameData.gameData[0].results(0).account_balance().coins_balance().value(), 5);
}

TEST_F(TNAPIMessagesTest, RepliesThatDoNotParseFailWithoutAnotherAttempt) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    struct Case {
        Call call;
        std::string body;
        std::string failure;   // what the failure callback gets (a prefix when `prefixOnly`)
        std::string errorLine; // the client's error line (a prefix when `prefixOnly`)
        bool prefixOnly;
    };
    // The empty and null bodies have fixed texts and are compared whole. Broken JSON, and an
    // object where a list belongs, carry the parser's own words, so just the start is compared.
    // Whitespace around null does not change its meaning.
    const Case cases[] = {
        {Call::GameData, "", "Failed to parse response: Response JSON is null or empty",
         "[TessorinApi] [FetchGameData] Failed to parse response: Response JSON is null or empty\n"
         "Stack trace: \nInner exception: ",
         false},
        {Call::GameData, " null ", "Failed to parse response: Parsed response is null",
         "[TessorinApi] [FetchGameData] Failed to parse response: Parsed response is null\n"
         "Stack trace: \nInner exception: ",
         false},
        {Call::GameData, "{broken",
         "Failed to parse response: ", "[TessorinApi] [FetchGameData] Failed to parse response: ", true},
        {Call::GameData, R"({"results":{"status":"SUCCESS"}})",
         "Failed to parse response: ", "[TessorinApi] [FetchGameData] Failed to parse response: ", true},
        {Call::Messages, "{broken",
         "Failed to parse response: ", "[TessorinApi] [FetchNewMessages] Failed to parse response: ", true},
        {Call::Messages, R"({"messages":{"id":"m-1"}})",
         "Failed to parse response: ", "[TessorinApi] [FetchNewMessages] Failed to parse response: ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Requests and logs are emptied per case, so the counts of one request and one error line
        // below belong to this body alone.
        server.ClearRequests();
        logs.Clear();
        server.AddFault(PathOf(c.call), Sandbox::Fault::Body(c.body));
        Outcome out;
        Fetch(c.call, out);
        ASSERT_TRUE(Answered(out));
        // The condition is never true, so this keeps stepping for the full time. Checking at once
        // would miss an attempt that was merely still to come.
        StepUntil([] { return false; }, 150); // past the time of a second attempt
        EXPECT_EQ(server.RequestsTo(PathOf(c.call)).size(), 1u);
        EXPECT_EQ(out.messages.size() + out.gameData.size(), 0u);
        ASSERT_EQ(out.failures.size(), 1u);
        const auto lines = ErrorLines();
        ASSERT_EQ(lines.size(), 1u) << "one line, from the client";
        if (c.prefixOnly) {
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means that the text begins with the prefix.
            EXPECT_EQ(out.failures[0].rfind(c.failure, 0), 0u) << out.failures[0];
            EXPECT_GT(out.failures[0].size(), c.failure.size()) << "the parser's message follows";
            EXPECT_EQ(lines[0].rfind(c.errorLine, 0), 0u) << lines[0];
        } else {
            EXPECT_EQ(out.failures[0], c.failure);
            EXPECT_EQ(lines[0], c.errorLine);
        }
    }
}

// The parser quotes what the reply held: in the log that text cannot start a line of its own,
// while the line's own breaks stay.
TEST_F(TNAPIMessagesTest, AReplyQuotedInAParseErrorIsLoggedEscaped) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    struct Case {
        Call call;
        const char* body;
        size_t lineBreaks; // the line's own
    };
    // The bodies are raw strings, so \r\n reaches the parser as JSON escapes and is decoded into
    // real line breaks. The game-data line has two breaks of its own, before "Stack trace" and
    // before "Inner exception"; the messages line has none.
    const Case cases[] = {
        {Call::GameData, R"({"results":[{"status":"x\r\n[error] forged"}]})", 2},
        {Call::Messages, R"({"messages":[{"type":"x\r\n[error] forged"}]})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        logs.Clear();
        server.AddFault(PathOf(c.call), Sandbox::Fault::Body(c.body));
        Outcome out;
        Fetch(c.call, out);
        ASSERT_TRUE(Answered(out));
        ASSERT_EQ(out.failures.size(), 1u);
        // The failure callback gets the decoded text with its real line breaks. The escaping
        // applies to the log line alone, where the same text shows backslashes.
        EXPECT_NE(out.failures[0].find("x\r\n[error] forged"), std::string::npos) << out.failures[0];
        const auto lines = ErrorLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("x\\r\\n[error] forged"), std::string::npos) << lines[0];
        EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), '\n'), static_cast<long>(c.lineBreaks));
        EXPECT_EQ(lines[0].find('\r'), std::string::npos);
    }
}

TEST_F(TNAPIMessagesTest, AThrowingSuccessCallbackIsReportedAsAFailedParse) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    Outcome gameData;
    Fetch(Call::GameData, gameData, kAllKinds, [] { throw std::runtime_error("boom"); });
    // The reply is recorded before the throw, so waiting for any report could end before the
    // failure arrives.
    ASSERT_TRUE(StepUntil([&] { return !gameData.failures.empty(); }));
    EXPECT_EQ(gameData.gameData.size(), 1u) << "the callback had the reply";
    EXPECT_EQ(gameData.failures, std::vector<std::string>{"Failed to parse response: boom"});
    // Game data logs two lines, the callback's error first and the failed parse after it. The
    // messages call further down logs just the second kind, without a stack trace.
    EXPECT_EQ(ErrorLines(),
              (std::vector<std::string>{
                  "[TessorinApi] [FetchGameData] Error in success callback: boom\nStack trace: ",
                  "[TessorinApi] [FetchGameData] Failed to parse response: boom\nStack trace: \n"
                  "Inner exception: ",
              }));

    // A failure thrown with a cause names it as the inner one.
    logs.Clear();
    Outcome nested;
    Fetch(Call::GameData, nested, kAllKinds, [] {
        try {
            throw std::runtime_error("cause");
        } catch (...) {
            // Thrown inside the catch block, so the exception being handled, "cause", is attached
            // to "outer". Outside the block there would be no current exception to attach.
            std::throw_with_nested(std::runtime_error("outer"));
        }
    });
    ASSERT_TRUE(StepUntil([&] { return !nested.failures.empty(); }));
    EXPECT_TRUE(logs.Contains(
        Engine::LogLevel::Error,
        "[FetchGameData] Failed to parse response: outer\nStack trace: \nInner exception: cause"));

    logs.Clear();
    Outcome messages;
    // The empty list of kinds only fills the position before the throwing callback.
    Fetch(Call::Messages, messages, {}, [] { throw std::runtime_error("bang"); });
    ASSERT_TRUE(StepUntil([&] { return !messages.failures.empty(); }));
    EXPECT_EQ(messages.failures, std::vector<std::string>{"Failed to parse response: bang"});
    EXPECT_EQ(ErrorLines(),
              std::vector<std::string>{"[TessorinApi] [FetchNewMessages] Failed to parse response: bang"});

    // A failure callback that throws is told once, not again through the transport.
    logs.Clear();
    // An empty body fails before any success callback is needed, which is why the call below can
    // pass nullptr for it.
    server.AddFault(kGameDataPath, Sandbox::Fault::Body(""));
    int told = 0;
    client->FetchGameData(kAllKinds, nullptr, [&](const std::string&) {
        ++told;
        throw std::runtime_error("careless");
    });
    // Steps for the whole period rather than stopping at the first call, so a second telling would
    // raise `told` to 2.
    StepUntil([] { return false; }, 150);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "careless"));
    // Only the logs were cleared in this test, so the count covers three game-data calls: "boom",
    // "outer" and this one. A retry here would make it four.
    EXPECT_EQ(server.RequestsTo(kGameDataPath).size(), 3u) << "no attempt after an answer";
}

TEST_F(TNAPIMessagesTest, RequestFailuresAreRetriedThreeTimesThenReported) {
    ASSERT_TRUE(StartUpAndWaitForStatus());
    for (const Call call : {Call::Messages, Call::GameData}) {
        const std::string tag = call == Call::Messages ? "[FetchNewMessages] " : "[FetchGameData] ";
        SCOPED_TRACE(tag);
        // Three failed attempts end the call; after two the third succeeds.
        for (const int failing : {3, 2}) {
            server.ClearRequests();
            logs.Clear();
            server.AddFault(PathOf(call), Sandbox::Fault::Status(503, failing));
            Outcome out;
            Fetch(call, out);
            ASSERT_TRUE(Answered(out));
            EXPECT_EQ(server.RequestsTo(PathOf(call)).size(), 3u);
            if (failing == 2) {
                EXPECT_TRUE(out.failures.empty());
                EXPECT_EQ(out.messages.size() + out.gameData.size(), 1u);
                continue;
            }
            ASSERT_EQ(out.failures.size(), 1u);
            // The logged line is the client's prefix and call tag followed by the same text the
            // failure callback received.
            EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "[TessorinApi] " + tag + out.failures[0]));
        }
    }
}

TEST_F(TNAPIMessagesTest, AfterAFailedStatusNeitherCallIsSent) {
    server.AddFault("/android/status/v2", Sandbox::Fault::Status(503, 5));
    // Does not wait for the status, so the two calls below are made while it is still pending and
    // are held.
    StartUp();
    Outcome heldMessages, heldGameData;
    Fetch(Call::Messages, heldMessages);
    Fetch(Call::GameData, heldGameData);
    ASSERT_TRUE(StepUntil([&] { return heldMessages.Reports() > 0 && heldGameData.Reports() > 0; }));
    // Complete means that the status has ended, not that it succeeded: it is true here although no
    // user id was obtained.
    ASSERT_TRUE(client->IsStatusComplete());
    EXPECT_EQ(heldMessages.failures, std::vector<std::string>{"User ID is not set"});
    EXPECT_EQ(heldGameData.failures, std::vector<std::string>{"User ID is not set"});

    // Once the status has ended the check runs inside the call.
    Outcome late;
    Fetch(Call::GameData, late);
    // Nothing is stepped between the call and this check, so the failure callback must have run
    // before FetchGameData returned.
    EXPECT_EQ(late.failures, std::vector<std::string>{"User ID is not set"});
    // Gives a wrongly sent request time to reach the server before the two checks that none did.
    StepUntil([] { return false; }, 20);
    EXPECT_TRUE(server.RequestsTo(kMessagesPath).empty());
    EXPECT_TRUE(server.RequestsTo(kGameDataPath).empty());
}

TEST_F(TNAPIMessagesTest, CallsMadeBeforeTheStatusGoOutAfterIt) {
    StartUp();
    Outcome messages, gameData;
    Fetch(Call::Messages, messages);
    Fetch(Call::GameData, gameData);
    ASSERT_TRUE(StepUntil([&] { return messages.Reports() > 0 && gameData.Reports() > 0; }));
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(gameData.gameData.size(), 1u);
    std::vector<std::string> paths;
    // Takes the requests to all paths in one list, since their order across endpoints is what
    // matters here.
    for (const auto& request : server.Requests())
        paths.push_back(request.Path());
    // Gives the position of the first request to `path`, or the length of the list when there is
    // none.
    const auto at = [&](const std::string& path) {
        return std::find(paths.begin(), paths.end(), path) - paths.begin();
    };
    // A missing status request would give the list's length as its position, so its presence is
    // settled before the order is compared. The replies checked above already show that the other
    // two were sent.
    ASSERT_LT(at("/android/status/v2"), static_cast<long>(paths.size()));
    EXPECT_GT(at(kMessagesPath), at("/android/status/v2"));
    EXPECT_GT(at(kGameDataPath), at(kMessagesPath)) << "in the order they were made";
    // The call was made before the status answered, so a body built at that moment could not have
    // held this id.
    EXPECT_EQ(
        SentBody<gameapi::messaging::FetchInGameMessagesRequest>(kMessagesPath).user_id().user_id().value(),
        client->UserId())
        << "built once the user id is known";
}

} // namespace
