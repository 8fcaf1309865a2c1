/*
 * Checks the JSON form of protobuf messages by writing them with WriteJson, reading text with
 * ParseJson and comparing messages with Equals. The two table-driven tests pair a text with a
 * builder that fills a message through its generated setters, then run one loop over the table. A
 * builder is called twice per case, once for the reference message and once for a second object of
 * the same type, which is cleared and parsed into. The remaining tests parse text directly and
 * look at what is skipped, what fails and what the target holds afterwards. A failed parse must
 * leave a target as it was, so several targets are filled beforehand.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GameApiTestSupport.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-challenges.pb.h"
#include "tessorin/gameapi/game-data.pb.h"
#include "tessorin/gameapi/game-events.pb.h"
#include "tessorin/gameapi/game-messaging.pb.h"
#include "tessorin/gameapi/game-offer.pb.h"
#include "tessorin/gameapi/game-status.pb.h"

namespace pb = google::protobuf;
namespace api = tessorin::gameapi;
using api::JsonRead;
using api::JsonWrite;
using gameapi_test::Bytes;

namespace {

using Make = std::function<std::unique_ptr<pb::Message>()>;

// Turns a fill function into a factory that hides the message type, so one table can mix types. T
// has to be named at the call, because it cannot be deduced from a lambda; naming it also settles
// what auto& means in the generic lambdas passed in.
template <class T> Make Build(std::function<void(T&)> fill) {
    // Captured by copy, since the factory runs long after Build has returned. Each call creates
    // and fills a new message, so two messages from one factory share nothing.
    return [fill] {
        auto message = std::make_unique<T>();
        fill(*message);
        return message;
    };
}

// Seconds since the Unix epoch for 2024-05-01T10:00:00Z: 19844 days * 86400 + 36000.
constexpr std::int64_t kMay1st10hUtc = 1714557600;

} // namespace

TEST(gameapi_Json, GoldenTextsAreWritten) {
    struct Case {
        const char* name;
        Make make;
        JsonWrite mode;
        std::string json;
    };
    // Expected texts are compared character by character, so member order and the lack of spaces
    // count as well as the values.
    const Case cases[] = {
        {"an empty message", Build<api::events::FirstLaunch>([](auto&) {}), JsonWrite::Default, "{}"},
        {"a user without ids", Build<api::UserIds>([](auto&) {}), JsonWrite::Default, "{}"},
        {"present empty ids are written", Build<api::UserIds>([](auto& m) {
             // Calling mutable_idfv() is what makes the wrapper present; the empty value alone
             // would not show. Without these calls the result is the {} of the case above.
             m.mutable_idfv()->set_value("");
             m.mutable_idfa()->set_value("");
             m.mutable_user_id()->set_value("");
         }),
         JsonWrite::Default, R"({"idfv":"","idfa":"","userId":""})"},
        {"a status request: lowerCamel names, enum by name, bare wrapper",
         Build<api::status::GameStatusRequest>([](auto& m) {
             m.set_package_id("com.example.bolts");
             m.set_game_version("1.4.0");
             m.mutable_user()->mutable_user_id()->set_value("u-1");
             m.set_platform(api::ANDROID);
             m.mutable_sdk_version()->set_value("2.1.0");
         }),
         JsonWrite::Default,
         R"({"packageId":"com.example.bolts","gameVersion":"1.4.0","user":{"userId":"u-1"},"platform":"ANDROID",)"
         R"("sdkVersion":"2.1.0"})"},
        {"a repeated enum as an array of names", Build<api::data::FetchGameDataRequest>([](auto& m) {
             // A repeated field keeps the order in which its values were added, so the names must
             // appear in this order.
             m.add_desired_data_in_response(api::data::ACCOUNT_BALANCE);
             m.add_desired_data_in_response(api::data::CASHOUT_DATA);
             m.add_desired_data_in_response(api::data::EARNINGS_DATA);
         }),
         JsonWrite::Default,
         R"({"desiredDataInResponse":["ACCOUNT_BALANCE","CASHOUT_DATA","EARNINGS_DATA"]})"},
        {"int64 as strings", Build<api::messaging::BalanceUpdatePayload>([](auto& m) {
             // 5000000000 does not fit in 32 bits, and a JSON reader that keeps numbers as doubles
             // loses exactness above 2^53. The quotes follow from the field's type and not from
             // its size, which is why 20 is quoted too.
             m.set_coins(5000000000);
             m.set_coins_added(20);
         }),
         JsonWrite::Default, R"({"coins":"5000000000","coinsAdded":"20"})"},
        {"present wrappers at their defaults", Build<api::data::CashoutData>([](auto& m) {
             m.mutable_is_cashout_enabled()->set_value(false);
             // This 0 is written bare, while the Int64Value 0 in the next case is written as "0":
             // the width of the wrapped type decides.
             m.mutable_next_cashout_in_seconds()->set_value(0);
             m.mutable_cashout_deep_link()->set_value("");
         }),
         JsonWrite::Default, R"({"isCashoutEnabled":false,"nextCashoutInSeconds":0,"cashoutDeepLink":""})"},
        {"a present Int64Value 0 is a string",
         Build<api::data::AccountBalance>([](auto& m) { m.mutable_coins_balance()->set_value(0); }),
         JsonWrite::Default, R"({"coinsBalance":"0"})"},
        {"a level completion with score 0 and stars 0", Build<api::events::LevelComplete>([](auto& m) {
             m.mutable_score()->set_value(0);
             m.mutable_stars()->set_value(0);
         }),
         JsonWrite::Default, R"({"score":0,"stars":0})"},
        {"an empty payload is present",
         Build<api::events::GameEvent>([](auto& m) { m.mutable_first_launch(); }), JsonWrite::Default,
         R"({"firstLaunch":{}})"},
        {"an envelope: header in field order, then the payload", Build<api::events::GameEvent>([](auto& m) {
             m.set_package_id("p");
             // No field is set on the user, yet the access alone makes it present, hence "user":{}
             // in the text.
             m.mutable_user();
             m.set_session_id("s");
             m.set_platform(api::IOS);
             m.mutable_event_timestamp()->set_seconds(kMay1st10hUtc);
             // Half a second is written as .500, because fractions come in groups of three digits.
             m.mutable_event_timestamp()->set_nanos(500000000);
             m.mutable_level_complete()->set_index(12);
         }),
         JsonWrite::Default,
         R"({"packageId":"p","user":{},"sessionId":"s","platform":"IOS","eventTimestamp":"2024-05-01T10:00:00.500Z",)"
         R"("levelComplete":{"index":12}})"},
        {"a progress member between user and platform", Build<api::ChallengeProgressRequest>([](auto& m) {
             // A message does not remember the order of its setter calls. The progress member
             // stands between user and platform because of the schema, so it is not moved to the
             // end as a payload.
             m.mutable_user();
             m.mutable_game_complete_score()->set_score(4);
             m.set_platform(api::ANDROID);
         }),
         JsonWrite::Default, R"({"user":{},"gameCompleteScore":{"score":4},"platform":"ANDROID"})"},
        {"a duration as seconds", Build<api::events::SessionEnd>([](auto& m) {
             m.mutable_length()->set_seconds(90);
             m.mutable_length()->set_nanos(500000000);
         }),
         JsonWrite::Default, R"({"length":"90.500s"})"},
        {"an amount: bytes as base64", Build<api::DecimalValue>([](auto& m) {
             m.set_scale(2);
             // The raw bytes are encoded in stored order: 39 30 is 00111001 00110000, which splits
             // into 001110, 010011 and 0000 padded to 000000. These are 14, 19 and 0, or O, T and
             // A, and one = fills the group of four.
             m.set_value(Bytes({0x39, 0x30}));
         }),
         JsonWrite::Default, R"({"scale":2,"value":"OTA="})"},
        {"an enum number without a name is a number",
         Build<api::offers::Offer>([](auto& m) { m.set_type(static_cast<api::offers::OfferType>(42)); }),
         JsonWrite::Default, R"({"type":42})"},
        {"a user offer with its configuration", Build<api::offers::UserOffer>([](auto& m) {
             m.set_id(7);
             m.set_type(api::offers::REWARDED_VIDEO);
             m.set_coins_to_earn(50);
             m.set_offer_id(3);
             // Nanos stay 0, so the time is written without a fraction, unlike the .500Z of the
             // envelope case.
             m.mutable_expires_at()->set_seconds(kMay1st10hUtc);
             m.mutable_rewarded_video_offer_configuration()->set_placement_id("bonus");
         }),
         JsonWrite::Default,
         R"({"id":7,"type":"REWARDED_VIDEO","coinsToEarn":50,"offerId":3,"expiresAt":"2024-05-01T10:00:00Z",)"
         R"("rewardedVideoOfferConfiguration":{"placementId":"bonus"}})"},
        {"the offer-state update with default values",
         Build<api::offers::UpdateUserOfferStateRequest>(
             [](auto& m) { m.mutable_user_id()->mutable_user_id()->set_value("u"); }),
         JsonWrite::WithDefaultValues,
         R"({"userId":{"userId":"u"},"offerId":0,"offerAction":"DISMISS","packageId":"","gameVersion":""})"},
        {"default values include empty lists, not absent messages",
         Build<api::data::FetchGameDataRequest>([](auto&) {}), JsonWrite::WithDefaultValues,
         R"({"platform":"UNKNOWN","packageId":"","gameVersion":"","desiredDataInResponse":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto message = c.make();
        // The starting text would still be visible if the writer appended to the string instead of
        // replacing it.
        std::string json = "unchanged";
        const api::CodecResult result = api::WriteJson(*message, json, c.mode);
        // ASSERT leaves the whole test function, so a failure here also ends the run for the cases
        // that follow.
        ASSERT_TRUE(result.Ok()) << result.Error();
        EXPECT_EQ(json, c.json);

        // Every written text reads back to an equal message.
        const auto back = c.make();
        // The factory is used here just to get an object of the right type. Without Clear the
        // message would already equal the original, and a parser that did nothing would pass.
        back->Clear();
        ASSERT_TRUE(api::ParseJson(json, *back).Ok());
        // This holds for the texts with default values too: a plain proto3 field read as 0 or ""
        // is the same as one that was not set, while an absent message was not written at all.
        EXPECT_TRUE(api::Equals(*back, *message)) << back->DebugString();
    }
}

TEST(gameapi_Json, RepliesAreReadAsTheServerSendsThem) {
    struct Case {
        const char* name;
        std::string json;
        Make expected;
    };
    using api::messaging::FetchInGameMessagesResponse;
    // Shared by three cases, so quoted numbers, bare numbers and schema spelling must all lead to
    // the same message.
    const auto pulledBalance = Build<FetchInGameMessagesResponse>([](auto& m) {
        auto* message = m.add_messages();
        message->set_id("m1");
        message->mutable_balance_update_payload()->set_coins(120);
        message->mutable_balance_update_payload()->set_coins_added(20);
    });
    const Case cases[] = {
        {"int64 as strings",
         R"({"messages":[{"id":"m1","balanceUpdatePayload":{"coins":"120","coinsAdded":"20"}}]})",
         pulledBalance},
        {"int64 as numbers",
         R"({"messages":[{"id":"m1","balanceUpdatePayload":{"coins":120,"coinsAdded":20}}]})", pulledBalance},
        {"names as the schema spells them",
         R"({"messages":[{"id":"m1","balance_update_payload":{"coins":"120","coins_added":"20"}}]})",
         pulledBalance},
        {"an empty reply", "{}", Build<FetchInGameMessagesResponse>([](auto&) {})},
        {"null is absent", R"({"messages":[{"id":"m","iconImage":null,"countdownTimer":null}]})",
         Build<FetchInGameMessagesResponse>([](auto& m) { m.add_messages()->set_id("m"); })},
        {"an enum by number, also one the enum does not name", R"({"messages":[{"type":1},{"type":7}]})",
         Build<FetchInGameMessagesResponse>([](auto& m) {
             m.add_messages()->set_type(api::messaging::CASHOUT_READY);
             // The cast is needed because 7 has no name in the enum. Proto3 enums are open, so the
             // number is kept and not replaced by the default.
             m.add_messages()->set_type(static_cast<api::messaging::InGameMessageType>(7));
         })},
        {"a timestamp with an offset is taken in UTC",
         R"({"userOffers":[{"id":1,"expiresAt":"2024-05-01T12:00:00+02:00"}]})",
         Build<api::offers::GetUserOffersResponse>([](auto& m) {
             auto* offer = m.add_user_offers();
             offer->set_id(1);
             // 12:00 at +02:00 is 10:00 UTC, so the offset is applied and then forgotten; the
             // message holds seconds and nanos alone.
             offer->mutable_expires_at()->set_seconds(kMay1st10hUtc);
         })},
        {"the poc configuration member lacks the word offer",
         R"({"userOffer":{"type":"POC_GAMES_INACTIVITY","pocGamesInactivityConfiguration":{"placementId":"x"}}})",
         Build<api::offers::CreateUserOfferResponse>([](auto& m) {
             m.mutable_user_offer()->set_type(api::offers::POC_GAMES_INACTIVITY);
             m.mutable_user_offer()->mutable_poc_games_inactivity_configuration()->set_placement_id("x");
         })},
        {"an empty member still names the case", R"({"results":[{"status":"TIMEOUT","earningsData":{}}]})",
         Build<api::data::FetchGameDataResponse>([](auto& m) {
             auto* result = m.add_results();
             result->set_status(api::data::TIMEOUT);
             // Selects the member without filling it. Equals counts presence, so a reader that
             // dropped the empty {} would fail here.
             result->mutable_earnings_data();
         })},
        {"game data with wrappers and an amount",
         R"({"results":[{"status":"SUCCESS","accountBalance":{"coinsBalance":"1500"}},)"
         R"({"status":"SUCCESS","earningsData":{"amountUsd":{"scale":2,"value":"OTA="},"userCurrencyCode":""}}]})",
         Build<api::data::FetchGameDataResponse>([](auto& m) {
             auto* balance = m.add_results();
             balance->set_status(api::data::SUCCESS);
             balance->mutable_account_balance()->mutable_coins_balance()->set_value(1500);
             auto* earnings = m.add_results();
             earnings->set_status(api::data::SUCCESS);
             earnings->mutable_earnings_data()->mutable_amount_usd()->set_scale(2);
             earnings->mutable_earnings_data()->mutable_amount_usd()->set_value(Bytes({0x39, 0x30}));
             // Present with empty text, which differs from an absent wrapper; the "" in the reply
             // must not be read as no value.
             earnings->mutable_earnings_data()->mutable_user_currency_code()->set_value("");
         })},
        {"a status reply: a present limit of 0, game variables, int64 as a number",
         R"({"userId":"u-9","isHt":true,"progressTracking":{"limit":0},)"
         R"("gameVariables":{"skin":"night","level_cap":40,"ads":false},)"
         R"("collectibleDropConfig":{"eventId":"e","endTimestamp":1714557600000},)"
         R"("sessionKeepAliveIntervalInMinutes":5})",
         Build<api::status::GameStatusResponse>([](auto& m) {
             m.set_user_id("u-9");
             m.set_is_ht(true);
             m.mutable_progress_tracking()->mutable_limit()->set_value(0);
             // The reference matters: a plain auto would copy the map, and the entries below would
             // never reach the message.
             auto& vars = *m.mutable_game_variables()->mutable_fields();
             vars["skin"].set_string_value("night");
             // level_cap is a map key and not a field name, so it keeps its underscore. A number
             // in a Struct is held as a double.
             vars["level_cap"].set_number_value(40);
             vars["ads"].set_bool_value(false);
             m.mutable_collectible_drop_config()->set_event_id("e");
             // Milliseconds in a plain integer field, here kMay1st10hUtc * 1000, and not a
             // Timestamp like expires_at. It is beyond 32 bits and is sent without quotes.
             m.mutable_collectible_drop_config()->set_end_timestamp(1714557600000);
             m.set_session_keep_alive_interval_in_minutes(5);
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto expected = c.expected();
        const auto parsed = c.expected();
        // Emptied so that the comparison below sees what the parser stored and not what the
        // factory filled in.
        parsed->Clear();
        const api::CodecResult result = api::ParseJson(c.json, *parsed, JsonRead::IgnoreUnknownFields);
        ASSERT_TRUE(result.Ok()) << result.Error();
        EXPECT_TRUE(api::Equals(*parsed, *expected)) << parsed->DebugString();
    }
}

TEST(gameapi_Json, UnknownMembersAreSkippedOnlyWhenAsked) {
    const std::string reply = R"({"userId":"u","newFlag":true,"progressTracking":{"limit":3,"window":"7d"}})";
    api::status::GameStatusResponse status;
    const api::CodecResult skipped = api::ParseJson(reply, status, JsonRead::IgnoreUnknownFields);
    ASSERT_TRUE(skipped.Ok()) << skipped.Error();
    EXPECT_EQ(status.user_id(), "u");
    // The unknown "window" sits beside limit in a nested object, so skipping has to work below the
    // top level without losing its neighbours.
    EXPECT_EQ(status.progress_tracking().limit().value(), 3);

    api::status::GameStatusResponse strict;
    // The same text must fail here, which shows that the mode alone decides.
    EXPECT_FALSE(api::ParseJson(reply, strict, JsonRead::Strict).Ok());

    // Skipped members leave nothing behind, whatever their name or value (the stock reader fails on
    // the first and keeps a stray field for the second).
    api::data::FetchGameDataResponse data;
    const api::CodecResult odd = api::ParseJson(
        R"({"":{"a":1},"results":[{"status":"SUCCESS","":{"x":[]}}]})", data, JsonRead::IgnoreUnknownFields);
    ASSERT_TRUE(odd.Ok()) << odd.Error();
    api::data::FetchGameDataResponse expected;
    expected.add_results()->set_status(api::data::SUCCESS);
    // Equals also compares unknown fields, so a stray one left by a skipped member would show up
    // here.
    EXPECT_TRUE(api::Equals(data, expected)) << data.DebugString();
}

// The stock reader drops an unknown name when it skips unknown members; here it is an error in both modes.
TEST(gameapi_Json, AnEnumNameTheEnumLacksIsAnError) {
    // An unlisted name after a valid element, a listed name in the wrong case, and a number inside
    // quotes. A bare number is accepted even without a name, as the 7 in the reply cases shows.
    const std::string texts[] = {
        R"({"results":[{"status":"SUCCESS"},{"status":"PARTIAL"}]})",
        R"({"results":[{"status":"success"}]})",
        R"({"results":[{"status":"1"}]})",
    };
    for (const std::string& text : texts) {
        for (JsonRead mode : {JsonRead::Strict, JsonRead::IgnoreUnknownFields}) {
            SCOPED_TRACE(text);
            api::data::FetchGameDataResponse target;
            // ERROR occurs in none of the texts, so finding it afterwards proves the entry is the
            // old one. In the first text a valid SUCCESS comes before the bad name, so storing
            // elements as they are read would change the size or the status.
            target.add_results()->set_status(api::data::ERROR);
            const api::CodecResult result = api::ParseJson(text, target, mode);
            ASSERT_FALSE(result.Ok());
            EXPECT_NE(result.Error().find("tessorin.gameapi.data.Status"), std::string::npos)
                << result.Error();
            ASSERT_EQ(target.results_size(), 1);
            EXPECT_EQ(target.results(0).status(), api::data::ERROR);
        }
    }
    api::data::FetchGameDataRequest request;
    const api::CodecResult listed = api::ParseJson(
        R"({"desiredDataInResponse":["ACCOUNT_BALANCE","WALLET"]})", request, JsonRead::IgnoreUnknownFields);
    EXPECT_FALSE(listed.Ok());
    // The error gives the path to the bad value: ACCOUNT_BALANCE at index 0 is accepted, WALLET at
    // index 1 is not.
    EXPECT_NE(listed.Error().find("desiredDataInResponse[1]"), std::string::npos) << listed.Error();
}

TEST(gameapi_Json, TextThatDoesNotParseFailsAndLeavesTheTarget) {
    // The first four are wrong as a document: empty, unclosed, an array at the top, and a second
    // value after the first. The others are well-formed JSON up to the last, but break the
    // mapping: a wrapper or timestamp given as an object, a value of the wrong kind, or two
    // payload members at once. The last holds the byte FF, which cannot occur in UTF-8.
    const std::string texts[] = {
        "",
        "{",
        "[]",
        "{} {}",
        R"({"messages":{}})",
        R"({"messages":[null]})",
        R"({"messages":[{"countdownTimer":{"value":3}}]})",
        R"({"messages":[{"createdAt":{}}]})",
        R"({"messages":[{"type":true}]})",
        R"({"messages":[{"id":5}]})",
        R"({"messages":[{"balanceUpdatePayload":{"coins":"12x"}}]})",
        R"({"messages":[{"createdAt":"yesterday"}]})",
        R"({"messages":[{"balanceUpdatePayload":{},"cashoutReadyPayload":{}}]})",
        "{\"messages\":[{\"id\":\"\xFF\"}]}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        api::messaging::FetchInGameMessagesResponse target;
        target.add_messages()->set_id("kept");
        // The lenient mode is used on purpose: it forgives unknown members, but not bad values for
        // known ones.
        const api::CodecResult result = api::ParseJson(text, target, JsonRead::IgnoreUnknownFields);
        EXPECT_FALSE(result.Ok());
        EXPECT_FALSE(result.Error().empty());
        ASSERT_EQ(target.messages_size(), 1);
        EXPECT_EQ(target.messages(0).id(), "kept");
    }
}

// Free-form game variables may nest; text nested far too deep fails instead of exhausting the stack.
TEST(gameapi_Json, DeepNestingFailsCleanly) {
    const std::size_t depth = 300000;
    // The brackets are balanced, so depth is the one reason to refuse this text. userId comes
    // first, so a reader that stored fields as it went would have set it before failing.
    const std::string text =
        R"({"userId":"u","gameVariables":{"a":)" + std::string(depth, '[') + std::string(depth, ']') + "}}";
    api::status::GameStatusResponse status;
    const api::CodecResult result = api::ParseJson(text, status, JsonRead::IgnoreUnknownFields);
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(status.user_id().empty());

    const std::string nested = R"({"gameVariables":{"a":[[{"b":[1]}]]}})";
    ASSERT_TRUE(api::ParseJson(nested, status).Ok());
    // The outer list has one element, the inner list; the limit must leave such modest nesting
    // alone.
    EXPECT_EQ(status.game_variables().fields().at("a").list_value().values_size(), 1);
}

TEST(gameapi_Json, TextNestedTooDeepIsRefusedAsItIsRead) {
    api::status::GameStatusResponse status;
    const std::string deep =
        R"({"gameVariables":{"v":)" + std::string(100000, '[') + std::string(100000, ']') + "}}";
    const api::CodecResult result = api::ParseJson(deep, status, JsonRead::IgnoreUnknownFields);
    ASSERT_FALSE(result.Ok());
    // Compared as a whole, unlike the searches above, so a failure for some other reason does not
    // pass. The text contains the limit, and changing that limit means changing this line.
    EXPECT_EQ(result.Error(),
              "invalid JSON for tessorin.gameapi.status.GameStatusResponse: nested deeper than 100 levels");
}
