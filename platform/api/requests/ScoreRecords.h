#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "api/requests/QueryRecord.h"

namespace TessorinApi::Requests::ScoreSend {

// The score report's query; the transport appends "signature" after it.
struct ScoreRequest {
    std::string game_id;
    std::string gameVersion;
    std::string sdkVersion;
    std::string user_id;
    std::string gaid;
    std::string idfv;
    std::optional<int> score;
    std::optional<int> amount;
    std::optional<bool> is_boss;
    std::optional<bool> is_new_record;
    std::optional<int> milestone;
    std::optional<int> apiLevel;
    std::string timestamp;
    std::string signature; // never set: the signer's parameter carries it

    static auto Properties() {
        using R = ScoreRequest;
        return std::make_tuple(Prop("game_id", &R::game_id), Prop("gameVersion", &R::gameVersion),
                               Prop("sdkVersion", &R::sdkVersion), Prop("user_id", &R::user_id),
                               Prop("gaid", &R::gaid), Prop("idfv", &R::idfv), Prop("score", &R::score),
                               Prop("amount", &R::amount), Prop("is_boss", &R::is_boss),
                               Prop("is_new_record", &R::is_new_record), Prop("milestone", &R::milestone),
                               Prop("apiLevel", &R::apiLevel), Prop("timestamp", &R::timestamp),
                               Prop("signature", &R::signature));
    }
};

// The score webhook's reply: any JSON object.
struct ScoreResponse {
    static auto Properties() { return std::tuple<>(); }
};

// The asynchronous score webhook's reply: the command to follow for the outcome.
struct ScoreResponseAsync {
    std::string commandId;

    static auto Properties() { return std::make_tuple(Prop("commandId", &ScoreResponseAsync::commandId)); }
};

} // namespace TessorinApi::Requests::ScoreSend

namespace TessorinApi::Requests::Score {

// The key handshake's query.
struct ScoreGamekeyRequestAndroid {
    std::string applicationId;
    std::string gaid;
    std::string idfv;
    std::string userId;
    std::string gameVersion;
    std::string sdkVersion;
    std::string publicKey;

    static auto Properties() {
        using R = ScoreGamekeyRequestAndroid;
        return std::make_tuple(Prop("applicationId", &R::applicationId), Prop("gaid", &R::gaid),
                               Prop("idfv", &R::idfv), Prop("userId", &R::userId),
                               Prop("gameVersion", &R::gameVersion), Prop("sdkVersion", &R::sdkVersion),
                               Prop("publicKey", &R::publicKey));
    }
};

struct ScoreGameKeyRequestIos {
    std::string applicationId;
    std::string idfv;
    std::string gameVersion;
    std::string sdkVersion;
    std::string publicKey;

    static auto Properties() {
        using R = ScoreGameKeyRequestIos;
        return std::make_tuple(Prop("applicationId", &R::applicationId), Prop("idfv", &R::idfv),
                               Prop("gameVersion", &R::gameVersion), Prop("sdkVersion", &R::sdkVersion),
                               Prop("publicKey", &R::publicKey));
    }
};

// The handshake's reply: no members.
struct ScoreGamekeyResponse {
    static auto Properties() { return std::tuple<>(); }
};

// The reply of a command's call: the balance once the command has run.
struct CommandResponce {
    std::string balance;

    static auto Properties() { return std::make_tuple(Prop("balance", &CommandResponce::balance)); }
};

// The outcome of an asynchronous score report's command.
struct CommandScoreResult {
    int balance = 0;

    static auto Properties() { return std::make_tuple(Prop("balance", &CommandScoreResult::balance)); }
};

} // namespace TessorinApi::Requests::Score
