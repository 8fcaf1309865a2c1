/*
 * Fetches the booster's settings and keeps the state of one running boost, including its clock
 * across ads. Setup finds the API service and requests the configuration, and OnConfig stores the
 * parsed numbers and marks the handler ready. AddBoosterData starts a boost from them, listens for
 * interstitial and rewarded ads and reports a new session id; ResetBoosterData clears that state
 * and reports the end. Time spent under an ad is given back through Compensate when the ad hides.
 * The clock, fetch, session id and reports can each be replaced through Links.
 */
#include "kit/booster/CoinBoosterHandler.h"

#include <algorithm>

#include "Engine/Debug.h"
#include "Engine/PlayerPrefs.h"
#include "Engine/Time.h"
#include "Externals/MediationSdk.h"
#include "api/APIService.h"
#include "api/TNAPI.h"
#include "core/ids/Uuid.h"
#include "core/root/TessorinMeta.h"
#include "kit/booster/IMetaHandler.h"

namespace FelsorSDK::TessoMeta {

// Clamped at zero: a 60 s boost with 45 s elapsed has 15 left, and with 75 s elapsed 0.
float CoinBoosterData::TimeToExpire(float t) const {
    return std::max(0.0f, _duration - Elapsed(t));
}

CoinBoosterHandler::CoinBoosterHandler() : CoinBoosterHandler(Links{}) {}

CoinBoosterHandler::CoinBoosterHandler(Links links) : _links(std::move(links)) {}

CoinBoosterHandler::~CoinBoosterHandler() {
    *_alive = false;
    // The ad handlers hold a bare `this`, so they must be gone before the object is.
    UnsubscribeAdEvents();
}

float CoinBoosterHandler::Now() const {
    return _links.clock ? _links.clock() : Engine::Time::RealtimeSinceStartup();
}

// Reads the first two comma-separated integers and ignores whatever follows a second comma. For
// "300,60,7" the commas are at 3 and 6, so the second number is the 6 - 3 - 1 = 2 characters "60".
// Empty text is valid and gives -1 for both; text without a comma, or with an unreadable number,
// gives nullopt.
std::optional<CoinBoosterHandler::ParsedParameters>
CoinBoosterHandler::ParseParameters(const std::string& text) {
    if (text.empty()) return ParsedParameters{-1, -1};
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const size_t next = text.find(',', comma + 1);
    const auto first = ParseMetaInt(std::string_view(text).substr(0, comma));
    const auto second = ParseMetaInt(std::string_view(text).substr(
        comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1));
    if (!first || !second) return std::nullopt;
    return ParsedParameters{*first, *second};
}

void CoinBoosterHandler::Setup() {
    // Taken before the service reports itself initialized: the fetch waits in the client.
    if (auto* root = TessorinSDK::TessorinMeta::Instance())
        apiService = root->GetService<TessorinSDK::APIService>(false);
    GetConfig();
}

void CoinBoosterHandler::GetConfig() {
    // Watches the handler's lifetime: an answer that arrives after its destruction finds the
    // pointer expired and does not touch `this`.
    std::weak_ptr<bool> alive = _alive;
    // None for a failed request.
    auto answer = [this, alive](const std::string* parameters) {
        if (alive.expired()) return;
        OnConfig(parameters);
    };
    if (_links.fetch) {
        _links.fetch(kEndPoint, [answer](std::optional<std::string> parameters) {
            answer(parameters ? &*parameters : nullptr);
        });
        return;
    }
    TessorinApi::TNAPI* api = apiService ? apiService->TessorinApi() : nullptr;
    if (!api) {
        Engine::Debug::LogWarning("[CoinBooster] No game API client: the booster stays off");
        answer(nullptr);
        return;
    }
    api->GetMetaConfig(
        kEndPoint,
        [answer](std::optional<TessorinApi::Requests::TessoMeta::MetaResponse> reply) {
            if (!reply) {
                answer(nullptr);
                return;
            }
            // The pointer is good only during this call, so OnConfig copies the text.
            answer(&reply->parameters);
        },
        [answer](const std::string& error) {
            Engine::Debug::LogWarning("[CoinBooster] Configuration request failed: " + error);
            answer(nullptr);
        });
}

void CoinBoosterHandler::OnConfig(const std::string* parameters) {
    const auto parsed = parameters ? ParseParameters(*parameters) : std::nullopt;
    if (parameters && !parsed)
        Engine::Debug::LogWarning("[CoinBooster] Unreadable configuration \"" + *parameters + "\"");
    // Empty text parses too, so it overwrites the earlier numbers with -1, unlike a failed
    // request.
    if (parsed) {
        _parameters = *parameters;
        BoosterPopUpTime = parsed->popUpTime;
        BoosterDuration = parsed->duration;
        _readyTime = Now();
    }
    // A failure keeps the earlier values, so a first failure leaves the booster off.
    _isReady = true;
}

void CoinBoosterHandler::AddBoosterData() {
    // The duration is copied into the data here, so a configuration that arrives later affects the
    // next boost alone.
    _coinBoosterData.emplace(Now(), static_cast<float>(BoosterDuration), BoostMultiplier);
    _adShowing = false;
    _adStartedTime = 0.0f;
    IsPausedForAds = false;
    SubscribeAdEvents();
    _sessionId = _links.newSessionId ? _links.newSessionId() : TessorinSDK::NewUuid();
    const float duration = static_cast<float>(BoosterDuration);
    // The link wins over the tracker; with neither, nothing is reported and the boost runs all the
    // same.
    if (_links.reportStart) {
        _links.reportStart(_sessionId, duration);
    } else if (auto* tracker = apiService ? apiService->EventTracker() : nullptr) {
        tracker->CoinsBoosterStart(_sessionId, duration);
    }
    Engine::PlayerPrefs::SetString(COIN_BOOSTER_SESSION_ID_KEY, _sessionId);
}

void CoinBoosterHandler::ResetBoosterData() {
    _coinBoosterData.reset();
    _isReady = false;
    _parameters.clear();
    UnsubscribeAdEvents();
    _adShowing = false;
    _adStartedTime = 0.0f;
    IsPausedForAds = false;
    // The id this boost started with: the stored one may have been written by someone else.
    const std::string id = std::exchange(_sessionId, std::string());
    if (_links.reportEnd) {
        _links.reportEnd(id);
    } else if (auto* tracker = apiService ? apiService->EventTracker() : nullptr) {
        tracker->CoinsBoosterEnd(id);
    }
    Engine::PlayerPrefs::DeleteKey(COIN_BOOSTER_SESSION_ID_KEY);
}

// Stops listening to ads but keeps the boost data and the session id.
void CoinBoosterHandler::Dispose() {
    UnsubscribeAdEvents();
}

void CoinBoosterHandler::UnsubscribeFromMaxAdsEvents() {
    UnsubscribeAdEvents();
}

void CoinBoosterHandler::OnAdsDisplayed() {
    IsPausedForAds = true;
    _adShowing = true;
    _adStartedTime = Now();
}

void CoinBoosterHandler::OnAdHidden() {
    // An ad displayed at 100 s and hidden at 130 s gives the boost 30 s back. Without the
    // _adShowing test, a hide with no display before it would count from 0 and give back the whole
    // clock reading.
    if (_coinBoosterData && _adShowing) _coinBoosterData->Compensate(Now() - _adStartedTime);
    _adShowing = false;
    _adStartedTime = 0.0f;
    IsPausedForAds = false;
}

void CoinBoosterHandler::SubscribeAdEvents() {
    // Old handlers go first; otherwise a second boost would register each one twice and lose the
    // earlier tokens.
    UnsubscribeAdEvents();
    auto displayed = [this](const std::string&, const Externals::MediationAdInfoPtr&) { OnAdsDisplayed(); };
    auto hidden = [this](const std::string&, const Externals::MediationAdInfoPtr&) { OnAdHidden(); };
    _adTokens[0] = Externals::MediationSdk::Interstitial().OnAdDisplayedEvent.Add(displayed);
    _adTokens[1] = Externals::MediationSdk::Rewarded().OnAdDisplayedEvent.Add(displayed);
    _adTokens[2] = Externals::MediationSdk::Interstitial().OnAdHiddenEvent.Add(hidden);
    _adTokens[3] = Externals::MediationSdk::Rewarded().OnAdHiddenEvent.Add(hidden);
}

void CoinBoosterHandler::UnsubscribeAdEvents() {
    // A token of 0 means not registered, so a repeated call removes nothing. Each index must match
    // the event it was added to in SubscribeAdEvents.
    if (_adTokens[0]) Externals::MediationSdk::Interstitial().OnAdDisplayedEvent.Remove(_adTokens[0]);
    if (_adTokens[1]) Externals::MediationSdk::Rewarded().OnAdDisplayedEvent.Remove(_adTokens[1]);
    if (_adTokens[2]) Externals::MediationSdk::Interstitial().OnAdHiddenEvent.Remove(_adTokens[2]);
    if (_adTokens[3]) Externals::MediationSdk::Rewarded().OnAdHiddenEvent.Remove(_adTokens[3]);
    for (int& token : _adTokens)
        token = 0;
}

} // namespace FelsorSDK::TessoMeta
