// The client's in-game message and game-data calls.
#include "api/TNAPI.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Debug.h"
#include "api/requests/EmptyRecords.h"
#include "api/requests/WebRequestHelper.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-data.pb.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace TessorinApi {

namespace gameapi = tessorin::gameapi;

namespace {

// Both fetches hand this to WithRetries through Send, so a change here affects messages and game
// data alike.
constexpr int kAttempts = 3;
constexpr const char* kNoUserId = "User ID is not set";
constexpr const char* kMessagesPath = "android/messaging/v2/fetch-in-game-messages";
constexpr const char* kGameDataPath = "android/data/v2/fetch-game-data";
// The engine records no stack traces, so the error lines carry an empty one.
constexpr const char* kStackTrace = "";

using EmptyRequest = Requests::Empty::EmptyRequest;
using TextRequest = Requests::WebRequestHelper<EmptyRequest, std::string>;

// A failure callback that throws must not reach the transport: it would report the call as
// failed a second time.
void Report(const TNAPI::FetchFailure& onFail, const std::string& text, const std::string& tag) {
    // Callers may leave onFail unset. Calling an empty std::function would throw
    // std::bad_function_call, so it is tested first.
    if (!onFail) return;
    try {
        onFail(text);
    } catch (...) {
        // The exception ends here: it is logged and not rethrown. The callback got the raw text,
        // while the log line gets an escaped message.
        TNAPI::LogError(tag + " Error in failure callback: " +
                        Engine::EscapeForLog(Engine::ExceptionMessage(std::current_exception())));
    }
}

// The message of the failure that `failure` was thrown with, if any.
std::string InnerMessage(std::exception_ptr failure) {
    // Rethrowing is the way to look inside an exception_ptr. The pointer must not be null, and the
    // only caller passes the exception it is currently handling.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& outer) {
        // This needs its own try, because the catch (...) below belongs to the outer try and does
        // not cover exceptions leaving a sibling handler. If a callback catches "disk full" and
        // uses std::throw_with_nested to throw "save failed", this returns the message for "disk
        // full". Only the first nested level is read.
        try {
            std::rethrow_if_nested(outer);
        } catch (...) {
            return Engine::ExceptionMessage(std::current_exception());
        }
    } catch (...) {
    }
    // Reached when the exception carries nothing nested or does not derive from std::exception.
    return "";
}

// Posts the message as protobuf JSON; a request failure is logged under `tag` and handed to onFail.
void Send(TNAPI& client, const char* path, const std::string& tag, const google::protobuf::Message& request,
          std::function<void(const std::string&)> onReply, const TNAPI::FetchFailure& onFail) {
    // Captures copies of tag and onFail, because the request can finish after Send has returned
    // and its reference parameters are gone.
    auto onError = [tag, onFail](const std::string& error) {
        TNAPI::LogError(tag + " " + Engine::EscapeForLog(error));
        if (onFail) onFail(error);
    };
    std::string json;
    // A message that cannot be written as JSON takes the same route as a failed request, but
    // onFail then runs before Send returns and nothing is posted.
    if (auto written = gameapi::WriteJson(request, json); !written) {
        onError(written.Error());
        return;
    }
    auto helper = std::make_shared<TextRequest>(client.ApiBaseUrl(), client.Credentials());
    helper->WithRetries(kAttempts);
    client.StartCoroutine(helper->PerformPostRequestCoroutine(path, EmptyRequest{}, std::move(json),
                                                              std::move(onReply), std::move(onError)));
}

// True only when the whole body, apart from surrounding JSON whitespace, is the literal null. For
// " null\n", first is 1 and last is 4, so the four characters from index 1 are compared.
bool IsJsonNull(std::string_view body) {
    const auto first = body.find_first_not_of(" \t\r\n");
    // An empty or all-whitespace body is not null. Without this exit, substr would be given npos
    // as its start and throw std::out_of_range.
    if (first == std::string_view::npos) return false;
    const auto last = body.find_last_not_of(" \t\r\n");
    return body.substr(first, last - first + 1) == "null";
}

} // namespace

// Returns nothing directly: the result arrives through one of the callbacks, either of which may
// be empty. The lambda holds a plain this pointer, so the client must still exist when it runs.
void TNAPI::FetchNewMessages(FetchMessagesSuccess onSuccess, FetchFailure onFail) {
    ExecuteOnStatusComplete([this, onSuccess = std::move(onSuccess), onFail = std::move(onFail)] {
        // Read when the lambda runs, not when the fetch was asked for, so an id set in between is
        // used. Without an id no request is built.
        if (userId.empty()) {
            if (onFail) onFail(kNoUserId);
            return;
        }
        gameapi::messaging::FetchInGameMessagesRequest request;
        request.mutable_user_id()->mutable_user_id()->set_value(userId);
        request.set_package_id(packageId);
        request.set_platform(gameapi::ANDROID);
        request.set_game_version(gameVersion);
        request.mutable_sdk_version()->set_value(sdkVersion);

        // The callbacks are copied, not moved: the enclosing lambda is not mutable, so its
        // captures are const. onFail is also needed by Send for request failures.
        auto onReply = [onSuccess, onFail](const std::string& body) {
            std::string failure;
            // Parsing and onSuccess share this try, so an exception from onSuccess also ends up in
            // failure and goes on to onFail with the same prefix as a parse error.
            try {
                gameapi::messaging::FetchInGameMessagesResponse response;
                auto parsed = gameapi::ParseJson(body, response, gameapi::JsonRead::IgnoreUnknownFields);
                if (parsed) {
                    if (onSuccess) onSuccess(response);
                    return;
                }
                failure = parsed.Error();
            } catch (...) {
                failure = Engine::ExceptionMessage(std::current_exception());
            }
            LogError("[FetchNewMessages] Failed to parse response: " + Engine::EscapeForLog(failure));
            // onFail gets the unescaped text, unlike the log, so a caller that logs it must escape
            // it itself.
            Report(onFail, "Failed to parse response: " + failure, "[FetchNewMessages]");
        };
        Send(*this, kMessagesPath, "[FetchNewMessages]", request, std::move(onReply), onFail);
    });
}

// desiredData is taken by value and moved into the lambda, so the caller's vector need not outlive
// the call.
void TNAPI::FetchGameData(std::vector<gameapi::data::DesiredDataInResponse> desiredData,
                          FetchGameDataSuccess onSuccess, FetchFailure onFail) {
    ExecuteOnStatusComplete([this, desiredData = std::move(desiredData), onSuccess = std::move(onSuccess),
                             onFail = std::move(onFail)] {
        if (userId.empty()) {
            if (onFail) onFail(kNoUserId);
            return;
        }
        gameapi::data::FetchGameDataRequest request;
        request.mutable_user()->mutable_idfa()->set_value(Idfa());
        request.mutable_user()->mutable_idfv()->set_value(Idfv());
        request.mutable_user()->mutable_user_id()->set_value(userId);
        request.set_platform(gameapi::ANDROID);
        request.set_package_id(packageId);
        request.set_game_version(gameVersion);
        request.mutable_sdk_version()->set_value(sdkVersion);
        // Kinds are appended in the caller's order with duplicates kept. An empty vector adds
        // nothing to the field.
        for (const auto kind : desiredData)
            request.add_desired_data_in_response(kind);

        auto onReply = [onSuccess, onFail](const std::string& body) {
            std::string failure;
            std::string inner;
            gameapi::data::FetchGameDataResponse response;
            // The checks run from cheapest to full parse, and each failing one sets its own text.
            // A body of only spaces passes the first two and is left to the parser.
            if (body.empty()) {
                failure = "Response JSON is null or empty";
            } else if (IsJsonNull(body)) {
                failure = "Parsed response is null";
            } else if (auto parsed =
                           gameapi::ParseJson(body, response, gameapi::JsonRead::IgnoreUnknownFields);
                       !parsed) {
                failure = parsed.Error();
            } else {
                // With no success callback a well-parsed reply ends here, without a log line or a
                // failure.
                if (!onSuccess) return;
                try {
                    onSuccess(response);
                    return;
                } catch (...) {
                    failure = Engine::ExceptionMessage(std::current_exception());
                    // std::current_exception is only meaningful inside the handler, so both texts
                    // are taken here and kept for the log lines below.
                    inner = InnerMessage(std::current_exception());
                }
                // The parser's and the callback's messages may quote the reply: escaped, so only
                // the line's own breaks start lines.
                LogError("[FetchGameData] Error in success callback: " + Engine::EscapeForLog(failure) +
                         "\nStack trace: " + kStackTrace);
            }
            // Shared by every failure above. A throwing onSuccess therefore logs two entries, this
            // one and the callback entry before it. inner is filled only in that case and stays
            // empty for an empty, null or unparsable reply.
            LogError("[FetchGameData] Failed to parse response: " + Engine::EscapeForLog(failure) +
                     "\nStack trace: " + kStackTrace + "\nInner exception: " + Engine::EscapeForLog(inner));
            Report(onFail, "Failed to parse response: " + failure, "[FetchGameData]");
        };
        Send(*this, kGameDataPath, "[FetchGameData]", request, std::move(onReply), onFail);
    });
}

} // namespace TessorinApi
