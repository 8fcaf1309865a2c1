#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include "RawHttp.h"
#include "Sandbox/Endpoints.h"
#include "Sandbox/SandboxServer.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-status.pb.h"

namespace {

namespace gameapi = tessorin::gameapi;
using RawHttp::Basic;
using RawHttp::Send;

class SandboxServerTest : public ::testing::Test {
protected:
    SandboxServerTest() : server(Options()) { server.Start(); }

    static Sandbox::ServerOptions Options() {
        Sandbox::ServerOptions options;
        options.credentials = "game:s3cret";
        return options;
    }

    RawHttp::Reply Post(const std::string& target, const std::string& body) {
        return Send(server.Port(), "POST", target, body, Basic("game:s3cret"));
    }

    static std::string StatusBody(const std::string& idfv, const std::string& userId = "") {
        gameapi::status::GameStatusRequest request;
        request.set_package_id("com.felsor.bolts");
        request.set_game_version("1.0");
        request.mutable_user()->mutable_idfv()->set_value(idfv);
        if (!userId.empty()) request.mutable_user()->mutable_user_id()->set_value(userId);
        request.set_platform(gameapi::ANDROID);
        std::string json;
        EXPECT_TRUE(gameapi::WriteJson(request, json));
        return json;
    }

    static gameapi::status::GameStatusResponse ReadStatus(const RawHttp::Reply& reply) {
        gameapi::status::GameStatusResponse response;
        auto result = gameapi::ParseJson(reply.body, response, gameapi::JsonRead::Strict);
        EXPECT_TRUE(result) << result.Error() << ": " << reply.body;
        return response;
    }

    Sandbox::SandboxServer server;
};

TEST_F(SandboxServerTest, ListensOnLoopbackAtTheChosenPort) {
    EXPECT_GT(server.Port(), 0);
    EXPECT_EQ(server.BaseUrl(), "http://127.0.0.1:" + std::to_string(server.Port()));
    EXPECT_THROW(Sandbox::SandboxServer({0, {}, "no-colon"}), std::invalid_argument);
    // The same port cannot be taken twice.
    Sandbox::SandboxServer second({server.Port(), {}, "a:b"});
    EXPECT_THROW(second.Start(), std::runtime_error);
}

TEST_F(SandboxServerTest, CredentialsAreCheckedOnGameApiPaths) {
    struct Case {
        const char* name;
        std::optional<std::string> authorization;
        int status;
    };
    const Case cases[] = {
        {"none", std::nullopt, 401},
        {"wrong password", Basic("game:wrong"), 401},
        {"wrong user", Basic("other:s3cret"), 401},
        {"another scheme", "Bearer " + Sandbox::SandboxServer::Base64("game:s3cret"), 401},
        {"not Base64", "Basic !!!!", 401},
        {"right", Basic("game:s3cret"), 200},
        {"scheme in other case", "basic " + Sandbox::SandboxServer::Base64("game:s3cret"), 200},
    };
    for (const auto& c : cases) {
        auto reply = Send(server.Port(), "POST", "/android/status/v2?", StatusBody("v1"), c.authorization);
        EXPECT_EQ(reply.status, c.status) << c.name;
        if (c.status == 401) {
            EXPECT_NE(reply.head.find("WWW-Authenticate: Basic"), std::string::npos) << c.name;
        }
    }
    // Unknown paths are not told apart without credentials; the echo needs none.
    EXPECT_EQ(Send(server.Port(), "GET", "/no/such/path").status, 401);
    EXPECT_EQ(Send(server.Port(), "GET", "/no/such/path", "", Basic("game:s3cret")).status, 404);
    EXPECT_EQ(Send(server.Port(), "GET", "/echo").status, 200);
}

TEST_F(SandboxServerTest, RoutesByTheRawTarget) {
    struct Case {
        const char* target;
        int status;
    };
    const Case cases[] = {
        {"/android/first-launch?", 200},  {"/android/first-launch", 200},   {"//android/first-launch?", 404},
        {"/android//first-launch?", 404}, {"/android/first-launch/?", 404}, {"/Android/first-launch?", 404},
    };
    const std::string body = R"({"packageId":"com.felsor.bolts","user":{"idfv":"v1"}})";
    for (const auto& c : cases)
        EXPECT_EQ(Post(c.target, body).status, c.status) << c.target;

    server.Routes().Add("POST", "//android/offers/v2/get-offers",
                        [](const Sandbox::Request&) { return Sandbox::Reply::Json("{}"); });
    EXPECT_EQ(Post("//android/offers/v2/get-offers?", "{}").status, 200);
    EXPECT_EQ(Post("/android/offers/v2/get-offers?", "{}").status, 404);
    EXPECT_EQ(Send(server.Port(), "GET", "/android/first-launch", "", Basic("game:s3cret")).status, 405);

    // A target that is not UTF-8 is quoted in the error, which must still be JSON.
    const auto odd = Post("/android/firs\xff\xfet-launch", body);
    EXPECT_EQ(odd.status, 404);
    EXPECT_TRUE(nlohmann::json::accept(odd.body)) << odd.body;
    EXPECT_EQ(Post("/android/first-launch", body).status, 200) << "the sandbox still serves";
}

TEST_F(SandboxServerTest, RecordsRequestsThatPassTheCredentialCheckAsTheyArrived) {
    Send(server.Port(), "GET", "/echo?a=1+2&b=%2B%20&sig=x+y/z==", "", std::nullopt, {"X-Custom: v"});
    // Refused requests are not kept: anyone could fill the record with them.
    EXPECT_EQ(Send(server.Port(), "POST", "/android/status/v2?", "{\"k\":1}", Basic("game:wrong")).status,
              401);
    EXPECT_EQ(Send(server.Port(), "POST", "/android/status/v2?", "{\"k\":1}").status, 401);
    EXPECT_EQ(Send(server.Port(), "GET", "/no/such/path").status, 401);
    Send(server.Port(), "POST", "/android/status/v2?", "{\"k\":2}", Basic("game:s3cret"));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/echo?a=1+2&b=%2B%20&sig=x+y/z==");
    EXPECT_EQ(requests[0].Path(), "/echo");
    EXPECT_EQ(requests[0].Header("x-custom"), "v");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(requests[0].QueryPairs(), (Pairs{{"a", "1+2"}, {"b", "+ "}, {"sig", "x+y/z=="}}));
    EXPECT_EQ(requests[1].target, "/android/status/v2?");
    EXPECT_TRUE(requests[1].HasQuestionMark());
    EXPECT_EQ(requests[1].body, "{\"k\":2}");
    EXPECT_EQ(requests[1].Header("Authorization"), Basic("game:s3cret"));
    EXPECT_EQ(server.RequestsTo("/echo").size(), 1u);
}

TEST_F(SandboxServerTest, RecordKeepsOnlyTheNewestRequests) {
    // Bounded when nothing is set.
    const size_t limit = Sandbox::ServerOptions{}.recordLimit;
    ASSERT_GT(limit, 0u);
    ASSERT_LE(limit, 1000u);
    for (size_t i = 0; i < limit + 3; ++i)
        Send(server.Port(), "GET", "/echo?" + std::to_string(i));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), limit);
    EXPECT_EQ(requests.front().target, "/echo?3");
    EXPECT_EQ(requests.back().target, "/echo?" + std::to_string(limit + 2));

    // A test that needs more raises the bound.
    Sandbox::ServerOptions options;
    options.recordLimit = limit + 5;
    Sandbox::SandboxServer roomy(options);
    roomy.Start();
    for (size_t i = 0; i < limit + 6; ++i)
        Send(roomy.Port(), "GET", "/echo?" + std::to_string(i));
    requests = roomy.Requests();
    ASSERT_EQ(requests.size(), limit + 5);
    EXPECT_EQ(requests.front().target, "/echo?1");
}

TEST_F(SandboxServerTest, BodiesOverTheDefaultLimitAreRefused) {
    // Bounded when nothing is set, and roomy enough for any game-API body.
    const size_t limit = Sandbox::ServerOptions{}.bodyLimit;
    ASSERT_GE(limit, 64u * 1024);
    ASSERT_LE(limit, 16u * 1024 * 1024);
    // At the limit the body is read (and found not to be JSON); one byte more is refused unread.
    EXPECT_EQ(Post("/android/status/v2?", std::string(limit, 'x')).status, 400);
    auto refused = Post("/android/status/v2?", std::string(limit + 1, 'x'));
    EXPECT_EQ(refused.status, 413);
    EXPECT_TRUE(refused.sentAll);
    EXPECT_TRUE(refused.closed);
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST(SandboxUnreadableRequests, GetAnHttpErrorAndThenTheConnectionCloses) {
    Sandbox::ServerOptions options;
    options.bodyLimit = 1024;
    Sandbox::SandboxServer server(options);
    server.Start();
    const std::string post = "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    std::string manyHeaders = "GET /echo HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < 400; ++i)
        manyHeaders += "X-H" + std::to_string(i) + ": 0123456789abcdef\r\n";
    manyHeaders += "\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        int status;
    };
    const Case cases[] = {
        {"not a request line", "HELLO\r\n\r\n", 400},
        {"no version", "GET /echo\r\nHost: 127.0.0.1\r\n\r\n", 400},
        {"space in the target", "GET /ec ho HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 400},
        {"negative Content-Length", post + "Content-Length: -5\r\n\r\nabcde", 400},
        {"non-numeric Content-Length", post + "Content-Length: ten\r\n\r\n0123456789", 400},
        {"one long header", "GET /echo HTTP/1.1\r\nX-Long: " + std::string(9000, 'a') + "\r\n\r\n", 431},
        {"many headers", manyHeaders, 431},
        {"body over the limit", post + "Content-Length: 1025\r\n\r\n" + std::string(1025, 'x'), 413},
        {"body far over the limit", post + "Content-Length: 8388608\r\n\r\n" + std::string(8 << 20, 'x'),
         413},
        {"declared length over the limit", post + "Content-Length: 99999999999\r\n\r\nabc", 413},
        {"chunked body over the limit",
         post + "Transfer-Encoding: chunked\r\n\r\n400\r\n" + std::string(1024, 'x') +
             "\r\n1\r\nx\r\n0\r\n\r\n",
         413},
    };
    for (const auto& c : cases) {
        const auto reply = RawHttp::Exchange(server.Port(), c.bytes);
        ASSERT_TRUE(reply.answered) << c.name;
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_TRUE(reply.sentAll) << c.name;
        EXPECT_TRUE(reply.closed) << c.name;
        EXPECT_NE(reply.head.find("\r\nConnection: close"), std::string::npos) << c.name << "\n"
                                                                               << reply.head;
        EXPECT_NE(reply.head.find("\r\nContent-Length: " + std::to_string(reply.body.size())),
                  std::string::npos)
            << c.name << "\n"
            << reply.head;
        EXPECT_TRUE(nlohmann::json::parse(reply.body, nullptr, false).contains("error")) << c.name;
    }
    EXPECT_EQ(server.RequestCount(), 0u);
    // A body at the limit is still taken.
    EXPECT_EQ(Send(server.Port(), "POST", "/echo", std::string(1024, 'x')).status, 200);
}

TEST_F(SandboxServerTest, EchoAnswersWithTheRequestButNotItsCredentials) {
    auto reply = Send(server.Port(), "POST", "/echo?q=%41", "{\"x\":1}", Basic("game:s3cret"));
    ASSERT_EQ(reply.status, 200);
    auto echo = nlohmann::json::parse(reply.body);
    EXPECT_EQ(echo["method"], "POST");
    EXPECT_EQ(echo["target"], "/echo?q=%41");
    EXPECT_EQ(echo["query"], nlohmann::json::parse(R"([["q","A"]])"));
    EXPECT_EQ(echo["body"], "{\"x\":1}");
    EXPECT_FALSE(echo["headers"].contains("Authorization"));
    EXPECT_EQ(reply.body.find(Sandbox::SandboxServer::Base64("game:s3cret")), std::string::npos);
}

TEST_F(SandboxServerTest, FaultScriptPerPath) {
    server.AddFault("/echo", Sandbox::Fault::Status(503, 2));
    server.AddFault("/echo", Sandbox::Fault::BrokenBody());
    server.AddFault("/echo", Sandbox::Fault::Reset());
    server.AddFault("/echo", Sandbox::Fault::Body("custom"));

    // Another path is not touched.
    EXPECT_EQ(Post("/android/first-launch?", R"({"packageId":"p"})").status, 200);

    EXPECT_EQ(Send(server.Port(), "GET", "/echo").status, 503);
    EXPECT_EQ(Send(server.Port(), "GET", "/echo").status, 503);
    auto broken = Send(server.Port(), "GET", "/echo");
    EXPECT_EQ(broken.status, 200);
    EXPECT_FALSE(nlohmann::json::accept(broken.body)) << broken.body;
    auto reset = Send(server.Port(), "GET", "/echo");
    EXPECT_TRUE(reset.connected);
    EXPECT_FALSE(reset.answered);
    EXPECT_EQ(Send(server.Port(), "GET", "/echo").body, "custom");
    auto normal = Send(server.Port(), "GET", "/echo");
    EXPECT_EQ(normal.status, 200);
    EXPECT_TRUE(nlohmann::json::accept(normal.body));
    EXPECT_EQ(server.RequestsTo("/echo").size(), 6u);

    server.AddFault("/echo", Sandbox::Fault::Status(500, 3));
    server.ClearFaults();
    EXPECT_EQ(Send(server.Port(), "GET", "/echo").status, 200);
}

// Takes every descriptor the process may still open, under a lowered limit, until released.
class DescriptorHog {
public:
    DescriptorHog() {
        ::getrlimit(RLIMIT_NOFILE, &_saved);
        rlimit low = _saved;
        low.rlim_cur = std::min<rlim_t>(_saved.rlim_cur, 256);
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
            _held.push_back(fd);
    }
    ~DescriptorHog() { Release(); }
    bool Holding() const { return !_held.empty(); }
    void FreeOne() {
        ::close(_held.back());
        _held.pop_back();
    }
    void Release() {
        for (int fd : _held)
            ::close(fd);
        _held.clear();
        ::setrlimit(RLIMIT_NOFILE, &_saved);
    }

private:
    rlimit _saved{};
    std::vector<int> _held;
};

void SetReadTimeout(int fd, std::chrono::milliseconds timeout) {
    timeval value{static_cast<time_t>(timeout.count() / 1000),
                  static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value);
}

TEST_F(SandboxServerTest, AcceptingGoesOnAfterTheProcessRanOutOfDescriptors) {
    DescriptorHog hog;
    ASSERT_TRUE(hog.Holding());
    hog.FreeOne();
    // The client takes the one free descriptor, so the sandbox has none to accept it with.
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string request = "GET /echo?starved HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(::send(client, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    char first = 0;
    SetReadTimeout(client, std::chrono::milliseconds(300));
    EXPECT_LT(::recv(client, &first, 1, MSG_PEEK), 0) << "answered without a descriptor to accept with";

    hog.Release();
    SetReadTimeout(client, std::chrono::seconds(5));
    std::string received;
    char buffer[1024];
    for (ssize_t n; (n = ::recv(client, buffer, sizeof buffer, 0)) > 0;)
        received.append(buffer, static_cast<size_t>(n));
    ::close(client);
    EXPECT_EQ(received.substr(0, 12), "HTTP/1.1 200")
        << "the waiting connection is taken once descriptors are free";
    EXPECT_EQ(Send(server.Port(), "GET", "/echo?after").status, 200);
}

TEST_F(SandboxServerTest, DelayedReplyDoesNotHoldOtherConnections) {
    server.AddFault("/echo", Sandbox::Fault::Delay(std::chrono::milliseconds(3000)));
    auto slow = std::async(std::launch::async, [port = server.Port()] { return Send(port, "GET", "/echo"); });
    while (server.RequestCount() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Send(server.Port(), "GET", "/echo?second").status, 200);
    EXPECT_EQ(slow.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_EQ(slow.get().status, 200);
}

TEST_F(SandboxServerTest, FirstLaunchAndStatusSpeakTheGameApi) {
    Sandbox::StatusProfile profile;
    profile.isHT = true;
    profile.lft = "12.5";
    profile.adVariant = "B";
    profile.progressLimit = 3;
    profile.gameVariablesJson = R"({"level_cap": 20, "skin_name": "dark", "ads_on": false})";
    profile.sessionKeepAliveMinutes = 10;
    server.State().SetDefaultStatus(profile);

    gameapi::status::FirstLaunchRequest launch;
    launch.set_package_id("com.felsor.bolts");
    launch.mutable_user()->mutable_idfv()->set_value("v1");
    launch.mutable_user()->mutable_idfa()->set_value("a1");
    std::string launchJson;
    ASSERT_TRUE(gameapi::WriteJson(launch, launchJson));
    auto first = Post("/android/first-launch?", launchJson);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body, "{}");

    auto status = ReadStatus(Post("/android/status/v2?", StatusBody("v1")));
    const auto users = server.State().Users();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(status.user_id(), users[0].userId);
    EXPECT_EQ(users[0].idfa, "a1");
    EXPECT_EQ(users[0].firstLaunches, 1);
    EXPECT_TRUE(status.is_ht());
    EXPECT_EQ(status.lft(), "12.5");
    EXPECT_EQ(status.ad_variant(), "B");
    EXPECT_EQ(status.progress_tracking().limit().value(), 3);
    EXPECT_EQ(status.session_keep_alive_interval_in_minutes(), 10);
    ASSERT_EQ(status.game_variables().fields().count("skin_name"), 1u);
    EXPECT_EQ(status.game_variables().fields().at("skin_name").string_value(), "dark");
    EXPECT_EQ(status.game_variables().fields().at("level_cap").number_value(), 20);

    // A known user id finds the user; another install is another user.
    EXPECT_EQ(ReadStatus(Post("/android/status/v2?", StatusBody("changed", status.user_id()))).user_id(),
              status.user_id());
    EXPECT_NE(ReadStatus(Post("/android/status/v2?", StatusBody("v2"))).user_id(), status.user_id());
    EXPECT_EQ(server.State().Users().size(), 2u);

    // Per-user flags.
    auto changed = server.State().FindUser(status.user_id())->status;
    changed.isHT = false;
    ASSERT_TRUE(server.State().SetUserStatus(status.user_id(), changed));
    EXPECT_FALSE(ReadStatus(Post("/android/status/v2?", StatusBody("v1"))).is_ht());
}

TEST_F(SandboxServerTest, UnreadableGameApiBodiesAreBadRequests) {
    const char* bodies[] = {"", "not json", R"({"packageId":"p","noSuchField":1})", R"({"gameVersion":"1"})"};
    for (const char* body : bodies) {
        EXPECT_EQ(Post("/android/status/v2?", body).status, 400) << body;
        EXPECT_EQ(Post("/android/first-launch?", body).status, 400) << body;
    }
    EXPECT_TRUE(server.State().Users().empty());
}

TEST(SandboxState, UsersSurviveARestartWithAStateFolder) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("sandbox-state-" + std::to_string(::getpid()) + "-" +
                      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::string oddIdfv = "v'); DROP TABLE users;--";
    std::string userId;
    {
        Sandbox::GameState state(dir);
        Sandbox::StatusProfile profile;
        profile.lft = "7";
        state.SetDefaultStatus(profile);
        userId = state.Status("com.felsor.bolts", oddIdfv, "", "").userId;
        state.FirstLaunch("com.felsor.bolts", oddIdfv, "a1", "");
    }
    {
        Sandbox::GameState state(dir);
        EXPECT_EQ(state.DefaultStatus().lft, "7");
        auto user = state.Status("com.felsor.bolts", oddIdfv, "", "");
        EXPECT_EQ(user.userId, userId);
        EXPECT_EQ(user.idfv, oddIdfv);
        EXPECT_EQ(user.idfa, "a1");
        EXPECT_EQ(user.statusRequests, 2);
        EXPECT_EQ(user.firstLaunches, 1);
        EXPECT_EQ(user.status.lft, "7");
    }
    {
        // In memory only: nothing is kept.
        Sandbox::GameState memory;
        EXPECT_TRUE(memory.Users().empty());
    }
    std::filesystem::remove_all(dir);
}

TEST(SandboxState, StoredProfileMembersOfTheWrongTypeOrRangeKeepTheirDefaults) {
    using Sandbox::StatusProfile;
    struct Case {
        const char* text;
        std::function<void(StatusProfile&)> expect; // applied to the default profile
    };
    const Case cases[] = {
        {R"({"lft":"2.5","isHT":true,"coinsBalance":12,"progressLimit":3})",
         [](StatusProfile& p) {
             p.lft = "2.5";
             p.isHT = true;
             p.coinsBalance = 12;
             p.progressLimit = 3;
         }},
        {R"({"lft":5,"adVariant":null,"gameVariables":{"a":1}})", [](StatusProfile&) {}},
        {R"({"isHT":1,"examinationRequired":"true","isCashoutEnabled":[true]})", [](StatusProfile&) {}},
        {R"({"sessionKeepAliveMinutes":1e300,"sessionBackgroundToleranceMinutes":2.5})",
         [](StatusProfile&) {}},
        {R"({"sessionKeepAliveMinutes":2147483648,"sessionBackgroundToleranceMinutes":-2147483649})",
         [](StatusProfile&) {}},
        {R"({"sessionKeepAliveMinutes":-5,"sessionBackgroundToleranceMinutes":2147483647})",
         [](StatusProfile& p) {
             p.sessionKeepAliveMinutes = -5;
             p.sessionBackgroundToleranceMinutes = 2147483647;
         }},
        {R"({"coinsBalance":9223372036854775808,"progressLimit":4294967299})", [](StatusProfile&) {}},
        {R"({"coinsBalance":-9223372036854775808,"progressLimit":-1})",
         [](StatusProfile& p) {
             p.coinsBalance = INT64_MIN;
             p.progressLimit = -1;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        StatusProfile expected;
        c.expect(expected);
        StatusProfile read;
        EXPECT_NO_THROW(read = Sandbox::GameState::ProfileFromJson(c.text));
        EXPECT_EQ(read, expected);
        EXPECT_EQ(Sandbox::GameState::ProfileFromJson(Sandbox::GameState::ProfileToJson(read)), read);
    }
    const std::string deep = R"({"lft":)" + std::string(100, '[') + std::string(100, ']') + "}";
    for (const std::string& text : {std::string("[1]"), std::string("nope"), deep})
        EXPECT_THROW(Sandbox::GameState::ProfileFromJson(text), std::runtime_error) << text.substr(0, 20);
}

void ExecSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(SandboxState, AStoredProfileThatCannotBeReadLeavesItsUserAtTheDefault) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("sandbox-damaged-" + std::to_string(::getpid()) + "-" +
                      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::string typed;
    std::string broken;
    {
        Sandbox::GameState state(dir);
        typed = state.Status("com.felsor.bolts", "v-1", "", "").userId;
        broken = state.Status("com.felsor.bolts", "v-2", "", "").userId;
    }
    ExecSql(dir / "sandbox.sqlite3",
            "UPDATE users SET status = '{\"lft\":5,\"isHT\":true}' WHERE user_id = '" + typed +
                "'; UPDATE users SET status = 'not json' WHERE user_id = '" + broken +
                "'; INSERT INTO settings (key, value) VALUES ('default_status', '[1]')");
    std::optional<Sandbox::GameState> state;
    ASSERT_NO_THROW(state.emplace(dir));
    ASSERT_EQ(state->Users().size(), 2u) << "the other users are kept";
    Sandbox::StatusProfile expected;
    expected.isHT = true;
    EXPECT_EQ(state->FindUser(typed)->status, expected);
    EXPECT_EQ(state->FindUser(broken)->status, Sandbox::StatusProfile{});
    EXPECT_EQ(state->DefaultStatus(), Sandbox::StatusProfile{});
    state.reset();
    std::filesystem::remove_all(dir);
}

// A game keeps running while the sandbox starts again over its folder: the install's key and
// the reports already taken are still known, so its next report is credited and a replay is not.
TEST(SandboxState, ScoreKeysAndTakenReportsSurviveARestartWithAStateFolder) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("sandbox-scores-" + std::to_string(::getpid()) + "-" +
                      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::string oddIdfv = "v'); DROP TABLE score_keys;--";
    using namespace std::string_literals;
    const std::string der = "\x30\x82\x00'x"s; // bytes, a NUL among them
    const std::string signature = "sig\x00'; DELETE FROM score_reports;--"s;
    std::string userId;
    {
        Sandbox::GameState state(dir);
        userId = state.Status("com.felsor.bolts", oddIdfv, "", "").userId;
        state.RegisterScoreKey("com.felsor.bolts", oddIdfv, "an older key");
        state.RegisterScoreKey("com.felsor.bolts", oddIdfv, der);
        const auto credit = state.TakeScoreReport(signature, userId, 3);
        EXPECT_FALSE(credit.replay);
        EXPECT_EQ(credit.total, 3);
        const auto unknown = state.TakeScoreReport("other", "nobody", 1);
        EXPECT_FALSE(unknown.replay);
        EXPECT_EQ(unknown.total, std::nullopt);
    }
    {
        Sandbox::GameState state(dir);
        EXPECT_EQ(state.ScoreKey("com.felsor.bolts", oddIdfv), der) << "the newest key, byte for byte";
        EXPECT_EQ(state.ScoreKey("com.felsor.bolts", "another"), std::nullopt);
        const auto again = state.TakeScoreReport(signature, userId, 3);
        EXPECT_TRUE(again.replay);
        EXPECT_EQ(state.FindUser(userId)->status.coinsBalance, 3) << "credited once, with its report";
        EXPECT_EQ(state.TakeScoreReport("other", userId, 2).total, 5) << "noted nothing for an unknown user";
    }
    {
        Sandbox::GameState memory;
        EXPECT_EQ(memory.ScoreKey("com.felsor.bolts", oddIdfv), std::nullopt);
    }
    std::filesystem::remove_all(dir);
}

TEST(SandboxState, CreditsGiveTheNewBalanceAndHoldAtTheLimitsOfItsRange) {
    Sandbox::GameState state;
    const std::string userId = state.Status("com.felsor.bolts", "v-1", "", "").userId;
    EXPECT_EQ(state.CreditCoins(userId, 5'000'000'000), 5'000'000'000);
    EXPECT_EQ(state.CreditCoins(userId, INT64_MAX), INT64_MAX);
    EXPECT_EQ(state.FindUser(userId)->status.coinsBalance, INT64_MAX);
    EXPECT_EQ(state.CreditCoins(userId, INT64_MIN), -1);
    EXPECT_EQ(state.CreditCoins(userId, INT64_MIN), INT64_MIN);
    EXPECT_EQ(state.CreditCoins("nobody", 1), std::nullopt);
}

} // namespace

namespace {

TEST_F(SandboxServerTest, TheSanityCheckNeedsThePackageAndEchoesTheVpnVerdict) {
    const auto auth = Basic("game:s3cret");
    EXPECT_EQ(Send(server.Port(), "GET", "/get/sanityCheck?gameVersion=1", "", auth).status, 400);
    EXPECT_EQ(Send(server.Port(), "GET", "/get/sanityCheck?package=p", "").status, 401);
    for (const auto& [header, vpn] : {std::pair{"vd: true", true}, std::pair{"vd: false", false}}) {
        auto reply = Send(server.Port(), "GET", "/get/sanityCheck?package=p&user_id=u", "", auth, {header});
        ASSERT_EQ(reply.status, 200) << reply.body;
        auto body = nlohmann::json::parse(reply.body);
        EXPECT_TRUE(body["isValidUser"].get<bool>());
        EXPECT_EQ(body["isUsingVpn"].get<bool>(), vpn);
    }
    auto region = Send(server.Port(), "GET", "/plarnest/location/attributes", "", auth);
    EXPECT_EQ(region.status, 200);
    EXPECT_TRUE(nlohmann::json::parse(region.body).is_object());
}

} // namespace
