// Request records as queries and bodies, and reply records as the JSON reader fills them.

#include <string>

#include <gtest/gtest.h>

#include "api/requests/EmptyRecords.h"
#include "api/requests/RecordJson.h"
#include "api/requests/ReplyRecords.h"
#include "api/requests/ScoreRecords.h"
#include "api/requests/StandardRequestPayload.h"
#include "api/requests/WebAppRecords.h"

namespace {

using namespace TessorinApi::Requests;

TEST(Records, QueriesOfTheClientRecords) {
    ScoreSend::ScoreRequest score;
    score.game_id = "com.game";
    score.user_id = "u1";
    score.is_boss = true;
    score.apiLevel = 2;
    score.timestamp = "1767225600";
    EXPECT_EQ(BuildQuery(score), "game_id=com.game&user_id=u1&is_boss=True&apiLevel=2&timestamp=1767225600");

    TessorinApi::StandardRequestPayload standard{"com.game", "", "", "v-1", "1.2", "0.0.33"};
    EXPECT_EQ(BuildQuery(standard), "packageId=com.game&idfv=v-1&gameVersion=1.2&sdkVersion=0.0.33");
    standard.userId = "u 2";
    EXPECT_EQ(BuildQuery(standard),
              "packageId=com.game&userId=u%202&idfv=v-1&gameVersion=1.2&sdkVersion=0.0.33");

    EXPECT_EQ(BuildQuery(Empty::EmptyRequest{}), "");
}

TEST(Records, PlainJsonBodies) {
    WebApp::RegisterUserRequestPayload registration{"v-1", "", false};
    EXPECT_EQ(WriteRecord(registration),
              R"({"idfv":"v-1","firebaseDeviceToken":"","notificationEnabled":false})");

    WebApp::SubmitUserDataRequestPayload data;
    data.adjustId = "adj";
    data.notificationEnabled = true;
    data.idfv = "v-1";
    EXPECT_EQ(WriteRecord(data, true), R"({"adjustId":"adj","notificationEnabled":true,"idfv":"v-1"})");

    WebApp::LocationVerificationPayload location{true, false, std::nullopt};
    EXPECT_EQ(WriteRecord(location, true), R"({"provided":true,"mocked":false})");
}

TEST(Records, ReplyMembersMatchByExactNameThenIgnoringCase) {
    auto meta = ReadRecord<TessoMeta::MetaResponse>(
        R"({"USERID":"ci","userId":"exact","Parameters":"1,2,3","unknown":{"deep":[1]}})");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->userId, "exact");
    EXPECT_EQ(meta->parameters, "1,2,3");
    EXPECT_EQ(meta->configurationId, "") << "missing members keep their default";

    auto hashes = ReadRecord<LiveRamp::LiveRampEmailHashResponse>(R"({"sha256":"a","Sha1":"b","md5":null})");
    ASSERT_TRUE(hashes);
    EXPECT_EQ(hashes->SHA256, "a");
    EXPECT_EQ(hashes->SHA1, "b");
    EXPECT_EQ(hashes->MD5, "");
}

TEST(Records, ReplyValueForms) {
    auto status = ReadRecord<UnifiedId::UnifiedIdStatusResponse>(R"({"shouldUseUnifiedId":"True"})");
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->shouldUseUnifiedId);

    auto lists =
        ReadRecord<WebApp::UserStatusResponse>(R"({"requiredDataFields":["a","b"],"verifications":[]})");
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->requiredDataFields, (std::vector<std::string>{"a", "b"}));

    auto numberAsText = ReadRecord<WebApp::GetUserIdResponse>(R"({"userId":12345})");
    ASSERT_TRUE(numberAsText);
    EXPECT_EQ(numberAsText->userId, "12345");
}

TEST(Records, BodiesThatYieldNoRecordOrFail) {
    EXPECT_FALSE(ReadRecord<Empty::EmptyResponse>(""));
    EXPECT_FALSE(ReadRecord<Empty::EmptyResponse>("  \n"));
    EXPECT_FALSE(ReadRecord<Empty::EmptyResponse>("null"));
    EXPECT_TRUE(ReadRecord<Empty::EmptyResponse>(R"({"anything":1})"));

    const char* failing[] = {"not json", "{\"a\":", "[1,2]", "\"text\"", "12"};
    for (const char* body : failing)
        EXPECT_THROW(ReadRecord<Empty::EmptyResponse>(body), RecordReadError) << body;
    EXPECT_THROW(ReadRecord<UnifiedId::UnifiedIdStatusResponse>(R"({"shouldUseUnifiedId":"maybe"})"),
                 RecordReadError);
    EXPECT_THROW(ReadRecord<WebApp::UserStatusResponse>(R"({"verifications":"one"})"), RecordReadError);
    EXPECT_THROW(ReadRecord<TessoMeta::MetaResponse>(R"({"userId":{"id":1}})"), RecordReadError);

    // A reply nested deep enough to overflow a recursive walk is refused as it is read.
    const std::string deep = "{\"anything\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    try {
        ReadRecord<Empty::EmptyResponse>(deep);
        ADD_FAILURE() << "a deep reply was read";
    } catch (const RecordReadError& e) {
        EXPECT_STREQ(e.what(), "Invalid JSON: nested deeper than 100 levels");
    }
}

} // namespace
