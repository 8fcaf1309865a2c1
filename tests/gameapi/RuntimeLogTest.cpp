// A wire text that is not UTF-8: which field it was, and where the runtime's own line goes.

#include <string>

#include <google/protobuf/stubs/logging.h>
#include <gtest/gtest.h>

#include "Engine/Debug.h"
#include "GameApiTestSupport.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace pb = google::protobuf;
namespace api = tessorin::gameapi;
using gameapi_test::Bytes;

namespace {

// Switches the engine's stderr output off for one test while `logs` collects. The member is built
// before the constructor body runs and destroyed after the destructor body, so the capture spans
// both switches.
class QuietStderr : public ::testing::Test {
protected:
    QuietStderr() { Engine::Debug::SetStderrEnabled(false); }
    ~QuietStderr() override { Engine::Debug::SetStderrEnabled(true); }
    Engine::LogCapture logs;
};

using gameapi_RuntimeLog = QuietStderr;

} // namespace

TEST_F(gameapi_RuntimeLog, TextThatIsNotUtf8NamesItsField) {
    struct Case {
        const char* name;
        bool response; // FetchInGameMessagesResponse, else InGameMessage
        std::string bytes;
        std::string reason;
    };
    const std::string message = "tessorin.gameapi.messaging.InGameMessage";
    // Bytes are tag, length, payload, where tag = number * 8 + 2 for text and messages. In the
    // oneof case 154, 3 is the varint 26 + 3 * 128 = 410, so field 51, and 18 inside it is field
    // 2. The wrapper case must name `icon_image`, not the wrapper's inner field.
    const Case cases[] = {
        {"a top-level text", false, Bytes({10, 1, 0xFF}), "field 'id' (1) of " + message},
        {"after a valid text", false, Bytes({10, 1, 'a', 42, 2, 'b', 0xC3}),
         "field 'body_text' (5) of " + message},
        {"inside a text wrapper", false, Bytes({50, 3, 10, 1, 0xFF}), "field 'icon_image' (6) of " + message},
        {"inside a oneof member", false, Bytes({154, 3, 3, 18, 1, 0xFF}),
         "field 'user_currency_code' (2) of tessorin.gameapi.messaging.CashoutReadyPayload"},
        {"in the second element of a list", true, Bytes({10, 3, 10, 1, 'a', 10, 3, 10, 1, 0xFF}),
         "field 'id' (1) of " + message},
        {"a truncated field is not a text fault", false, Bytes({10, 5, 'a'}),
         "truncated or malformed field, tag or length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api::messaging::FetchInGameMessagesResponse response;
        api::messaging::InGameMessage single;
        // The two messages have no common type, so one side is cast to the base and the
        // conditional yields a reference instead of a copy.
        pb::Message& target = c.response ? static_cast<pb::Message&>(response) : single;
        const api::CodecResult result = api::ParseBinary(c.bytes, target);
        ASSERT_FALSE(result.Ok());
        // Reasons that start with "field" are the UTF-8 ones; the truncated case declares 5 bytes
        // but carries 1 and gets no ending.
        const std::string ending = c.reason.rfind("field", 0) == 0 ? " is not valid UTF-8" : "";
        EXPECT_EQ(result.Error(), "invalid protocol-buffers data for " + target.GetDescriptor()->full_name() +
                                      ": " + c.reason + ending);
    }
}

TEST_F(gameapi_RuntimeLog, RuntimeLinesReachTheEngineLogAndNotStderr) {
    ::testing::internal::CaptureStderr();
    api::messaging::InGameMessage message;
    const bool parsed = api::ParseBinary(Bytes({10, 1, 0xFF}), message).Ok();
    GOOGLE_LOG(WARNING) << "a warning of the runtime";
    GOOGLE_LOG(INFO) << "a note of the runtime";
    // Ends the capture, so the parse and both log statements have to come before it.
    const std::string written = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(parsed);
    EXPECT_EQ(written, "");
    EXPECT_TRUE(
        logs.Contains(Engine::LogLevel::Error,
                      "[protobuf] String field 'tessorin.gameapi.messaging.InGameMessage.id' contains "
                      "invalid UTF-8"));
    // The whole list is compared, so a second warning, say from the failed parse, would fail here
    // too.
    EXPECT_EQ(logs.Messages(Engine::LogLevel::Warning),
              std::vector<std::string>{"[protobuf] a warning of the runtime"});
    EXPECT_EQ(logs.Messages(Engine::LogLevel::Info),
              std::vector<std::string>{"[protobuf] a note of the runtime"});
}
