/*
 * Pins the binary form of the game API messages byte by byte, for writing and for reading. Most
 * tests walk a table whose entries pair a maker, which produces a message of some type, with wire
 * bytes. Encode writes through protobuf's own serializer, while Decode and the tables read through
 * ParseBinary, the codec call being tested. Beyond the plain round trip, the tests fix what
 * happens to repeated records, unknown fields and malformed input, including that a failed parse
 * leaves its target as it was.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GameApiTestSupport.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-challenges.pb.h"
#include "tessorin/gameapi/game-collectibles.pb.h"
#include "tessorin/gameapi/game-data.pb.h"
#include "tessorin/gameapi/game-events.pb.h"
#include "tessorin/gameapi/game-messaging.pb.h"
#include "tessorin/gameapi/game-offer.pb.h"

namespace pb = google::protobuf;
namespace api = tessorin::gameapi;
using gameapi_test::Bytes;
using gameapi_test::Hex;

namespace {

using Make = std::function<std::unique_ptr<pb::Message>()>;

// Hides the message type behind a common signature, so one table can mix types. T is named by the
// caller, which is what lets the fillers take auto&. Every call of the maker creates a new message
// and fills it again.
template <class T> Make Build(std::function<void(T&)> fill) {
    return [fill] {
        auto message = std::make_unique<T>();
        fill(*message);
        return message;
    };
}

// Uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a value.
std::string Encode(const pb::Message& message) {
    std::string bytes;
    EXPECT_TRUE(message.SerializeToString(&bytes));
    return bytes;
}

// A failed parse is recorded with the codec's error, but the message is still returned and the
// caller's checks run on.
template <class T> T Decode(const std::string& bytes) {
    T message;
    const api::CodecResult result = api::ParseBinary(bytes, message);
    EXPECT_TRUE(result.Ok()) << result.Error();
    return message;
}

} // namespace

// Messages as the Parts list them, their exact bytes, and back.
TEST(gameapi_Binary, GoldenBytesWriteAndReadBack) {
    struct Case {
        const char* name;
        Make make;
        std::string bytes;
    };
    // A record starts with a tag, field number x 8 + wire type, where 0 is a varint and 2 is a
    // length followed by that many bytes. So 48 is field 6 as a varint and 50 is field 6 with a
    // length. Varints carry seven bits a byte, lowest first: 154, 7 is 26 + 7 x 128 = 922 = 115 x
    // 8 + 2. A negative int32 is widened to 64 bits first, hence its ten bytes.
    const Case cases[] = {
        {"an empty message writes nothing",
         Build<api::collectibles::CollectibleDropClaimRequest>([](auto&) {}), ""},
        {"platform alone",
         Build<api::collectibles::CollectibleDropClaimRequest>([](auto& m) { m.set_platform(api::ANDROID); }),
         Bytes({48, 2})},
        {"a repeated enum is packed", Build<api::data::FetchGameDataRequest>([](auto& m) {
             // The three values 1, 2 and 3 share one tag and one length instead of repeating the
             // tag.
             m.add_desired_data_in_response(api::data::ACCOUNT_BALANCE);
             m.add_desired_data_in_response(api::data::CASHOUT_DATA);
             m.add_desired_data_in_response(api::data::EARNINGS_DATA);
         }),
         Bytes({50, 3, 1, 2, 3})},
        {"a present wrapper holding 0 is a tag and an empty body",
         Build<api::messaging::InGameMessage>([](auto& m) { m.mutable_countdown_timer()->set_value(0); }),
         Bytes({98, 0})},
        {"a present wrapper holding empty text likewise",
         Build<api::UserIds>([](auto& m) { m.mutable_idfv()->set_value(""); }), Bytes({10, 0})},
        {"a level completion with score 0 and stars 0", Build<api::events::LevelComplete>([](auto& m) {
             m.mutable_score()->set_value(0);
             m.mutable_stars()->set_value(0);
             // A plain enum at its default leaves no bytes, unlike the two wrapped zeros above,
             // which stay visible as present.
             m.set_difficulty(api::NONE);
         }),
         Bytes({18, 0, 26, 0})},
        {"the same with index 12", Build<api::events::LevelComplete>([](auto& m) {
             m.set_index(12);
             m.mutable_score()->set_value(0);
             m.mutable_stars()->set_value(0);
         }),
         Bytes({8, 12, 18, 0, 26, 0})},
        {"an empty payload is present",
         Build<api::events::GameEvent>([](auto& m) { m.mutable_first_launch(); }), Bytes({154, 6, 0})},
        {"the keep-alive payload is member 115",
         Build<api::events::GameEvent>([](auto& m) { m.mutable_session_keep_alive(); }), Bytes({154, 7, 0})},
        {"the loot payload is member 114",
         Build<api::events::GameEvent>([](auto& m) { m.mutable_loot_collected()->add_unit()->set_num(2); }),
         Bytes({146, 7, 4, 10, 2, 16, 2})},
        {"a negative int32 takes ten bytes", Build<api::offers::Offer>([](auto& m) { m.set_id(-1); }),
         Bytes({8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
        {"a balance update frame", Build<api::messaging::InGameMessage>([](auto& m) {
             m.set_id("m");
             // The tag 146, 3 is 18 + 3 x 128 = 402, field 50 with a length. Its four bytes are 8,
             // 120 for the coins and 16, 20 for the coins added.
             m.mutable_balance_update_payload()->set_coins(120);
             m.mutable_balance_update_payload()->set_coins_added(20);
         }),
         Bytes({10, 1, 'm', 146, 3, 4, 8, 120, 16, 20})},
        {"an int64 beyond 32 bits",
         Build<api::messaging::BalanceUpdatePayload>([](auto& m) { m.set_coins(5000000000); }),
         Bytes({8, 0x80, 0xE4, 0x97, 0xD0, 0x12})},
        {"a user offer with its rewarded-video configuration", Build<api::offers::UserOffer>([](auto& m) {
             m.set_id(1);
             m.set_type(api::offers::REWARDED_VIDEO);
             m.mutable_rewarded_video_offer_configuration()->set_placement_id("p");
         }),
         Bytes({8, 1, 16, 1, 154, 3, 3, 10, 1, 'p'})},
        {"a progress member sits between user and platform",
         Build<api::ChallengeProgressRequest>([](auto& m) {
             // Touching the user is enough to make it present: it is written as 26, 0, field 3
             // with an empty body.
             m.mutable_user();
             m.mutable_score_update()->set_score(3);
             m.set_platform(api::ANDROID);
         }),
         Bytes({26, 0, 50, 2, 8, 3, 56, 2})},
        {"an amount of 123.45", Build<api::DecimalValue>([](auto& m) {
             m.set_scale(2);
             // The bytes are the unscaled number, lowest byte first: 0x3039 is 12345, and scale 2
             // makes it 123.45.
             m.set_value(Bytes({0x39, 0x30}));
         }),
         Bytes({16, 2, 26, 2, 0x39, 0x30})},
        {"a timed-out result names its kind with an empty member", Build<api::data::FieldResult>([](auto& m) {
             m.set_status(api::data::TIMEOUT);
             m.mutable_earnings_data();
         }),
         Bytes({8, 2, 98, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto message = c.make();
        EXPECT_EQ(Hex(Encode(*message)), Hex(c.bytes));
        // The size computed ahead of writing has to agree with the bytes actually written.
        EXPECT_EQ(message->ByteSizeLong(), c.bytes.size());
        // Making and then clearing yields an empty message of the right type, which the table does
        // not otherwise name.
        const auto decoded = c.make();
        decoded->Clear();
        ASSERT_TRUE(api::ParseBinary(c.bytes, *decoded).Ok());
        EXPECT_TRUE(api::Equals(*decoded, *message)) << decoded->DebugString();
    }
}

TEST(gameapi_Binary, PushFramesDecodeAsTheirFieldsSay) {
    using api::messaging::InGameMessage;
    // No type on the wire is a balance update.
    const auto frame = Decode<InGameMessage>(Bytes({10, 2, 'a', '1', 146, 3, 4, 8, 120, 16, 20}));
    // The frame has no record for field 2, so the type reads as the enum's default.
    EXPECT_EQ(frame.type(), api::messaging::BALANCE_UPDATE);
    EXPECT_EQ(frame.payload_case(), InGameMessage::kBalanceUpdatePayload);
    EXPECT_EQ(frame.balance_update_payload().coins(), 120);
    EXPECT_EQ(frame.balance_update_payload().coins_added(), 20);

    // The last oneof member read wins, whichever it is.
    EXPECT_EQ(Decode<InGameMessage>(Bytes({146, 3, 2, 8, 1, 154, 3, 0})).payload_case(),
              InGameMessage::kCashoutReadyPayload);
    // The same two records in the opposite order, showing that position decides and not the field
    // number.
    EXPECT_EQ(Decode<InGameMessage>(Bytes({154, 3, 0, 146, 3, 2, 8, 1})).payload_case(),
              InGameMessage::kBalanceUpdatePayload);

    // A type number the enum does not name is kept and written again.
    const auto unnamed = Decode<InGameMessage>(Bytes({16, 7}));
    // Compared as a number because the enum has no name for 7.
    EXPECT_EQ(static_cast<int>(unnamed.type()), 7);
    EXPECT_EQ(Hex(Encode(unnamed)), Hex(Bytes({16, 7})));

    // A wrapper of length 0 is a present 0.
    const auto timer = Decode<InGameMessage>(Bytes({98, 0}));
    // Presence is checked apart from the value, since an absent timer would also read as 0.
    EXPECT_TRUE(timer.has_countdown_timer());
    EXPECT_EQ(timer.countdown_timer().value(), 0);
}

TEST(gameapi_Binary, RepeatedRecordsMergeOrReplace) {
    using api::events::GameEvent;
    // Member 102 and then 104 leaves 104 only.
    const auto replaced = Decode<GameEvent>(Bytes({178, 6, 2, 8, 5, 194, 6, 2, 8, 6}));
    // The tags are 178, 6 = 818 = 102 x 8 + 2 and 194, 6 = 834 = 104 x 8 + 2. Both members belong
    // to one oneof, so reading the second clears the first.
    EXPECT_EQ(replaced.payload_case(), GameEvent::kLevelComplete);
    EXPECT_EQ(replaced.level_complete().index(), 6);

    // Member 102 twice merges the second into the first, later values winning.
    const auto merged = Decode<GameEvent>(Bytes({178, 6, 4, 8, 5, 16, 1, 178, 6, 2, 8, 9}));
    ASSERT_EQ(merged.payload_case(), GameEvent::kLevelStart);
    EXPECT_EQ(merged.level_start().index(), 9);
    // Only the first record carries this flag, so it survives only if the second was merged in
    // rather than replacing the first.
    EXPECT_TRUE(merged.level_start().is_boss());

    // A later wrapper record holding the default leaves the held value.
    const auto link = Decode<api::data::CashoutData>(Bytes({26, 3, 10, 1, 'x', 26, 0}));
    // The empty record is merged into the wrapper already read, and having no fields it changes
    // nothing.
    EXPECT_EQ(link.cashout_deep_link().value(), "x");

    // A repeated enum reads packed and unpacked records alike; the writer packs.
    const auto kinds = Decode<api::data::FetchGameDataRequest>(Bytes({48, 1, 50, 1, 2, 48, 3}));
    // The input mixes a plain record, a packed one with a single value and another plain one.
    // Their values are joined in the order read.
    ASSERT_EQ(kinds.desired_data_in_response_size(), 3);
    EXPECT_EQ(kinds.desired_data_in_response(2), api::data::EARNINGS_DATA);
    EXPECT_EQ(Hex(Encode(kinds)), Hex(Bytes({50, 3, 1, 2, 3})));
}

// Unknown tags, also a known number with another wire type, are kept and written after the known fields.
TEST(gameapi_Binary, UnknownFieldsSurviveDecodeAndEncode) {
    struct Case {
        const char* name;
        Make make;
        std::string input;
        std::string output;
    };
    // Output differs from input where an unknown field came early: 160, 1 is field 20, and its
    // record moves behind the type. In the last case the unknown 16, 9 belongs to the nested
    // configuration and must stay inside it, within the same length of 5.
    const Case cases[] = {
        {"an unknown varint between known fields", Build<api::messaging::InGameMessage>([](auto&) {}),
         Bytes({10, 1, 'a', 160, 1, 5, 16, 1}), Bytes({10, 1, 'a', 16, 1, 160, 1, 5})},
        {"the reserved number of an amount", Build<api::DecimalValue>([](auto&) {}), Bytes({8, 7, 16, 2}),
         Bytes({16, 2, 8, 7})},
        {"a known number with another wire type", Build<api::messaging::InGameMessage>([](auto&) {}),
         Bytes({18, 1, 'z'}), Bytes({18, 1, 'z'})},
        {"unknown fields inside an offer configuration", Build<api::offers::UserOffer>([](auto&) {}),
         Bytes({154, 3, 5, 10, 1, 'p', 16, 9}), Bytes({154, 3, 5, 10, 1, 'p', 16, 9})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto message = c.make();
        ASSERT_TRUE(api::ParseBinary(c.input, *message).Ok());
        EXPECT_EQ(Hex(Encode(*message)), Hex(c.output));

        // A second parse of the same input, stripped of unknown fields at every depth, has the
        // same known fields. Any difference from the first message therefore comes from the
        // unknown ones.
        const auto without = c.make();
        ASSERT_TRUE(api::ParseBinary(c.input, *without).Ok());
        without->DiscardUnknownFields();
        EXPECT_FALSE(api::Equals(*message, *without)) << "unknown fields take part in equality";
    }
    // Field 2 arrived as text where a varint belongs, so the type is not set and still reads as
    // its default.
    EXPECT_EQ(Decode<api::messaging::InGameMessage>(Bytes({18, 1, 'z'})).type(),
              api::messaging::BALANCE_UPDATE);
}

TEST(gameapi_Binary, MalformedInputFailsAndLeavesTheTarget) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The broken records use real fields of the message where they can: 16 is the type's tag with
    // no value after it, and 10, 5 promises five bytes of id but brings one. Tag 12 is field 1
    // with wire type 4, an end-group that nothing opened. A varint may take ten bytes at most.
    const Case cases[] = {
        {"a truncated varint", Bytes({16})},
        {"a length past the end", Bytes({10, 5, 'a'})},
        {"a varint of eleven bytes",
         Bytes({16, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
        {"a zero tag", Bytes({0, 1})},
        {"a stray end-group tag", Bytes({12})},
        {"a truncated payload", Bytes({146, 3, 4, 8, 120})},
        {"a text that is not UTF-8", Bytes({10, 1, 0xFF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api::messaging::InGameMessage target;
        // A value set beforehand shows whether a failed parse clears or partly overwrites the
        // target. Protobuf's own ParseFromString clears the message first, so this guarantee has
        // to come from the codec.
        target.set_id("kept");
        const api::CodecResult result = api::ParseBinary(c.bytes, target);
        EXPECT_FALSE(result.Ok());
        // The error must carry the full name of the message type, so a failure can be traced to
        // what was being read.
        EXPECT_NE(result.Error().find("tessorin.gameapi.messaging.InGameMessage"), std::string::npos);
        EXPECT_EQ(target.id(), "kept");
    }
}
