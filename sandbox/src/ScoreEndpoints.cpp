#include <atomic>
#include <charconv>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include "Sandbox/Endpoints.h"
#include "Sandbox/Query.h"
#include "ScoreKeys.h"
#include "ServerCore.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-messaging.pb.h"

namespace Sandbox {

namespace {

constexpr std::string_view kSignatureParameter = "&signature=";

using PublicKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

PublicKey ReadPublicKey(const std::string& der) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    PublicKey key(d2i_PUBKEY(nullptr, &bytes, static_cast<long>(der.size())), &EVP_PKEY_free);
    if (key && EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) key.reset();
    return key;
}

bool Verify(const std::string& der, const std::string& text, const std::string& signature) {
    PublicKey key = ReadPublicKey(der);
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    return context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(text.data()),
                            text.size()) == 1;
}

std::string Param(const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& name) {
    for (const auto& [key, value] : pairs)
        if (key == name) return value;
    return "";
}

struct ScoreSide {
    ScoreKeys keys;
    std::atomic<uint64_t> commands{0};
    std::mutex idLock;
    std::mt19937_64 ids{std::random_device{}()};
};

// Random, so ids stay unique across sandbox runs over one state folder.
std::string NewMessageId(ScoreSide& side) {
    std::lock_guard lock(side.idLock);
    char text[40];
    std::snprintf(text, sizeof text, "score-%016llx%016llx", static_cast<unsigned long long>(side.ids()),
                  static_cast<unsigned long long>(side.ids()));
    return text;
}

// The credit as the client hears of it: pushed now, and listed under the same id so that a
// client that pulls sees it too and one that does both applies it once.
void AnnounceCredit(const User& user, int64_t total, int64_t amount, ScoreSide& side, MessagesState& messages,
                    PushChannel& push) {
    tessorin::gameapi::messaging::InGameMessage message;
    message.set_id(NewMessageId(side));
    message.set_type(tessorin::gameapi::messaging::BALANCE_UPDATE);
    message.set_body_text("+{CoinsAdded} coins!");
    message.set_platform(tessorin::gameapi::ANDROID);
    message.mutable_package_id()->set_value(user.packageId);
    message.mutable_balance_update_payload()->set_coins(total);
    message.mutable_balance_update_payload()->set_coins_added(amount);
    std::string json;
    if (tessorin::gameapi::WriteJson(message, json)) messages.AddMessage(user.userId, json);
    push.Enqueue(user.userId, message.SerializeAsString());
}

Reply RegisterKey(const Request& request, ScoreSide& side) {
    const auto pairs = request.QueryPairs();
    const std::string packageId = Param(pairs, "applicationId");
    const std::string idfv = Param(pairs, "idfv");
    if (packageId.empty() || idfv.empty()) return Reply::Error(400, "applicationId and idfv are required");
    // The client writes "+" and "/" as "%2B" and "%2F" before the query's own encoding.
    const auto der = DecodeBase64(PercentDecode(Param(pairs, "publicKey")));
    if (!der || !ReadPublicKey(*der)) return Reply::Error(400, "publicKey is not an RSA public key");
    side.keys.Register(packageId, idfv, *der);
    return Reply::Json("{}");
}

Reply TakeScore(const Request& request, GameState& state, MessagesState& messages, PushChannel& push,
                ScoreSide& side, bool async) {
    const std::string query = request.Query();
    const auto mark = query.rfind(kSignatureParameter);
    if (mark == std::string::npos) return Reply::Error(403, "the report is not signed");
    // The signature covers the query exactly as sent, up to its own parameter.
    const std::string signedText = query.substr(0, mark);
    const auto signature = DecodeBase64(query.substr(mark + kSignatureParameter.size()));
    const auto pairs = ParseQuery(signedText);
    const std::string packageId = Param(pairs, "game_id");
    const std::string idfv = Param(pairs, "idfv");
    const std::string userId = Param(pairs, "user_id");
    const std::string timestamp = Param(pairs, "timestamp");
    if (packageId.empty() || idfv.empty() || userId.empty() || timestamp.empty())
        return Reply::Error(400, "game_id, idfv, user_id and timestamp are required");
    int64_t amount = 0;
    if (const std::string text = Param(pairs, "amount"); !text.empty()) {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
        if (error != std::errc() || end != text.data() + text.size())
            return Reply::Error(400, "amount is not a number");
    }

    const auto key = side.keys.KeyFor(packageId, idfv);
    if (!key) return Reply::Error(403, "no score key is registered for this install");
    if (!signature || !Verify(*key, signedText, *signature))
        return Reply::Error(403, "the signature does not match the report");
    const auto user = state.FindUser(userId);
    if (!user) return Reply::Error(404, "unknown user");
    if (user->packageId != packageId || user->idfv != idfv)
        return Reply::Error(403, "the report's install is not the user's");
    if (!side.keys.TakeReport(*signature)) return Reply::Error(409, "the report was already taken");
    if (auto total = state.CreditCoins(userId, amount))
        AnnounceCredit(*user, *total, amount, side, messages, push);
    if (!async) return Reply::Json("{}");
    return Reply::Json(R"({"commandId":"score-)" + std::to_string(++side.commands) + "\"}");
}

} // namespace

void AddScoreEndpoints(Router& router, GameState& state, MessagesState& messages, PushChannel& push) {
    auto side = std::make_shared<ScoreSide>();
    router.Add("GET", "/post/game-key",
               [side](const Request& request) { return RegisterKey(request, *side); });
    router.Add("GET", "/webhooks/game-score", [side, &state, &messages, &push](const Request& request) {
        return TakeScore(request, state, messages, push, *side, false);
    });
    router.Add("GET", "/webhooks/game-score/async", [side, &state, &messages, &push](const Request& request) {
        return TakeScore(request, state, messages, push, *side, true);
    });
}

} // namespace Sandbox
