/*
 * Checks the schema through the descriptors compiled into the program, without parsing any
 * message. The first test takes each file's descriptor from a type it declares and compares its
 * name, package, syntax, imports and top-level declarations with a handwritten list, in order. The
 * others pin the reserved number of `DecimalValue` and the text that enum members turn into. The
 * tests share no state, and field numbers and types are left to the tables in WireNumbersTest.cpp.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tessorin/gameapi/EnumText.h"
#include "tessorin/gameapi/game-challenges.pb.h"
#include "tessorin/gameapi/game-collectibles.pb.h"
#include "tessorin/gameapi/game-data.pb.h"
#include "tessorin/gameapi/game-events.pb.h"
#include "tessorin/gameapi/game-messaging.pb.h"
#include "tessorin/gameapi/game-offer.pb.h"
#include "tessorin/gameapi/game-status.pb.h"
#include "tessorin/gameapi/item-units.pb.h"
#include "tessorin/gameapi/tn-events.pb.h"

namespace pb = google::protobuf;
namespace api = tessorin::gameapi;

namespace {

// Expected facts for one schema file. The three lists are compared as whole vectors, so a swapped
// pair fails just as a missing or extra entry does.
struct FileFacts {
    // Reached through a type of the file, so moving that type to another .proto shows up as a
    // wrong file name. The descriptor belongs to the protobuf runtime and must not be deleted.
    const pb::FileDescriptor* file;
    std::string name;
    std::string package;
    // Full import paths in the order of the import statements, which is not alphabetical:
    // game-messaging.proto starts with platform.proto.
    std::vector<std::string> imports;
    // Short names of top-level messages only. A nested message would not show up in this list.
    std::vector<std::string> messages;
    std::vector<std::string> enums;
};

// Turns a descriptor's count and index accessors into a vector. `at` is called with 0 to count - 1
// in order, and a count of 0 gives an empty vector, which is how a file without enums matches
// `{}`.
template <class List> std::vector<std::string> Names(int count, List at) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(at(i));
    return names;
}

} // namespace

// Descriptor positions, import lists (unused ones too) and packages are part of the contract.
TEST(gameapi_Schema, FilesHaveTheirPackagesImportsAndDeclarationOrder) {
    // Shared spellings of the import paths. An import has to match the path under which the
    // imported file was registered, directory included.
    const std::string wrappers = "google/protobuf/wrappers.proto",
                      timestamp = "google/protobuf/timestamp.proto", structs = "google/protobuf/struct.proto",
                      duration = "google/protobuf/duration.proto", common = "tessorin/gameapi/common.proto",
                      platform = "tessorin/gameapi/platform.proto",
                      items = "tessorin/gameapi/item-units.proto";
    // One row per schema file. platform.proto declares no message, so its row starts from the
    // enum's descriptor function instead of a message's `descriptor()`.
    const std::vector<FileFacts> files = {
        {api::UserIds::descriptor()->file(),
         "tessorin/gameapi/common.proto",
         "tessorin.gameapi",
         {wrappers},
         {"UserIds", "DecimalValue"},
         {"Difficulty"}},
        {api::Platform_descriptor()->file(),
         "tessorin/gameapi/platform.proto",
         "tessorin.gameapi",
         {wrappers},
         {},
         {"Platform"}},
        {api::status::GameStatusResponse::descriptor()->file(),
         "tessorin/gameapi/game-status.proto",
         "tessorin.gameapi.status",
         {structs, wrappers, common, timestamp, platform},
         {"FirstLaunchRequest", "ChallengeProgressTracking", "GameStatusRequest", "GameStatusResponse",
          "AccountBalance", "CollectibleDropConfig", "TnTrackedEventsConfig"},
         {}},
        {api::offers::UserOffer::descriptor()->file(),
         "tessorin/gameapi/game-offer.proto",
         "tessorin.gameapi.offers",
         {wrappers, timestamp, common},
         {"GetOffersRequest",
          "GetOffersResponse",
          "GetUserOfferRequest",
          "GetUserOfferResponse",
          "GetUserOffersRequest",
          "GetUserOffersResponse",
          "CreateUserOfferRequest",
          "CreateUserOfferResponse",
          "UpdateUserOfferStateRequest",
          "Offer",
          "UserOffer",
          "InterstitialOfferConfiguration",
          "RewardedVideoOfferConfiguration",
          "InactivityInterstitialOfferConfiguration",
          "InactivityRewardedVideoOfferConfiguration",
          "BonusCoinPopupLevelEndInterstitialOfferConfiguration",
          "BonusCoinPopupLevelEndRewardedVideoOfferConfiguration",
          "BonusCoinPopupEndlessBreakRewardedVideoOfferConfiguration",
          "PocGamesInactivityOfferConfiguration",
          "PocGamesMidSessionBonusOfferConfiguration"},
         {"OfferAction", "OfferType"}},
        {api::ChallengeProgressRequest::descriptor()->file(),
         "tessorin/gameapi/game-challenges.proto",
         "tessorin.gameapi",
         {wrappers, common, platform},
         {"GameCompleteTotal", "GameCompleteScore", "ScoreUpdate", "ChallengeProgressRequest"},
         {}},
        {api::ItemUnit::descriptor()->file(),
         "tessorin/gameapi/item-units.proto",
         "tessorin.gameapi",
         {wrappers},
         {"ItemUnit"},
         {}},
        {api::TnEvent::descriptor()->file(),
         "tessorin/gameapi/tn-events.proto",
         "tessorin.gameapi",
         {wrappers, common, platform},
         {"TnEventRequest", "CollectibleDrop", "TnEvent", "TnEventStream"},
         {}},
        {api::data::FieldResult::descriptor()->file(),
         "tessorin/gameapi/game-data.proto",
         "tessorin.gameapi.data",
         {structs, wrappers, common, timestamp, platform},
         {"FetchGameDataRequest", "FetchGameDataResponse", "FieldResult", "AccountBalance", "CashoutData",
          "EarningsData"},
         {"DesiredDataInResponse", "Status"}},
        {api::collectibles::CollectibleDropClaimRequest::descriptor()->file(),
         "tessorin/gameapi/game-collectibles.proto",
         "tessorin.gameapi.collectibles",
         {wrappers, common, platform},
         {"CollectibleDropClaimRequest", "CollectibleDropClaimResponse"},
         {}},
        {api::messaging::InGameMessage::descriptor()->file(),
         "tessorin/gameapi/game-messaging.proto",
         "tessorin.gameapi.messaging",
         {platform, timestamp, common, wrappers},
         {"FetchInGameMessagesRequest", "FetchInGameMessagesResponse", "InGameMessage",
          "BalanceUpdatePayload", "CashoutReadyPayload"},
         {"InGameMessageType", "SoundType", "HapticFeedback"}},
        {api::events::GameEvent::descriptor()->file(),
         "tessorin/gameapi/game-events.proto",
         "tessorin.gameapi.events",
         {wrappers, duration, timestamp, common, items, platform},
         {"FirstLaunch", "SessionStart", "SessionKeepAlive", "SessionEnd", "LevelStart", "LevelFail",
          "LevelComplete", "GameStart", "GameWin", "GameFail", "LinesRemoved", "FieldCleared",
          "LootCollected", "ScoreUpdate", "QuestComplete", "CoinsBoosterSessionStart",
          "CoinsBoosterSessionFinish", "GameEvent"},
         {}},
    };
    for (const FileFacts& facts : files) {
        // Adds the file name to each failure below, since the expectations themselves do not say
        // which row they belong to.
        SCOPED_TRACE(facts.name);
        const pb::FileDescriptor* file = facts.file;
        EXPECT_EQ(file->name(), facts.name);
        EXPECT_EQ(file->package(), facts.package);
        // proto3 decides how the fields behave: its enums are open, so unlisted numbers survive
        // parsing, and its string fields are checked for UTF-8.
        EXPECT_EQ(file->syntax(), pb::FileDescriptor::SYNTAX_PROTO3);
        EXPECT_EQ(Names(file->dependency_count(), [&](int i) { return file->dependency(i)->name(); }),
                  facts.imports);
        // `message_type(i)` follows declaration order, so inserting a message in the middle of a
        // file shifts the index of those after it and fails here.
        EXPECT_EQ(Names(file->message_type_count(), [&](int i) { return file->message_type(i)->name(); }),
                  facts.messages);
        EXPECT_EQ(Names(file->enum_type_count(), [&](int i) { return file->enum_type(i)->name(); }),
                  facts.enums);
        // The schema files declare messages and enums only; adding an rpc service to one of them
        // fails this line.
        EXPECT_EQ(file->service_count(), 0);
    }
}

TEST(gameapi_Schema, DecimalValueReservesFieldOne) {
    const pb::Descriptor* type = api::DecimalValue::descriptor();
    // A reserved number is refused by the schema compiler when a field tries to use it. Dropping
    // the reservation would let a new field take number 1 unnoticed.
    EXPECT_TRUE(type->IsReservedNumber(1));
    EXPECT_EQ(type->FindFieldByNumber(1), nullptr);
    // The three fields are `scale`, `value` and `precision`, numbered 2 to 4.
    EXPECT_EQ(type->field_count(), 3);
}

TEST(gameapi_Schema, EnumMembersHavePascalCaseText) {
    struct Case {
        const pb::EnumDescriptor* type;
        // A plain int rather than an enum type, so one table can mix several enums and also hold a
        // number that no member has.
        int number;
        std::string text;
    };
    const Case cases[] = {
        {api::Difficulty_descriptor(), api::NONE, "None"},
        {api::Difficulty_descriptor(), api::EXPERT, "Expert"},
        {api::Platform_descriptor(), api::IOS, "Ios"},
        {api::messaging::SoundType_descriptor(), api::messaging::UNSET_SOUND_TYPE, "UnsetSoundType"},
        {api::offers::OfferType_descriptor(), api::offers::REWARDED_VIDEO, "RewardedVideo"},
        {api::offers::OfferType_descriptor(), api::offers::BONUS_COIN_POPUP_ENDLESS_BREAK_REWARDED_VIDEO,
         "BonusCoinPopupEndlessBreakRewardedVideo"},
        {api::data::DesiredDataInResponse_descriptor(), api::data::UNSET_DESIRED_DATA_IN_RESPONSE,
         "UnsetDesiredDataInResponse"},
        // A number the enum does not name keeps its number.
        {api::offers::OfferType_descriptor(), 42, "42"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(api::EnumMemberText(c.type, c.number), c.text);

    // The one-argument form gets only the typed member and must find the enum's descriptor from
    // its type.
    EXPECT_EQ(api::EnumMemberText(api::offers::INACTIVITY_REWARDED_VIDEO), "InactivityRewardedVideo");
    EXPECT_EQ(api::EnumMemberText(api::offers::CONSUME), "Consume");
}
