#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <random>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include "CreditMessage.h"
#include "Sandbox/Endpoints.h"
#include "Sandbox/Query.h"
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
    std::atomic<uint64_t> commands{0};
    std::mutex idLock;
    std::mt19937_64 ids{std::random_device{}()};
    // Per user, the id of the credit message listed for pulling.
    std::map<std::string, std::string> listed;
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
// client that pulls sees it too and one that does both applies it once. Only the newest credit
// stays listed: it carries the whole total, and the listing stays one message however long a
// player plays (a client that starts again meets one old credit, not all of them).
void AnnounceCredit(const User& user, int64_t total, int64_t amount, ScoreSide& side, MessagesState& messages,
                    PushChannel& push) {
    const tessorin::gameapi::messaging::InGameMessage message =
        CreditMessage(NewMessageId(side), user, total, amount, messages);
    std::string json;
    if (tessorin::gameapi::WriteJson(message, json)) {
        std::lock_guard lock(side.idLock);
        if (auto it = side.listed.find(user.userId); it != side.listed.end())
            messages.RemoveMessage(user.userId, it->second);
        messages.AddMessage(user.userId, json);
        side.listed[user.userId] = message.id();
    }
    push.Enqueue(user.userId, message.SerializeAsString());
}

// The client writes the key's "+" and "/" as "%2B" and "%2F" before the query's own encoding, so
// once that is undone the key holds only letters, digits and those two escapes. A key whose "+"
// was encoded only once arrives as a bare "+" and is refused, as the platform refuses it.
std::optional<std::string> KeyFromUrlFriendly(const std::string& text) {
    std::string base64;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c)) {
            base64 += static_cast<char>(c);
        } else if (text.compare(i, 3, "%2B") == 0) {
            base64 += '+';
            i += 2;
        } else if (text.compare(i, 3, "%2F") == 0) {
            base64 += '/';
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return base64;
}

Reply RegisterKey(const Request& request, GameState& state) {
    const auto pairs = request.QueryPairs();
    const std::string packageId = Param(pairs, "applicationId");
    const std::string idfv = Param(pairs, "idfv");
    if (packageId.empty() || idfv.empty()) return Reply::Error(400, "applicationId and idfv are required");
    const auto base64 = KeyFromUrlFriendly(Param(pairs, "publicKey"));
    if (!base64)
        return Reply::Error(400, "publicKey must be Base64 with \"+\" and \"/\" written as %2B and %2F");
    const auto der = DecodeBase64(*base64);
    if (!der || !ReadPublicKey(*der)) return Reply::Error(400, "publicKey is not an RSA public key");
    state.RegisterScoreKey(packageId, idfv, *der);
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

    const auto key = state.ScoreKey(packageId, idfv);
    if (!key) return Reply::Error(403, "no score key is registered for this install");
    if (!signature || !Verify(*key, signedText, *signature))
        return Reply::Error(403, "the signature does not match the report");
    const auto user = state.FindUser(userId);
    if (!user) return Reply::Error(404, "unknown user");
    if (user->packageId != packageId || user->idfv != idfv)
        return Reply::Error(403, "the report's install is not the user's");
    const ScoreCredit credit = state.TakeScoreReport(*signature, userId, amount);
    if (credit.replay) return Reply::Error(409, "the report was already taken");
    if (credit.total) AnnounceCredit(*user, *credit.total, amount, side, messages, push);
    if (!async) return Reply::Json("{}");
    return Reply::Json(R"({"commandId":"score-)" + std::to_string(++side.commands) + "\"}");
}

} // namespace

void AddScoreEndpoints(Router& router, GameState& state, MessagesState& messages, PushChannel& push) {
    auto side = std::make_shared<ScoreSide>();
    router.Add("GET", "/post/game-key",
               [&state](const Request& request) { return RegisterKey(request, state); });
    router.Add("GET", "/webhooks/game-score", [side, &state, &messages, &push](const Request& request) {
        return TakeScore(request, state, messages, push, *side, false);
    });
    router.Add("GET", "/webhooks/game-score/async", [side, &state, &messages, &push](const Request& request) {
        return TakeScore(request, state, messages, push, *side, true);
    });
}

} // namespace Sandbox
