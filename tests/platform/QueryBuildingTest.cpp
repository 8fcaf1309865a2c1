// The request address and what the sandbox receives: query order and text forms, encoding,
// "?" handling, signature, credentials and headers.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformTesting.h"
#include "Sandbox/Endpoints.h"
#include "api/requests/EmptyRecords.h"
#include "api/requests/WebRequestHelper.h"

namespace {

using TessorinApi::Requests::Prop;
using TessorinApi::Requests::WebRequestHelper;
using TessorinApi::Requests::Empty::EmptyRequest;

struct Sample {
    std::string first;
    std::string second;
    bool third = false;
    static auto Properties() {
        return std::make_tuple(Prop("first", &Sample::first), Prop("second", &Sample::second),
                               Prop("third", &Sample::third));
    }
};

// Declared in reverse alphabetical order, so a sorted query would show.
struct Mixed {
    std::string zText;
    std::optional<int> count;
    std::optional<bool> flag;
    int number = 0;
    bool plain = false;
    std::string aText;
    static auto Properties() {
        return std::make_tuple(Prop("z text", &Mixed::zText), Prop("count", &Mixed::count),
                               Prop("flag", &Mixed::flag), Prop("number", &Mixed::number),
                               Prop("plain", &Mixed::plain), Prop("aText", &Mixed::aText));
    }
};

Mixed M(std::string zText = "", std::optional<int> count = std::nullopt,
        std::optional<bool> flag = std::nullopt, int number = 0, bool plain = false, std::string aText = "") {
    return Mixed{std::move(zText), count, flag, number, plain, std::move(aText)};
}

struct Pair {
    std::string a;
    std::string b;
    static auto Properties() { return std::make_tuple(Prop("a", &Pair::a), Prop("b", &Pair::b)); }
};

struct AddressCase {
    const char* name;
    Mixed record;
    std::string base;
    std::string endpoint;
    std::string expected;
};

TEST(QueryBuilding, AddressTable) {
    const AddressCase cases[] = {
        {"unset optionals left out, zero and false written", M(), "B", "e", "B/e?number=0&plain=False"},
        {"optional zero and false written", M("", 0, false), "B", "e",
         "B/e?count=0&flag=False&number=0&plain=False"},
        {"declaration order kept", M("z", 7, true, 3, true, "a"), "B", "e",
         "B/e?z%20text=z&count=7&flag=True&number=3&plain=True&aText=a"},
        {"upper-case percent-encoding of UTF-8 bytes", M("a b+c%d/\xC3\xA9?&=~-._"), "B", "e",
         "B/e?z%20text=a%20b%2Bc%25d%2F%C3%A9%3F%26%3D~-._&number=0&plain=False"},
        {"empty base: the endpoint is the address", M(), "", "https://host/p",
         "https://host/p?number=0&plain=False"},
        {"slashes not merged", M(), "B", "/android/offers/v2/get-offers",
         "B//android/offers/v2/get-offers?number=0&plain=False"},
        {"endpoint with its own query", M(), "B", "e?x=1", "B/e?x=1?number=0&plain=False"},
        {"negative number", M("", -12), "B", "e", "B/e?count=-12&number=0&plain=False"},
    };
    for (const auto& c : cases) {
        WebRequestHelper<Mixed, std::string> helper(c.base, "");
        EXPECT_EQ(helper.BuildRequest(c.endpoint, c.record), c.expected) << c.name;
    }
}

TEST(QueryBuilding, ExampleOfTheTransport) {
    WebRequestHelper<Sample, std::string> helper("B", "");
    EXPECT_EQ(helper.BuildRequest("e", Sample{"a b", "", true}), "B/e?first=a%20b&third=True");
}

TEST(QueryBuilding, SignatureIsAppendedRawAfterTheQuery) {
    std::vector<std::string> signed_;
    auto signer = [&](const std::string& query) {
        signed_.push_back(query);
        return std::string("ab+/c==");
    };
    WebRequestHelper<Pair, std::string> helper("B", "");
    helper.WithSignature(signer, "signature");
    EXPECT_EQ(helper.BuildRequest("e", Pair{"1", "2"}), "B/e?a=1&b=2&signature=ab+/c==");
    ASSERT_EQ(signed_.size(), 1u);
    EXPECT_EQ(signed_[0], "a=1&b=2");

    // The "&" is written even when the query is empty.
    WebRequestHelper<EmptyRequest, std::string> empty("B", "");
    empty.WithSignature([](const std::string&) { return std::string("S"); }, "sig");
    EXPECT_EQ(empty.BuildRequest("e", EmptyRequest{}), "B/e?&sig=S");
}

TEST(QueryBuilding, RetriesAreTheTotalNumberOfAttempts) {
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {-3, 1}, {2, 2}, {5, 5}};
    for (auto [given, attempts] : cases) {
        WebRequestHelper<EmptyRequest, std::string> helper("B", "");
        EXPECT_EQ(helper.WithRetries(given).Retries(), attempts) << given;
    }
}

// ---------------------------------------------------------------- on the wire

class WireTest : public PlatformTesting::SandboxTest {
protected:
    template <class Request>
    void Get(WebRequestHelper<Request, std::string>& helper, const std::string& endpoint, Request payload) {
        done = false;
        runner->StartCoroutine(helper.PerformGetRequestCoroutine(
            endpoint, std::move(payload), [this](std::string body) { reply = body, done = true; },
            [this](const std::string& e) { error = e, done = true; }));
        ASSERT_TRUE(StepUntil([this] { return done; }));
    }
    template <class Request>
    void Post(WebRequestHelper<Request, std::string>& helper, const std::string& endpoint, Request payload,
              const std::string& json) {
        done = false;
        runner->StartCoroutine(helper.PerformPostRequestCoroutine(
            endpoint, std::move(payload), json, [this](std::string body) { reply = body, done = true; },
            [this](const std::string& e) { error = e, done = true; }));
        ASSERT_TRUE(StepUntil([this] { return done; }));
    }
    Sandbox::Request Last() {
        auto all = server.Requests();
        return all.empty() ? Sandbox::Request{} : all.back();
    }

    bool done = false;
    std::string reply;
    std::string error;
};

TEST_F(WireTest, GetTrimsTheQuestionMarkAndPostKeepsIt) {
    WebRequestHelper<EmptyRequest, std::string> helper(server.BaseUrl(), "");
    Get(helper, "echo", EmptyRequest{});
    EXPECT_EQ(Last().target, "/echo");
    Post(helper, "echo", EmptyRequest{}, "{}");
    EXPECT_EQ(Last().target, "/echo?");
    EXPECT_TRUE(error.empty()) << error;
}

TEST_F(WireTest, QueryArrivesEncodedAndDecodesBack) {
    WebRequestHelper<Mixed, std::string> helper(server.BaseUrl(), "");
    helper.WithSignature([](const std::string&) { return std::string("x+y/z=="); }, "signature");
    Get(helper, "echo", M("1+1 \xC3\xA9", std::nullopt, false));
    const auto request = Last();
    EXPECT_EQ(request.target,
              "/echo?z%20text=1%2B1%20%C3%A9&flag=False&number=0&plain=False&signature=x+y/z==");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(request.QueryPairs(), (Pairs{{"z text", "1+1 \xC3\xA9"},
                                           {"flag", "False"},
                                           {"number", "0"},
                                           {"plain", "False"},
                                           {"signature", "x+y/z=="}}));
}

TEST_F(WireTest, DoubleSlashReachesTheSandboxAsSent) {
    server.Routes().Add("POST", "//android/offers/v2/get-offers",
                        [](const Sandbox::Request&) { return Sandbox::Reply::Json("{\"offers\":[]}"); });
    WebRequestHelper<EmptyRequest, std::string> helper(server.BaseUrl(), server.CredentialText());
    Post(helper, "/android/offers/v2/get-offers", EmptyRequest{}, "{}");
    EXPECT_EQ(Last().target, "//android/offers/v2/get-offers?");
    EXPECT_EQ(reply, "{\"offers\":[]}");
}

TEST_F(WireTest, CredentialsAndHeadersByMethod) {
    struct Case {
        const char* name;
        std::string credentials;
        bool post;
        std::optional<std::string> authorization;
        bool customHeaderSent;
    };
    const Case cases[] = {
        {"GET with credentials", "dXNlcjpwYXNz", false, "Basic dXNlcjpwYXNz", true},
        {"GET without credentials", "", false, std::nullopt, true},
        {"POST with credentials", "dXNlcjpwYXNz", true, "Basic dXNlcjpwYXNz", false},
        {"POST without credentials", "", true, std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto headers = std::make_shared<WebRequestHelper<EmptyRequest, std::string>::Headers>();
        (*headers)["X-Check"] = "one";
        WebRequestHelper<EmptyRequest, std::string> helper(server.BaseUrl(), c.credentials);
        helper.WithHeaders(headers);
        // The caller's map is held: a change after WithHeaders is sent.
        (*headers)["X-Later"] = "two";
        if (c.post)
            Post(helper, "echo", EmptyRequest{}, "{\"k\":\"v\"}");
        else
            Get(helper, "echo", EmptyRequest{});
        const auto request = Last();
        EXPECT_EQ(request.Header("Authorization"), c.authorization) << c.name;
        EXPECT_EQ(request.Header("X-Check").has_value(), c.customHeaderSent) << c.name;
        EXPECT_EQ(request.Header("X-Later").has_value(), c.customHeaderSent) << c.name;
        if (c.post) {
            EXPECT_EQ(request.body, "{\"k\":\"v\"}") << c.name;
            EXPECT_EQ(request.Header("Content-Type"), "application/json") << c.name;
        }
    }
}

TEST_F(WireTest, CustomHeadersGoOutInTheCallersOrder) {
    using Helper = WebRequestHelper<EmptyRequest, std::string>;
    auto headers = std::make_shared<Helper::Headers>();
    (*headers)["X-Zulu"] = "1";
    (*headers)["X-Alpha"] = "2";
    (*headers)["X-Mike"] = "3";
    (*headers)["X-Zulu"] = "4"; // set again, it keeps its place
    Helper helper(server.BaseUrl(), "dXNlcjpwYXNz");
    helper.WithHeaders(headers);
    Get(helper, "echo", EmptyRequest{});
    std::vector<std::string> sent;
    for (const auto& [name, value] : Last().headers)
        if (name.rfind("X-", 0) == 0 || name == "Authorization") sent.push_back(name + ": " + value);
    EXPECT_EQ(sent, (std::vector<std::string>{"Authorization: Basic dXNlcjpwYXNz", "X-Zulu: 4", "X-Alpha: 2",
                                              "X-Mike: 3"}));
}

TEST_F(WireTest, FailingSignerReachesTheErrorCallbackAndSendsNothing) {
    auto broken = [](const std::string&) -> std::string { throw std::runtime_error("no key"); };
    WebRequestHelper<Pair, std::string> helper(server.BaseUrl(), "");
    helper.WithSignature(broken, "signature");

    Get(helper, "echo", Pair{"1", "2"});
    EXPECT_EQ(error, "[PerformGetRequestCoroutine] Error: Failed to build the request address: no key");
    error.clear();
    Post(helper, "echo", Pair{"1", "2"}, "{}");
    EXPECT_EQ(error, "Failed to build the request address: no key");
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(logs.Messages(Engine::LogLevel::Error).size(), 2u);
}

} // namespace
