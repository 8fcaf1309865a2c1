#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "Engine/Object.h"
#include "Engine/Task.h"
#include "tessorin/gameapi/game-offer.pb.h"

namespace TessorinApi {
class TNAPI;
}

namespace TessorinSDK {

// The player's bonus offers on the platform and the platform's offer catalogue, for the API
// service: which active user offer of a type the player has (from the cache, the one fetch of
// the player's offers, or a new one made on the server), and consuming or dismissing it.
// Tasks start and go on on the main thread; each lock guards a few map operations, is never
// taken inside another and never held across a wait. Made with make_shared: a running task
// keeps the handler alive.
class APIServiceOffersHandler : public std::enable_shared_from_this<APIServiceOffersHandler> {
public:
    using OfferType = tessorin::gameapi::offers::OfferType;
    using OfferAction = tessorin::gameapi::offers::OfferAction;
    using UserOffer = tessorin::gameapi::offers::UserOffer;

    static constexpr int kUserIdWaitMs = 10000;

    explicit APIServiceOffersHandler(TessorinApi::TNAPI* tessorinApi);

    Engine::Task<std::optional<UserOffer>> TryGetUserOffer(OfferType type);
    Engine::Task<bool> TryConsumeOffer(OfferType type);
    Engine::Task<bool> TryDismissOffer(OfferType type);
    Engine::Task<> FetchAndCacheOffers(bool forceRefresh);
    Engine::Task<bool> UpdateUserOfferState(int userOfferId, OfferAction action);
    void InvalidateByInstanceId(int userOfferId);
    bool TryGetActiveCachedOffer(OfferType type, UserOffer& offer);
    static bool IsUserOfferActive(const UserOffer* offer);
    void PurgeExpiredFromCache();
    Engine::Task<bool> WaitForUserIdAsync(int timeoutMs);
    Engine::Task<> FetchAndCache_OfferTypes();
    Engine::Task<> FetchAndCache_UserOffers();
    Engine::Task<> FetchAndCache_UserOffersInternal();
    bool TryGetServerIdFor(OfferType type, int& serverId);
    bool TryGetTypeFor(int serverId, OfferType& type);
    Engine::Task<std::optional<UserOffer>> CreateNewUserOffer(OfferType type);

    // How long the fetches wait for the user id; tests shorten it.
    void SetUserIdWaitMs(int ms) { _userIdWaitMs = ms; }

private:
    // No catalogue yet, or one that has the type.
    bool IsTypeAllowed(OfferType type);
    TessorinApi::TNAPI* Client() const;

    Engine::Ref<TessorinApi::TNAPI> _tessorinApi;
    std::map<OfferType, UserOffer> _offerCache;
    std::set<OfferType> _availableOfferTypes;
    std::map<OfferType, int> _typeToServerId;
    std::map<int, OfferType> _serverIdToType;
    bool _hasOfferTypesCatalog = false;
    std::optional<Engine::Task<>> _userOffersFetchInProgress;
    // The user-offers fetch got a reply; until then each use may fetch again.
    bool _userOffersReplied = false;
    std::mutex _fetchLock;
    std::mutex _cacheLock;
    std::mutex _catalogLock;
    int _userIdWaitMs = kUserIdWaitMs;
};

} // namespace TessorinSDK
