#include <string>

#include <gtest/gtest.h>

#include "GameApiTestSupport.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-challenges.pb.h"
#include "tessorin/gameapi/game-data.pb.h"
#include "tessorin/gameapi/game-events.pb.h"
#include "tessorin/gameapi/game-messaging.pb.h"
#include "tessorin/gameapi/game-status.pb.h"

namespace api = tessorin::gameapi;
using gameapi_test::Bytes;

TEST(gameapi_Message, OneofFollowsTheLastMemberSet) {
    using api::events::GameEvent;
    GameEvent event;
    event.mutable_level_start()->set_index(3);
    event.mutable_level_complete()->set_index(4);
    EXPECT_EQ(event.payload_case(), GameEvent::kLevelComplete);
    EXPECT_FALSE(event.has_level_start());
    EXPECT_EQ(event.level_start().index(), 0) << "a member that is not current reads as its default";

    event.clear_payload();
    EXPECT_EQ(event.payload_case(), GameEvent::PAYLOAD_NOT_SET);
    EXPECT_EQ(api::ToString(event), "{}");

    api::ChallengeProgressRequest request;
    request.mutable_game_complete_total()->set_total_games_completed(9);
    request.mutable_game_complete_score()->set_score(2);
    EXPECT_EQ(request.progress_case(), api::ChallengeProgressRequest::kGameCompleteScore);
}

TEST(gameapi_Message, MergingFollowsProto3Rules) {
    using api::messaging::InGameMessage;
    InGameMessage target;
    target.set_id("x");
    target.mutable_countdown_timer()->set_value(5);
    target.mutable_balance_update_payload()->set_coins(10);

    InGameMessage other;
    ASSERT_TRUE(other.MergeFromString(Bytes({168, 1, 2})));     // unknown field 21
    other.set_body_text("hello");                               // a set plain field is copied
    other.mutable_countdown_timer()->set_value(0);              // a present default wrapper keeps the held 5
    other.mutable_icon_image()->set_value("");                  // and becomes present where none was held
    other.mutable_balance_update_payload()->set_coins_added(3); // the same case merges

    target.MergeFrom(other);
    EXPECT_EQ(target.id(), "x") << "an empty text never overwrites";
    EXPECT_EQ(target.body_text(), "hello");
    EXPECT_EQ(target.countdown_timer().value(), 5);
    EXPECT_TRUE(target.has_icon_image());
    EXPECT_EQ(target.balance_update_payload().coins(), 10);
    EXPECT_EQ(target.balance_update_payload().coins_added(), 3);
    EXPECT_EQ(target.GetReflection()->GetUnknownFields(target).field_count(), 1) << "the other's are added";

    // Another case switches and starts from an empty member.
    InGameMessage cashout;
    cashout.mutable_cashout_ready_payload()->set_user_currency_code("EUR");
    target.MergeFrom(cashout);
    EXPECT_EQ(target.payload_case(), InGameMessage::kCashoutReadyPayload);
    EXPECT_EQ(target.cashout_ready_payload().user_currency_code(), "EUR");

    // A message of defaults changes nothing.
    const InGameMessage before = target;
    InGameMessage defaults;
    defaults.set_type(api::messaging::BALANCE_UPDATE);
    target.MergeFrom(defaults);
    EXPECT_TRUE(api::Equals(target, before));

    // Lists append.
    api::data::FetchGameDataResponse list;
    list.add_results()->set_status(api::data::SUCCESS);
    api::data::FetchGameDataResponse more;
    more.add_results()->set_status(api::data::TIMEOUT);
    list.MergeFrom(more);
    ASSERT_EQ(list.results_size(), 2);
    EXPECT_EQ(list.results(1).status(), api::data::TIMEOUT);
}

TEST(gameapi_Message, EqualityCoversEveryPartAndTheHashAgrees) {
    using api::messaging::InGameMessage;
    InGameMessage message;
    ASSERT_TRUE(api::ParseBinary(Bytes({10, 1, 'a', 146, 3, 2, 8, 7, 160, 1, 5}), message).Ok());

    // A copy is equal, hashes alike, and shares no mutable part.
    InGameMessage copy = message;
    EXPECT_TRUE(api::Equals(copy, message));
    EXPECT_EQ(api::HashCode(copy), api::HashCode(message));
    copy.mutable_balance_update_payload()->set_coins(8);
    EXPECT_EQ(message.balance_update_payload().coins(), 7);
    EXPECT_FALSE(api::Equals(copy, message));

    // Unknown fields count.
    InGameMessage known = message;
    known.DiscardUnknownFields();
    EXPECT_FALSE(api::Equals(known, message));

    // A wrapper holding empty text differs from an absent one; presence is part of the value.
    InGameMessage absent, empty;
    empty.mutable_icon_image();
    EXPECT_FALSE(api::Equals(absent, empty));

    // Messages of two types are never equal, even when both are empty.
    EXPECT_FALSE(api::Equals(api::events::FirstLaunch(), api::events::FieldCleared()));

    // Map entries compare by key whatever their insertion order.
    api::status::GameStatusResponse first, second;
    (*first.mutable_game_variables()->mutable_fields())["a"].set_number_value(1);
    (*first.mutable_game_variables()->mutable_fields())["b"].set_string_value("x");
    (*second.mutable_game_variables()->mutable_fields())["b"].set_string_value("x");
    (*second.mutable_game_variables()->mutable_fields())["a"].set_number_value(1);
    EXPECT_TRUE(api::Equals(first, second));
    EXPECT_EQ(api::HashCode(first), api::HashCode(second));
}

TEST(gameapi_Message, ToStringIsTheDefaultJsonText) {
    api::messaging::InGameMessage message;
    message.set_id("m");
    message.mutable_balance_update_payload()->set_coins(1);
    std::string json;
    ASSERT_TRUE(api::WriteJson(message, json).Ok());
    EXPECT_EQ(api::ToString(message), json);
    EXPECT_EQ(json, R"({"id":"m","balanceUpdatePayload":{"coins":"1"}})");

    // A time the JSON form cannot hold still gives a diagnostic text.
    message.mutable_created_at()->set_seconds(-99999999999);
    EXPECT_FALSE(api::WriteJson(message, json).Ok());
    EXPECT_EQ(json, R"({"id":"m","balanceUpdatePayload":{"coins":"1"}})") << "a failed write leaves the text";
    EXPECT_EQ(api::ToString(message).front(), '<');
}
