/*
 * Fetches the celebration numbers from the game API and takes them over only when the whole set
 * can be read. GetConfig starts the request, and each outcome ends in OnConfigReceived or
 * OnConfigFailed, both of which leave the handler ready. Being on is a stricter state: it also
 * needs parameters text that is not blank.
 */
#include "kit/booster/MetaHandlers.h"

#include <string_view>

#include "Engine/Debug.h"
#include "Engine/Time.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "core/root/TessorinMeta.h"
#include "kit/booster/IMetaHandler.h"

namespace FelsorSDK::TessoMeta {

namespace {

bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

void ReportNotImplemented(const char* type) {
    Engine::Debug::LogError(std::string("[TessoMeta] ") + type + ".Dispose is not implemented");
}

} // namespace

bool BalanceHandler::IsOn() const {
    return _isReady && !Blank(_parameters);
}

void BalanceHandler::UpdateScore() {
    OnBalanceUpdated.Invoke(100);
}

void BalanceHandler::Dispose() {
    ReportNotImplemented("BalanceHandler");
}

bool CelebrationHandler::IsOn() const {
    return _isReady && !Blank(_parameters);
}

void CelebrationHandler::Dispose() {
    ReportNotImplemented("CelebrationHandler");
}

std::optional<std::array<int32_t, 6>> CelebrationHandler::ParseParameters(const std::string& text) {
    std::array<int32_t, 6> values{};
    if (text.empty()) {
        // Just a zero-length text gets the six -1 values; a text of blanks goes on to the loop and
        // fails at its first piece.
        values.fill(-1);
        return values;
    }
    size_t start = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (start > text.size()) return std::nullopt;
        const size_t comma = text.find(',', start);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        const auto value = ParseMetaInt(std::string_view(text).substr(start, end - start));
        if (!value) return std::nullopt;
        values[i] = *value;
        // One past the end marks that no piece is left. With "7,8" the second pass sets start to
        // 4, and the third finds 4 > 3 and gives none. After a trailing comma start equals the
        // size, so an empty piece is tried and fails.
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
    }
    return values;
}

void CelebrationHandler::OnConfigReceived(const std::string& parameters) {
    const auto parsed = ParseParameters(parameters);
    if (!parsed) {
        Engine::Debug::LogWarning("[TessoMeta] Unreadable celebration configuration \"" + parameters + "\"");
        OnConfigFailed();
        return;
    }
    // Stored after the parse succeeded, so an unreadable answer leaves the earlier text and
    // numbers in place.
    _parameters = parameters;
    CoinSizePercentage = (*parsed)[0];
    CoinUpscalingPercentage = (*parsed)[1];
    CoinMeanAmountForSmall = (*parsed)[2];
    CoinMeanAmountForMedium = (*parsed)[3];
    CoinMeanAmountForBig = (*parsed)[4];
    SinglePulseDuration = (*parsed)[5];
    _isReady = true;
    _readyTime = Engine::Time::RealtimeSinceStartup();
}

void CelebrationHandler::OnConfigFailed() {
    // A failure also counts as ready, so a caller polling IsReady stops waiting. The parameters
    // stay as they were: blank if no answer was ever read, which keeps IsOn false.
    _isReady = true;
}

void CelebrationHandler::GetConfig() {
    auto* api = TessorinSDK::TessorinMeta::GetServiceStatic<TessorinSDK::APIService>();
    TessorinApi::TNAPI* client = api ? api->TessorinApi() : nullptr;
    if (!client) {
        OnConfigFailed();
        return;
    }
    // The callbacks capture a raw this, so they test this weak copy before touching any member; it
    // expires with the handler.
    std::weak_ptr<bool> alive = _alive;
    client->GetMetaConfig(
        kEndPoint,
        [this, alive](std::optional<TessorinApi::Requests::TessoMeta::MetaResponse> reply) {
            if (alive.expired()) return;
            if (reply)
                OnConfigReceived(reply->parameters);
            else
                OnConfigFailed();
        },
        [this, alive](const std::string& error) {
            if (alive.expired()) return;
            Engine::Debug::LogWarning("[TessoMeta] Celebration configuration request failed: " + error);
            OnConfigFailed();
        });
}

} // namespace FelsorSDK::TessoMeta
