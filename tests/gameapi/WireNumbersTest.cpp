// Field numbers, field types and enum values are the wire contract with the platform's servers.
// The table below is written by hand, not generated from the .proto files, so that a renumbered,
// retyped, added or dropped field, enum value or type in a schema file fails here.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor_database.h>
#include <gtest/gtest.h>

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

// Whether a field is repeated. It is compared with `is_repeated()`, so `One` covers each singular
// field, in a oneof or not, and a map field would count as `Many`.
enum class Card { One, Many };

// `type` is a scalar's schema name, or the full name of the message or enum type.
struct FieldRow {
    // The number goes into the tag in front of each value on the wire, as number * 8 + wire type.
    // Field 51 holding a message gives 410, sent as the two bytes 154, 3. A reader that knows the
    // field under another number treats it as unknown, so a renumbering loses data without a parse
    // error.
    int number;
    // The key by which the row finds its field. The binary format does not carry names, but the
    // JSON form is built from them. A rename therefore fails twice: the old name is missing, and
    // the new one is not in the table.
    std::string name;
    // Compared as text with the result of `TypeOf`. Full names are needed because short ones
    // repeat: `AccountBalance` exists in both the status and data packages, and `ScoreUpdate` in
    // both tessorin.gameapi and tessorin.gameapi.events.
    std::string type;
    // Rows are filled by position, so a plain row such as {1, "idfv", kStringValue} stops after
    // the type, while a oneof row has to spell out `kOne` to reach the next member.
    Card card = Card::One;
    // Name of the enclosing oneof. The default equals what `OneofOf` returns for a field outside
    // any oneof. Moving a field into or out of a oneof keeps its number and type, but changes
    // whether setting it clears its neighbours, so it is checked separately.
    std::string oneof = "";
};

// Expected contents of one message. The name is the full one, package included, and a nested
// message would be listed as Outer.Inner behind its package. When a schema changes on purpose, the
// matching row here changes with it.
struct MessageRows {
    std::string name;
    // Matched by name, so the order of rows does not matter. The list may be empty, as for
    // `FirstLaunch` and `FieldCleared`: the message must still exist, and the first field it gains
    // is reported as not in the table.
    std::vector<FieldRow> fields;
};

// Here the name comes before the number, the reverse of `FieldRow`. The name is the short one as
// written in the schema, without package or enum name.
struct EnumValueRow {
    std::string name;
    // This is what travels on the wire. proto3 requires the first member to be 0, and a singular
    // field outside a oneof is not sent when it holds 0, so an absent `type` of an `Offer` reads
    // as INTERSTITIAL.
    int number;
};

// Expected members of one enum, found by its full name. If two names shared a number through an
// alias, each would need its own row, because the test goes through names.
struct EnumRows {
    std::string name;
    std::vector<EnumValueRow> values;
};

// Spelled as `FieldDescriptor::type_name()` returns them, not as C++ types. These strings, like
// the groups below, must stay above `kMessages`: objects of one source file are initialised from
// top to bottom, and the table copies them while it is being built.
const std::string kString = "string", kBytes = "bytes", kBool = "bool", kInt32 = "int32", kInt64 = "int64";
// A wrapper is a message around one scalar, so it can be absent, which a plain proto3 scalar
// cannot tell from its default. The two are also encoded differently: an int32 is a bare varint,
// an Int32Value a length-prefixed message. `coins_balance` shows why the distinction matters,
// being int64 in the status package and Int64Value in the data package.
const std::string kStringValue = "google.protobuf.StringValue", kInt32Value = "google.protobuf.Int32Value",
                  kInt64Value = "google.protobuf.Int64Value", kBoolValue = "google.protobuf.BoolValue",
                  kTimestamp = "google.protobuf.Timestamp", kDuration = "google.protobuf.Duration",
                  kStruct = "google.protobuf.Struct";
// `kPlatform` and `kDifficulty` name enums, the other three messages. A field row does not show
// which kind is meant, as `TypeOf` returns a full name for both; the lookups in the two table
// tests settle it.
const std::string kUserIds = "tessorin.gameapi.UserIds", kDecimalValue = "tessorin.gameapi.DecimalValue",
                  kPlatform = "tessorin.gameapi.Platform", kDifficulty = "tessorin.gameapi.Difficulty",
                  kItemUnit = "tessorin.gameapi.ItemUnit";
// Short forms that keep the rows readable. `kOne` is the default, so it appears only in rows that
// go on to name a oneof.
const Card kMany = Card::Many, kOne = Card::One;

// clang-format off
const std::vector<MessageRows> kMessages = {
    // common.proto
    {"tessorin.gameapi.UserIds", {
        {1, "idfv", kStringValue},
        {2, "idfa", kStringValue},
        {3, "user_id", kStringValue},
    }},
    {"tessorin.gameapi.DecimalValue", {
        {2, "scale", kInt32},
        {3, "value", kBytes},
        {4, "precision", kInt32},
    }},

    // game-status.proto
    {"tessorin.gameapi.status.FirstLaunchRequest", {
        {1, "package_id", kString},
        {2, "game_version", kString},
        {3, "user", kUserIds},
        {4, "sdk_version", kStringValue},
    }},
    {"tessorin.gameapi.status.ChallengeProgressTracking", {
        {1, "limit", kInt32Value},
    }},
    {"tessorin.gameapi.status.GameStatusRequest", {
        {1, "package_id", kString},
        {2, "game_version", kString},
        {3, "user", kUserIds},
        {4, "platform", kPlatform},
        {5, "sdk_version", kStringValue},
    }},
    {"tessorin.gameapi.status.GameStatusResponse", {
        {1, "user_id", kString},
        {2, "examination_required", kBool},
        {3, "lft", kString},
        {4, "ad_variant", kString},
        {5, "in_game_balance_notifications_enabled", kBool},
        {6, "progress_tracking", "tessorin.gameapi.status.ChallengeProgressTracking"},
        {7, "game_variables", kStruct},
        {8, "is_ht", kBool},
        {9, "account_balance", "tessorin.gameapi.status.AccountBalance"},
        {10, "collectible_drop_config", "tessorin.gameapi.status.CollectibleDropConfig"},
        {11, "tn_tracked_config", "tessorin.gameapi.status.TnTrackedEventsConfig"},
        {12, "is_ad_mob_revenue_enabled", kBool},
        {13, "session_background_tolerance_interval_in_minutes", kInt32},
        {14, "session_keep_alive_interval_in_minutes", kInt32},
    }},
    {"tessorin.gameapi.status.AccountBalance", {
        {1, "coins_balance", kInt64},
        {2, "is_cashout_enabled", kBool},
        {3, "next_cashout", kTimestamp},
    }},
    {"tessorin.gameapi.status.CollectibleDropConfig", {
        {1, "event_id", kString},
        {2, "end_timestamp", kInt64},
    }},
    {"tessorin.gameapi.status.TnTrackedEventsConfig", {
        {1, "polling_period_in_sec", kInt32},
    }},

    // game-offer.proto
    {"tessorin.gameapi.offers.GetOffersRequest", {
        {1, "user_id", kUserIds},
        {2, "package_id", kString},
        {3, "game_version", kString},
        {4, "sdk_version", kStringValue},
    }},
    {"tessorin.gameapi.offers.GetOffersResponse", {
        {1, "offers", "tessorin.gameapi.offers.Offer", kMany},
    }},
    {"tessorin.gameapi.offers.GetUserOfferRequest", {
        {1, "user_id", kUserIds},
        {2, "offer_id", kInt32},
        {3, "package_id", kString},
        {4, "game_version", kString},
        {5, "sdk_version", kStringValue},
    }},
    {"tessorin.gameapi.offers.GetUserOfferResponse", {
        {1, "user_offer", "tessorin.gameapi.offers.UserOffer"},
    }},
    {"tessorin.gameapi.offers.GetUserOffersRequest", {
        {1, "user_id", kUserIds},
        {2, "package_id", kString},
        {3, "game_version", kString},
        {4, "sdk_version", kStringValue},
    }},
    {"tessorin.gameapi.offers.GetUserOffersResponse", {
        {1, "user_offers", "tessorin.gameapi.offers.UserOffer", kMany},
    }},
    {"tessorin.gameapi.offers.CreateUserOfferRequest", {
        {1, "user_id", kUserIds},
        {2, "package_id", kString},
        {3, "offer_id", kInt32},
        {4, "game_version", kString},
        {5, "sdk_version", kStringValue},
    }},
    {"tessorin.gameapi.offers.CreateUserOfferResponse", {
        {1, "user_offer", "tessorin.gameapi.offers.UserOffer"},
    }},
    {"tessorin.gameapi.offers.UpdateUserOfferStateRequest", {
        {1, "user_id", kUserIds},
        {2, "offer_id", kInt32},
        {3, "offer_action", "tessorin.gameapi.offers.OfferAction"},
        {4, "package_id", kString},
        {5, "game_version", kString},
        {6, "sdk_version", kStringValue},
    }},
    {"tessorin.gameapi.offers.Offer", {
        {1, "id", kInt32},
        {2, "type", "tessorin.gameapi.offers.OfferType"},
    }},
    {"tessorin.gameapi.offers.UserOffer", {
        {1, "id", kInt32},
        {2, "type", "tessorin.gameapi.offers.OfferType"},
        {3, "coins_to_earn", kInt32},
        {4, "offer_id", kInt32},
        {5, "expires_at", kTimestamp},
        {6, "consumed_at", kTimestamp},
        {7, "dismissed_at", kTimestamp},
        {50, "interstitial_offer_configuration", "tessorin.gameapi.offers.InterstitialOfferConfiguration", kOne, "configuration"},
        {51, "rewarded_video_offer_configuration", "tessorin.gameapi.offers.RewardedVideoOfferConfiguration", kOne, "configuration"},
        {52, "inactivity_interstitial_offer_configuration", "tessorin.gameapi.offers.InactivityInterstitialOfferConfiguration", kOne, "configuration"},
        {53, "inactivity_rewarded_video_offer_configuration", "tessorin.gameapi.offers.InactivityRewardedVideoOfferConfiguration", kOne, "configuration"},
        {54, "bonus_coin_popup_level_end_interstitial_offer_configuration", "tessorin.gameapi.offers.BonusCoinPopupLevelEndInterstitialOfferConfiguration", kOne, "configuration"},
        {55, "bonus_coin_popup_level_end_rewarded_video_offer_configuration", "tessorin.gameapi.offers.BonusCoinPopupLevelEndRewardedVideoOfferConfiguration", kOne, "configuration"},
        {56, "bonus_coin_popup_endless_break_rewarded_video_offer_configuration", "tessorin.gameapi.offers.BonusCoinPopupEndlessBreakRewardedVideoOfferConfiguration", kOne, "configuration"},
        {57, "poc_games_inactivity_configuration", "tessorin.gameapi.offers.PocGamesInactivityOfferConfiguration", kOne, "configuration"},
        {58, "poc_games_mid_session_bonus_configuration", "tessorin.gameapi.offers.PocGamesMidSessionBonusOfferConfiguration", kOne, "configuration"},
    }},
    {"tessorin.gameapi.offers.InterstitialOfferConfiguration", {
        {1, "placement_id", kString},
    }},
    {"tessorin.gameapi.offers.RewardedVideoOfferConfiguration", {
        {1, "placement_id", kString},
    }},
    {"tessorin.gameapi.offers.InactivityInterstitialOfferConfiguration", {
        {1, "placement_id", kString},
    }},
    {"tessorin.gameapi.offers.InactivityRewardedVideoOfferConfiguration", {
        {1, "placement_id", kString},
    }},
    {"tessorin.gameapi.offers.BonusCoinPopupLevelEndInterstitialOfferConfiguration", {
        {1, "placement_id", kString},
        {2, "frequency", kInt32},
        {3, "headline_text", kString},
        {4, "body_text", kString},
        {5, "delay", kInt32},
        {6, "expiry_timer", kInt32},
        {7, "button_text", kString},
    }},
    {"tessorin.gameapi.offers.BonusCoinPopupLevelEndRewardedVideoOfferConfiguration", {
        {1, "placement_id", kString},
        {2, "frequency", kInt32},
        {3, "headline_text", kString},
        {4, "body_text", kString},
        {5, "delay", kInt32},
        {6, "expiry_timer", kInt32},
        {7, "button_text", kString},
    }},
    {"tessorin.gameapi.offers.BonusCoinPopupEndlessBreakRewardedVideoOfferConfiguration", {
        {1, "placement_id", kString},
        {2, "frequency", kInt32},
        {3, "headline_text", kString},
        {4, "body_text", kString},
        {5, "delay", kInt32},
        {6, "expiry_timer", kInt32},
        {7, "button_text", kString},
    }},
    {"tessorin.gameapi.offers.PocGamesInactivityOfferConfiguration", {
        {1, "placement_id", kString},
    }},
    {"tessorin.gameapi.offers.PocGamesMidSessionBonusOfferConfiguration", {
        {1, "placement_id", kString},
    }},

    // game-challenges.proto
    {"tessorin.gameapi.GameCompleteTotal", {
        {1, "total_games_completed", kInt32},
        {2, "difficulty", kDifficulty},
    }},
    {"tessorin.gameapi.GameCompleteScore", {
        {1, "score", kInt32},
        {2, "is_highscore", kBool},
    }},
    {"tessorin.gameapi.ScoreUpdate", {
        {1, "score", kInt32},
    }},
    {"tessorin.gameapi.ChallengeProgressRequest", {
        {1, "package_id", kString},
        {2, "game_version", kString},
        {3, "user", kUserIds},
        {4, "game_complete_total", "tessorin.gameapi.GameCompleteTotal", kOne, "progress"},
        {5, "game_complete_score", "tessorin.gameapi.GameCompleteScore", kOne, "progress"},
        {6, "score_update", "tessorin.gameapi.ScoreUpdate", kOne, "progress"},
        {7, "platform", kPlatform},
        {8, "sdk_version", kStringValue},
    }},

    // item-units.proto
    {"tessorin.gameapi.ItemUnit", {
        {1, "type_id", kString},
        {2, "num", kInt32},
    }},

    // tn-events.proto
    {"tessorin.gameapi.TnEventRequest", {
        {1, "package_id", kString},
        {2, "game_version", kString},
        {3, "user", kUserIds},
        {4, "platform", kPlatform},
        {5, "sdk_version", kStringValue},
    }},
    {"tessorin.gameapi.CollectibleDrop", {
        {1, "event_id", kString},
        {2, "drop_id", kString},
        {3, "image_url", kString},
        {4, "text", kString},
    }},
    {"tessorin.gameapi.TnEvent", {
        {1, "collectible_drop", "tessorin.gameapi.CollectibleDrop", kOne, "event_type"},
    }},
    {"tessorin.gameapi.TnEventStream", {
        {1, "events", "tessorin.gameapi.TnEvent", kMany},
    }},

    // game-data.proto
    {"tessorin.gameapi.data.FetchGameDataRequest", {
        {1, "user", kUserIds},
        {2, "platform", kPlatform},
        {3, "package_id", kString},
        {4, "game_version", kString},
        {5, "sdk_version", kStringValue},
        {6, "desired_data_in_response", "tessorin.gameapi.data.DesiredDataInResponse", kMany},
    }},
    {"tessorin.gameapi.data.FetchGameDataResponse", {
        {1, "results", "tessorin.gameapi.data.FieldResult", kMany},
    }},
    {"tessorin.gameapi.data.FieldResult", {
        {1, "status", "tessorin.gameapi.data.Status"},
        {10, "account_balance", "tessorin.gameapi.data.AccountBalance", kOne, "field_value"},
        {11, "cashout_data", "tessorin.gameapi.data.CashoutData", kOne, "field_value"},
        {12, "earnings_data", "tessorin.gameapi.data.EarningsData", kOne, "field_value"},
    }},
    {"tessorin.gameapi.data.AccountBalance", {
        {1, "coins_balance", kInt64Value},
        {2, "coins_goal", kInt64Value},
    }},
    {"tessorin.gameapi.data.CashoutData", {
        {1, "is_cashout_enabled", kBoolValue},
        {2, "next_cashout_in_seconds", kInt32Value},
        {3, "cashout_deep_link", kStringValue},
    }},
    {"tessorin.gameapi.data.EarningsData", {
        {1, "amount_usd", kDecimalValue},
        {2, "user_currency_code", kStringValue},
        {3, "user_currency_amount", kDecimalValue},
    }},

    // game-collectibles.proto
    {"tessorin.gameapi.collectibles.CollectibleDropClaimRequest", {
        {1, "package_id", kString},
        {2, "game_version", kString},
        {3, "user", kUserIds},
        {4, "drop_id", kString},
        {5, "event_id", kString},
        {6, "platform", kPlatform},
        {7, "sdk_version", kStringValue},
    }},
    {"tessorin.gameapi.collectibles.CollectibleDropClaimResponse", {
        {1, "drop_id", kString},
        {2, "image_url", kString},
        {3, "text", kString},
    }},

    // game-messaging.proto
    {"tessorin.gameapi.messaging.FetchInGameMessagesRequest", {
        {1, "user_id", kUserIds},
        {2, "package_id", kString},
        {3, "platform", kPlatform},
        {4, "game_version", kString},
        {5, "sdk_version", kStringValue},
    }},
    {"tessorin.gameapi.messaging.FetchInGameMessagesResponse", {
        {1, "messages", "tessorin.gameapi.messaging.InGameMessage", kMany},
    }},
    {"tessorin.gameapi.messaging.InGameMessage", {
        {1, "id", kString},
        {2, "type", "tessorin.gameapi.messaging.InGameMessageType"},
        {3, "created_at", kTimestamp},
        {4, "expires_at", kTimestamp},
        {5, "body_text", kString},
        {6, "icon_image", kStringValue},
        {7, "text_color", kStringValue},
        {8, "background_color", kStringValue},
        {9, "sound_type", "tessorin.gameapi.messaging.SoundType"},
        {10, "haptic_feedback", "tessorin.gameapi.messaging.HapticFeedback"},
        {11, "on_tap_behavior", kStringValue},
        {12, "countdown_timer", kInt32Value},
        {13, "platform", kPlatform},
        {14, "package_id", kStringValue},
        {50, "balance_update_payload", "tessorin.gameapi.messaging.BalanceUpdatePayload", kOne, "payload"},
        {51, "cashout_ready_payload", "tessorin.gameapi.messaging.CashoutReadyPayload", kOne, "payload"},
    }},
    {"tessorin.gameapi.messaging.BalanceUpdatePayload", {
        {1, "coins", kInt64},
        {2, "coins_added", kInt64},
    }},
    {"tessorin.gameapi.messaging.CashoutReadyPayload", {
        {1, "user_currency_amount", kDecimalValue},
        {2, "user_currency_code", kString},
    }},

    // game-events.proto
    {"tessorin.gameapi.events.FirstLaunch", {}},
    {"tessorin.gameapi.events.SessionStart", {
        {1, "started_at", kTimestamp},
    }},
    {"tessorin.gameapi.events.SessionKeepAlive", {
        {1, "alive_at", kTimestamp},
    }},
    {"tessorin.gameapi.events.SessionEnd", {
        {1, "length", kDuration},
        {2, "finished_at", kTimestamp},
    }},
    {"tessorin.gameapi.events.LevelStart", {
        {1, "index", kInt32},
        {2, "is_boss", kBool},
        {3, "difficulty", kDifficulty},
    }},
    {"tessorin.gameapi.events.LevelFail", {
        {1, "index", kInt32},
        {2, "score", kInt32Value},
        {3, "stars", kInt32Value},
        {4, "is_boss", kBool},
        {5, "difficulty", kDifficulty},
    }},
    {"tessorin.gameapi.events.LevelComplete", {
        {1, "index", kInt32},
        {2, "score", kInt32Value},
        {3, "stars", kInt32Value},
        {4, "is_boss", kBool},
        {5, "difficulty", kDifficulty},
    }},
    {"tessorin.gameapi.events.GameStart", {
        {1, "difficulty", kDifficulty},
        {2, "total_games_played", kInt32},
    }},
    {"tessorin.gameapi.events.GameWin", {
        {1, "score", kInt32},
        {2, "is_highscore", kBool},
        {3, "total_games_completed", kInt32},
        {4, "difficulty", kDifficulty},
        {5, "time_spent", kDuration},
        {6, "hints_used", kInt32Value},
        {7, "undo_used", kInt32Value},
        {8, "cycles_performed", kInt32Value},
    }},
    {"tessorin.gameapi.events.GameFail", {
        {1, "score", kInt32},
        {2, "is_highscore", kBool},
        {3, "total_games_completed", kInt32},
        {4, "difficulty", kDifficulty},
    }},
    {"tessorin.gameapi.events.LinesRemoved", {
        {1, "amount", kInt32},
    }},
    {"tessorin.gameapi.events.FieldCleared", {}},
    {"tessorin.gameapi.events.LootCollected", {
        {1, "unit", kItemUnit, kMany},
    }},
    {"tessorin.gameapi.events.ScoreUpdate", {
        {1, "score", kInt32},
    }},
    {"tessorin.gameapi.events.QuestComplete", {
        {1, "level_index", kInt32},
        {2, "task_id", kInt32},
    }},
    {"tessorin.gameapi.events.CoinsBoosterSessionStart", {
        {1, "session_id", kString},
        {2, "started_at", kTimestamp},
        {3, "expires_at", kTimestamp},
    }},
    {"tessorin.gameapi.events.CoinsBoosterSessionFinish", {
        {1, "session_id", kString},
        {2, "finished_at", kTimestamp},
    }},
    {"tessorin.gameapi.events.GameEvent", {
        {1, "package_id", kString},
        {2, "game_version", kString},
        {3, "user", kUserIds},
        {4, "session_id", kString},
        {5, "platform", kPlatform},
        {6, "event_timestamp", kTimestamp},
        {7, "sdk_version", kStringValue},
        {99, "first_launch", "tessorin.gameapi.events.FirstLaunch", kOne, "payload"},
        {100, "session_start", "tessorin.gameapi.events.SessionStart", kOne, "payload"},
        {101, "session_end", "tessorin.gameapi.events.SessionEnd", kOne, "payload"},
        {102, "level_start", "tessorin.gameapi.events.LevelStart", kOne, "payload"},
        {103, "level_fail", "tessorin.gameapi.events.LevelFail", kOne, "payload"},
        {104, "level_complete", "tessorin.gameapi.events.LevelComplete", kOne, "payload"},
        {105, "game_start", "tessorin.gameapi.events.GameStart", kOne, "payload"},
        {106, "game_win", "tessorin.gameapi.events.GameWin", kOne, "payload"},
        {107, "game_fail", "tessorin.gameapi.events.GameFail", kOne, "payload"},
        {108, "score_update", "tessorin.gameapi.events.ScoreUpdate", kOne, "payload"},
        {109, "quest_complete", "tessorin.gameapi.events.QuestComplete", kOne, "payload"},
        {110, "coins_booster_session_start", "tessorin.gameapi.events.CoinsBoosterSessionStart", kOne, "payload"},
        {111, "coins_booster_session_finish", "tessorin.gameapi.events.CoinsBoosterSessionFinish", kOne, "payload"},
        {112, "lines_removed", "tessorin.gameapi.events.LinesRemoved", kOne, "payload"},
        {113, "field_cleared", "tessorin.gameapi.events.FieldCleared", kOne, "payload"},
        {114, "loot_collected", "tessorin.gameapi.events.LootCollected", kOne, "payload"},
        {115, "session_keep_alive", "tessorin.gameapi.events.SessionKeepAlive", kOne, "payload"},
    }},
};

// Enum counterpart of `kMessages`. Members of a proto enum belong to the scope around the enum,
// not to the enum itself, so two enums of one package cannot both have, say, a NONE. That limits
// which names can be added here without a clash in the schema.
const std::vector<EnumRows> kEnums = {
    {"tessorin.gameapi.Difficulty", {
        {"NONE", 0},
        {"EASY", 1},
        {"MEDIUM", 2},
        {"HARD", 3},
        {"EXPERT", 4},
    }},
    {"tessorin.gameapi.Platform", {
        {"UNKNOWN", 0},
        {"IOS", 1},
        {"ANDROID", 2},
    }},
    {"tessorin.gameapi.offers.OfferAction", {
        {"DISMISS", 0},
        {"CONSUME", 1},
    }},
    {"tessorin.gameapi.offers.OfferType", {
        {"INTERSTITIAL", 0},
        {"REWARDED_VIDEO", 1},
        {"INACTIVITY_INTERSTITIAL", 2},
        {"INACTIVITY_REWARDED_VIDEO", 3},
        {"BONUS_COIN_POPUP_LEVEL_END_INTERSTITIAL", 4},
        {"BONUS_COIN_POPUP_LEVEL_END_REWARDED_VIDEO", 5},
        {"BONUS_COIN_POPUP_ENDLESS_BREAK_REWARDED_VIDEO", 6},
        {"POC_GAMES_INACTIVITY", 7},
        {"POC_GAMES_MID_SESSION_BONUS", 8},
    }},
    {"tessorin.gameapi.data.DesiredDataInResponse", {
        {"UNSET_DESIRED_DATA_IN_RESPONSE", 0},
        {"ACCOUNT_BALANCE", 1},
        {"CASHOUT_DATA", 2},
        {"EARNINGS_DATA", 3},
    }},
    {"tessorin.gameapi.data.Status", {
        {"UNSET_STATUS", 0},
        {"SUCCESS", 1},
        {"TIMEOUT", 2},
        {"ERROR", 3},
    }},
    {"tessorin.gameapi.messaging.InGameMessageType", {
        {"BALANCE_UPDATE", 0},
        {"CASHOUT_READY", 1},
    }},
    {"tessorin.gameapi.messaging.SoundType", {
        {"UNSET_SOUND_TYPE", 0},
        {"DEFAULT_SOUND_TYPE", 1},
    }},
    {"tessorin.gameapi.messaging.HapticFeedback", {
        {"UNSET_HAPTIC_FEEDBACK", 0},
        {"DEFAULT_HAPTIC_FEEDBACK", 1},
    }},
};
// clang-format on

const pb::DescriptorPool& Pool() {
    // One type of each schema file, so that every file's generated code is linked and registered.
    static const bool linked =
        api::UserIds::descriptor() && api::Platform_descriptor() &&
        api::status::GameStatusResponse::descriptor() && api::offers::UserOffer::descriptor() &&
        api::ChallengeProgressRequest::descriptor() && api::ItemUnit::descriptor() &&
        api::TnEvent::descriptor() && api::data::FieldResult::descriptor() &&
        api::collectibles::CollectibleDropClaimRequest::descriptor() &&
        api::messaging::InGameMessage::descriptor() && api::events::GameEvent::descriptor();
    (void)linked;
    // The pool belongs to the protobuf runtime and lives as long as the program, so the
    // descriptors found through it can be kept as plain pointers and are not freed by the tests.
    return *pb::DescriptorPool::generated_pool();
}

// Gives a field's type in the spelling that the `type` column uses. It must be able to tell apart
// any two types that are encoded differently, or a retyped field would pass.
std::string TypeOf(const pb::FieldDescriptor* field) {
    switch (field->type()) {
    case pb::FieldDescriptor::TYPE_MESSAGE:
        // `type_name()` would say just "message" here, and swapping one message type for another
        // would go unnoticed.
        return field->message_type()->full_name();
    case pb::FieldDescriptor::TYPE_ENUM:
        // The same holds for enums, where `type_name()` gives "enum" whichever enum it is.
        return field->enum_type()->full_name();
    default:
        // The schema name separates types that share one C++ type. int32, sint32 and sfixed32 are
        // all 32-bit integers in the generated code but have different encodings, so a comparison
        // by C++ type would miss a change between them.
        return field->type_name();
    }
}

// Name of the oneof around a field, for comparison with the last column. The synthetic oneof of an
// `optional` field is named after the field with an underscore in front, so making `user_id`
// optional would yield "_user_id" and fail against a row that names no oneof.
std::string OneofOf(const pb::FieldDescriptor* field) {
    // A proto3 `optional` field sits in a synthetic oneof, so it shows here too.
    return field->containing_oneof() ? field->containing_oneof()->name() : "";
}

bool IsGameApiPackage(const std::string& package) {
    // `rfind` with position 0 can match only at the start, so it works as a prefix test. The
    // trailing dot keeps a sibling such as "tessorin.gameapi2" out while "tessorin.gameapi.status"
    // passes, and the bare package, which has no dot after it, needs the exact comparison.
    return package == "tessorin.gameapi" || package.rfind("tessorin.gameapi.", 0) == 0;
}

// Appends a message and everything declared inside it, at any depth, to the two lists. Nothing is
// cleared, so one pair of lists can gather several top-level messages. A map field would add its
// generated entry message too, and that would then need a row.
void CollectTypes(const pb::Descriptor* type, std::vector<const pb::Descriptor*>& messages,
                  std::vector<const pb::EnumDescriptor*>& enums) {
    // The message goes in before its nested ones, so an outer type is reported ahead of its inner
    // types.
    messages.push_back(type);
    for (int i = 0; i < type->nested_type_count(); ++i)
        CollectTypes(type->nested_type(i), messages, enums);
    // Only enums declared inside this message are seen here. Those at file level have no message
    // around them and are added by the caller.
    for (int i = 0; i < type->enum_type_count(); ++i)
        enums.push_back(type->enum_type(i));
}

} // namespace

// Compares in both directions: each row must match a field, and each field must have a row. The
// first pass alone would accept added fields, the second alone dropped ones. Messages without any
// entry in the table are not noticed here but in `EverySchemaTypeIsInTheTable`.
TEST(gameapi_WireNumbers, EveryFieldHasItsNumberTypeAndNoOthers) {
    const pb::DescriptorPool& pool = Pool();
    for (const MessageRows& message : kMessages) {
        // Looks the type up by full name in the linked descriptors. The result is null when the
        // name is unknown or belongs to something other than a message, for instance an enum.
        const pb::Descriptor* type = pool.FindMessageTypeByName(message.name);
        if (type == nullptr) {
            // A non-fatal failure followed by `continue` lets one run report every difference in
            // the table, and keeps the null `type` from being used below.
            ADD_FAILURE() << "message " << message.name << " is not defined";
            continue;
        }
        for (const FieldRow& row : message.fields) {
            const std::string where = message.name + "." + row.name;
            // Finding the field by name rather than by number gives the clearer report. If
            // `user_id` of `UserIds` moved from 3 to 5, the name would still be found and the
            // failure would show 5 against 3, instead of a missing field and an unlisted one.
            const pb::FieldDescriptor* field = type->FindFieldByName(row.name);
            if (field == nullptr) {
                ADD_FAILURE() << where << " is missing";
                continue;
            }
            EXPECT_EQ(field->number(), row.number) << where << ": field number";
            EXPECT_EQ(TypeOf(field), row.type) << where << ": type";
            // A singular and a repeated field of the same type share number and type name, so the
            // checks above cannot see this change.
            EXPECT_EQ(field->is_repeated(), row.card == Card::Many) << where << ": repeated";
            EXPECT_EQ(OneofOf(field), row.oneof) << where << ": oneof";
        }
        // Second direction: walks the fields the schema really has, and reports any whose name has
        // no row.
        for (int i = 0; i < type->field_count(); ++i) {
            const pb::FieldDescriptor* field = type->field(i);
            // Only the name is compared, because number, type, cardinality and oneof were checked
            // for listed names in the loop above. An empty row list makes `any_of` false, so an
            // empty message cannot gain a field silently.
            const bool listed = std::any_of(message.fields.begin(), message.fields.end(),
                                            [&](const FieldRow& row) { return row.name == field->name(); });
            EXPECT_TRUE(listed) << message.name << "." << field->name() << " = " << field->number()
                                << " is not in the table";
        }
    }
}

// Works like the field test, in both directions, for the members of each enum.
TEST(gameapi_WireNumbers, EveryEnumHasItsValuesAndNoOthers) {
    const pb::DescriptorPool& pool = Pool();
    for (const EnumRows& rows : kEnums) {
        const pb::EnumDescriptor* type = pool.FindEnumTypeByName(rows.name);
        // Also reached when the name exists but is a message, so an enum turned into a message
        // fails here.
        if (type == nullptr) {
            ADD_FAILURE() << "enum " << rows.name << " is not defined";
            continue;
        }
        for (const EnumValueRow& row : rows.values) {
            // Expects the short member name, such as "EASY". The full name would be
            // "tessorin.gameapi.EASY", without the enum's own name in it.
            const pb::EnumValueDescriptor* value = type->FindValueByName(row.name);
            if (value == nullptr) {
                ADD_FAILURE() << rows.name << "." << row.name << " is missing";
                continue;
            }
            // Catches renumbered members. If EASY and MEDIUM swapped numbers, both names would
            // still be found and the code would still compile, yet each side of the connection
            // would read the other's difficulty wrongly.
            EXPECT_EQ(value->number(), row.number) << rows.name << "." << row.name << ": number";
        }
        // The count covers aliases as well, so a second name for an existing number is reported
        // until it gets a row.
        for (int i = 0; i < type->value_count(); ++i) {
            const pb::EnumValueDescriptor* value = type->value(i);
            const bool listed =
                std::any_of(rows.values.begin(), rows.values.end(),
                            [&](const EnumValueRow& row) { return row.name == value->name(); });
            EXPECT_TRUE(listed) << rows.name << "." << value->name() << " = " << value->number()
                                << " is not in the table";
        }
    }
}

// Covers what the other two tests cannot see, since they start from the table. This one starts
// from the registered schema files and asks that each message and enum in them has an entry. It
// compares type names only; the contents are left to the other tests.
TEST(gameapi_WireNumbers, EverySchemaTypeIsInTheTable) {
    const pb::DescriptorPool& pool = Pool();
    std::vector<std::string> fileNames;
    // The pool can look up a file but not list its files, so the names come from the database of
    // generated files behind it. The check is fatal, because without names the loop would have
    // nothing to examine.
    ASSERT_TRUE(pb::DescriptorPool::internal_generated_database()->FindAllFileNames(&fileNames));

    // Sets make each lookup independent of the order of the tables. Messages and enums are kept
    // apart, so an enum listed among the messages by mistake still counts as unlisted.
    std::set<std::string> messagesInTable, enumsInTable;
    for (const MessageRows& message : kMessages)
        messagesInTable.insert(message.name);
    for (const EnumRows& rows : kEnums)
        enumsInTable.insert(rows.name);

    int schemaFiles = 0;
    for (const std::string& fileName : fileNames) {
        const pb::FileDescriptor* file = pool.FindFileByName(fileName);
        // The null test has to come first, as `package()` is called on the same pointer.
        if (file == nullptr || !IsGameApiPackage(file->package())) continue;
        ++schemaFiles;
        // Created anew for each file, so that the failure text below pairs a type with the file
        // that declares it and no type is reported twice.
        std::vector<const pb::Descriptor*> messages;
        std::vector<const pb::EnumDescriptor*> enums;
        for (int i = 0; i < file->message_type_count(); ++i)
            CollectTypes(file->message_type(i), messages, enums);
        // Adds the file-level enums to those `CollectTypes` found inside messages. The enums now
        // in `kEnums` sit at file level, so without this step the enum check would pass without
        // looking at them.
        for (int i = 0; i < file->enum_type_count(); ++i)
            enums.push_back(file->enum_type(i));
        for (const pb::Descriptor* message : messages)
            EXPECT_TRUE(messagesInTable.count(message->full_name()))
                << "message " << message->full_name() << " of " << fileName << " is not in the table";
        for (const pb::EnumDescriptor* type : enums)
            EXPECT_TRUE(enumsInTable.count(type->full_name()))
                << "enum " << type->full_name() << " of " << fileName << " is not in the table";
    }
    // Guards against a pass with nothing examined: a schema file that was not linked would never
    // enter the loop, and its types would go unchecked. The 11 matches the types touched in
    // `Pool()`, one per file. A new schema file needs a type added there, rows in the tables and a
    // higher count here.
    EXPECT_EQ(schemaFiles, 11) << "schema files registered in package tessorin.gameapi.*";
}
