/*
 * Keeps the player's reward offers in a cache with one offer per type, and gets, creates, consumes
 * or dismisses them through the game API client. A lookup loads the catalog that maps offer types
 * to server ids, tries the cache, then the server's list, and last asks for a new offer. Client
 * callbacks are turned into awaitable tasks through completion sources, with an empty optional or
 * false standing for failure. Three locks guard the cache, the catalog and the state of the shared
 * fetch; none is held across a co_await. Each coroutine holds a shared_ptr to the handler, so the
 * handler must be owned by one.
 */
#include "api/APIServiceOffersHandler.h"

#include <chrono>
#include <condition_variable>
#include <thread>
#include <utility>
#include <vector>

#include "Engine/Clock.h"
#include "Engine/Debug.h"
#include "api/TNAPI.h"
#include "core/root/TessorinMeta.h"
#include "tessorin/gameapi/EnumText.h"

namespace TessorinSDK {

namespace offers = tessorin::gameapi::offers;

namespace {

std::string Name(offers::OfferType type) {
    return tessorin::gameapi::EnumMemberText(type);
}

std::string Name(offers::OfferAction action) {
    return tessorin::gameapi::EnumMemberText(action);
}

// Compared as seconds and nanoseconds: a far stamp from the server (up to year 9999) does not
// fit the clock's nanosecond count.
bool IsLaterThanNow(const google::protobuf::Timestamp& stamp) {
    const auto now = Engine::Clock::Current().UtcNow().time_since_epoch();
    // Floor keeps the remainder non-negative, as the stamp's nanos are. With now at 100.5 s, a
    // stamp of 100 s and 700000000 ns is later because 700000000 > 500000000; a stamp of 101 s is
    // decided by the seconds alone. An equal stamp is not later.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now);
    if (stamp.seconds() != seconds.count()) return stamp.seconds() > seconds.count();
    return stamp.nanos() > std::chrono::duration_cast<std::chrono::nanoseconds>(now - seconds).count();
}

// Calls `fire` on a thread of its own after `ms` milliseconds, unless destroyed first.
class Timeout {
public:
    Timeout(int ms, std::function<void()> fire)
        : _state(std::make_shared<State>()), _thread([state = _state, ms, fire = std::move(fire)] {
              std::unique_lock lock(state->mutex);
              // The predicate ignores spurious wake-ups and also sees a cancel made before the
              // wait began. It returns true only when cancelled, and then fire is not called.
              if (state->cv.wait_for(lock, std::chrono::milliseconds{ms}, [&] { return state->cancelled; }))
                  return;
              // Released before fire because fire may lead to this object's destruction on this
              // same thread, and the destructor locks the same mutex.
              lock.unlock();
              fire();
          }) {}
    ~Timeout() {
        {
            std::lock_guard lock(_state->mutex);
            _state->cancelled = true;
        }
        _state->cv.notify_all();
        // A thread cannot join itself, so when fire ends in this destructor the thread is
        // detached. On another thread the join guarantees that fire is not running once the
        // destructor returns.
        if (_thread.get_id() == std::this_thread::get_id())
            _thread.detach();
        else
            _thread.join();
    }
    Timeout(const Timeout&) = delete;
    Timeout& operator=(const Timeout&) = delete;

private:
    // Owned jointly by the object and its thread, so a detached thread can still finish after the
    // Timeout is gone.
    struct State {
        std::mutex mutex;
        std::condition_variable cv;
        bool cancelled = false;
    };
    // Declared before _thread because members are initialised in this order and the thread's
    // lambda copies _state.
    std::shared_ptr<State> _state;
    std::thread _thread;
};

} // namespace

APIServiceOffersHandler::APIServiceOffersHandler(TessorinApi::TNAPI* tessorinApi)
    : _tessorinApi(tessorinApi) {}

TessorinApi::TNAPI* APIServiceOffersHandler::Client() const {
    return _tessorinApi.Get();
}

// An offer counts as active when it pays at least one coin, is neither consumed nor dismissed, and
// has not expired. One without an expiry stamp does not run out.
bool APIServiceOffersHandler::IsUserOfferActive(const UserOffer* offer) {
    if (!offer) return false;
    if (offer->coins_to_earn() < 1) return false;
    if (offer->has_consumed_at()) return false;
    if (offer->has_dismissed_at()) return false;
    return !offer->has_expires_at() || IsLaterThanNow(offer->expires_at());
}

// Copies the offer out under the lock, so the caller holds no reference into the map. An entry
// that has gone inactive is erased on the way, and offer is left untouched when the result is
// false.
bool APIServiceOffersHandler::TryGetActiveCachedOffer(OfferType type, UserOffer& offer) {
    std::lock_guard lock(_cacheLock);
    auto found = _offerCache.find(type);
    if (found == _offerCache.end()) return false;
    if (!IsUserOfferActive(&found->second)) {
        _offerCache.erase(found);
        return false;
    }
    offer = found->second;
    return true;
}

void APIServiceOffersHandler::PurgeExpiredFromCache() {
    std::lock_guard lock(_cacheLock);
    // Keys are gathered first because erasing inside the range loop would invalidate its iterator.
    std::vector<OfferType> stale;
    for (const auto& [type, offer] : _offerCache)
        if (!IsUserOfferActive(&offer)) stale.push_back(type);
    for (OfferType type : stale)
        _offerCache.erase(type);
}

// Takes the id of the player's own offer, id(), not the catalog's offer_id(). The cache is keyed
// by type, so this has to search, and it returns straight after the erase because the iterator is
// then invalid.
void APIServiceOffersHandler::InvalidateByInstanceId(int userOfferId) {
    std::lock_guard lock(_cacheLock);
    for (auto entry = _offerCache.begin(); entry != _offerCache.end(); ++entry) {
        if (entry->second.id() != userOfferId) continue;
        _offerCache.erase(entry);
        return;
    }
}

bool APIServiceOffersHandler::TryGetServerIdFor(OfferType type, int& serverId) {
    std::lock_guard lock(_catalogLock);
    auto found = _typeToServerId.find(type);
    if (found == _typeToServerId.end()) return false;
    serverId = found->second;
    return true;
}

bool APIServiceOffersHandler::TryGetTypeFor(int serverId, OfferType& type) {
    std::lock_guard lock(_catalogLock);
    auto found = _serverIdToType.find(serverId);
    if (found == _serverIdToType.end()) return false;
    type = found->second;
    return true;
}

bool APIServiceOffersHandler::IsTypeAllowed(OfferType type) {
    std::lock_guard lock(_catalogLock);
    // Without a loaded catalog every type passes, so a failed catalog request does not block
    // offers already cached. A loaded but empty catalog allows none.
    return !_hasOfferTypesCatalog || _availableOfferTypes.contains(type);
}

// Answers true once the client has a user id and false when timeoutMs passes first. The timer and
// the event race to complete one source, and TrySetResult lets the later of them do nothing.
Engine::Task<bool> APIServiceOffersHandler::WaitForUserIdAsync(int timeoutMs) {
    auto self = shared_from_this();
    TessorinApi::TNAPI* client = Client();
    // Without a client no id can arrive.
    if (!client) co_return false;
    if (!client->UserId().empty()) co_return true;

    Engine::TaskCompletionSource<bool> source;
    Timeout timeout(timeoutMs, [source]() mutable { source.TrySetResult(false); });
    Engine::Event<>::Handler onReady([source]() mutable { source.TrySetResult(true); });
    client->OnUserIdReady += onReady;
    // Removes the handler on every way out, including the early return below. It holds a Ref
    // because the client may be gone by the time the wait ends. Being declared after the timeout,
    // it is destroyed first, so the event is detached before the timer is cancelled.
    struct Unsubscribe {
        Engine::Ref<TessorinApi::TNAPI> client;
        Engine::Event<>::Handler handler;
        ~Unsubscribe() {
            if (auto* c = client.Get()) c->OnUserIdReady -= handler;
        }
    } unsubscribe{client, onReady};

    // The id may have come between the first look and the subscription.
    if (!client->UserId().empty()) co_return true;
    Engine::Task<bool> arrived = source.GetTask();
    const bool value = co_await arrived;
    co_return value;
}

Engine::Task<> APIServiceOffersHandler::FetchAndCache_OfferTypes() {
    auto self = shared_from_this();
    bool present = false;
    {
        std::lock_guard lock(_catalogLock);
        present = _hasOfferTypesCatalog;
    }
    if (present) co_return;

    Engine::Task<bool> waited = WaitForUserIdAsync(_userIdWaitMs);
    const bool hasUserId = co_await waited;
    if (!hasUserId) {
        Engine::Debug::LogWarning("[Offers] Timeout waiting for UserId in FetchAndCache_OfferTypes");
        co_return;
    }

    // An empty optional stands for a failed request or a missing client, so the wait below ends in
    // those cases too.
    Engine::TaskCompletionSource<std::optional<offers::GetOffersResponse>> source;
    if (auto* client = Client())
        client->GetAvailableOfferTypes(
            [source](const offers::GetOffersResponse& reply) mutable { source.TrySetResult(reply); },
            [source](const std::string& text) mutable {
                Engine::Debug::LogWarning("[Offers] get-offers failed: " + Engine::EscapeForLog(text));
                source.TrySetResult(std::nullopt);
            });
    else
        source.TrySetResult(std::nullopt);
    Engine::Task<std::optional<offers::GetOffersResponse>> answered = source.GetTask();
    const std::optional<offers::GetOffersResponse> reply = co_await answered;

    std::lock_guard lock(_catalogLock);
    _availableOfferTypes.clear();
    _typeToServerId.clear();
    _serverIdToType.clear();
    // Stays false without a reply, so the next call asks for the catalog again.
    _hasOfferTypesCatalog = false;
    if (!reply) co_return;
    for (const offers::Offer& offer : reply->offers()) {
        _availableOfferTypes.insert(offer.type());
        // If two catalog entries share a type, the later one supplies the id for new offers, while
        // both ids still resolve to the type. Ids 7 and 9 of one type leave 9 here, and 7 and 9
        // both in the reverse map.
        _typeToServerId[offer.type()] = offer.id();
        _serverIdToType[offer.id()] = offer.type();
    }
    _hasOfferTypesCatalog = true;
}

// forceRefresh only skips the test for an empty cache. Whether a request really goes out is
// decided by the shared fetch in FetchAndCache_UserOffers.
Engine::Task<> APIServiceOffersHandler::FetchAndCacheOffers(bool forceRefresh) {
    auto self = shared_from_this();
    PurgeExpiredFromCache();
    bool fetch = false;
    {
        std::lock_guard lock(_cacheLock);
        fetch = forceRefresh || _offerCache.empty();
    }
    if (!fetch) co_return;
    Engine::Task<> fetched = FetchAndCache_UserOffers();
    co_await fetched;
}

Engine::Task<> APIServiceOffersHandler::FetchAndCache_UserOffers() {
    auto self = shared_from_this();
    // The first caller stores a stand-in for the fetch and starts it outside the lock, so the
    // fetch's own locks are never taken inside this one. Once a fetch got a reply it stays: one
    // fetch a handler; a failed one is cleared so that the next use asks again.
    std::optional<Engine::TaskCompletionSource<>> starter;
    Engine::Task<> inProgress;
    {
        std::lock_guard lock(_fetchLock);
        if (!_userOffersFetchInProgress) {
            starter.emplace();
            _userOffersFetchInProgress = starter->GetTask();
        }
        inProgress = *_userOffersFetchInProgress;
    }
    if (starter) {
        std::exception_ptr failure;
        try {
            Engine::Task<> internal = FetchAndCache_UserOffersInternal();
            co_await internal;
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(_fetchLock);
            if (failure || !_userOffersReplied) _userOffersFetchInProgress.reset();
        }
        if (failure)
            starter->TrySetException(failure);
        else
            starter->TrySetResult();
    }
    // The starter waits on the same task as the others, so a failure is rethrown to it and to them
    // alike.
    co_await inProgress;
}

Engine::Task<> APIServiceOffersHandler::FetchAndCache_UserOffersInternal() {
    auto self = shared_from_this();
    Engine::Task<bool> waited = WaitForUserIdAsync(_userIdWaitMs);
    const bool hasUserId = co_await waited;
    if (!hasUserId) {
        TessorinMeta::Log("[Offers] Timeout waiting for UserId in FetchAndCache_UserOffers", "warning");
        co_return;
    }

    Engine::TaskCompletionSource<std::optional<offers::GetUserOffersResponse>> source;
    if (auto* client = Client())
        client->GetAvailableUserOffers(
            [source](const offers::GetUserOffersResponse& reply) mutable { source.TrySetResult(reply); },
            [source](const std::string& text) mutable {
                TessorinMeta::Log("[Offers] get-user-offers failed: " + text, "warning");
                source.TrySetResult(std::nullopt);
            });
    else
        source.TrySetResult(std::nullopt);
    Engine::Task<std::optional<offers::GetUserOffersResponse>> answered = source.GetTask();
    const std::optional<offers::GetUserOffersResponse> reply = co_await answered;
    if (!reply) co_return;
    {
        // Set for any reply, even one with no offers; FetchAndCache_UserOffers reads it to decide
        // whether the fetch is kept.
        std::lock_guard lock(_fetchLock);
        _userOffersReplied = true;
    }

    // Collected apart from the cache because resolving a type may suspend, which must not happen
    // under _cacheLock. The cache is then replaced in one step, so readers do not see it half
    // filled.
    std::map<OfferType, UserOffer> fresh;
    for (const UserOffer& offer : reply->user_offers()) {
        OfferType type{};
        if (!TryGetTypeFor(offer.offer_id(), type)) {
            Engine::Task<> catalog = FetchAndCache_OfferTypes();
            co_await catalog;
            // An offer whose type is still unknown after loading the catalog is skipped, since the
            // cache has no key for it.
            if (!TryGetTypeFor(offer.offer_id(), type)) continue;
        }
        if (IsUserOfferActive(&offer)) fresh[type] = offer;
    }

    std::lock_guard lock(_cacheLock);
    _offerCache.clear();
    for (const auto& [type, offer] : fresh)
        _offerCache[type] = offer;
}

Engine::Task<std::optional<APIServiceOffersHandler::UserOffer>>
APIServiceOffersHandler::CreateNewUserOffer(OfferType type) {
    auto self = shared_from_this();
    int serverId = 0;
    if (!TryGetServerIdFor(type, serverId)) {
        Engine::Task<> catalog = FetchAndCache_OfferTypes();
        co_await catalog;
        // Without a server id there is nothing to send, so a type absent from the catalog ends
        // here.
        if (!TryGetServerIdFor(type, serverId)) co_return std::nullopt;
    }

    Engine::TaskCompletionSource<std::optional<offers::CreateUserOfferResponse>> source;
    const std::string typeName = Name(type);
    if (auto* client = Client())
        client->CreateNewUserOffer(
            serverId,
            [source](const offers::CreateUserOfferResponse& reply) mutable { source.TrySetResult(reply); },
            [source, typeName](const std::string& text) mutable {
                Engine::Debug::LogWarning("[Offers] create-user-offer(" + typeName +
                                          ") failed: " + Engine::EscapeForLog(text));
                source.TrySetResult(std::nullopt);
            });
    else
        source.TrySetResult(std::nullopt);
    Engine::Task<std::optional<offers::CreateUserOfferResponse>> answered = source.GetTask();
    const std::optional<offers::CreateUserOfferResponse> reply = co_await answered;
    if (!reply || !reply->has_user_offer()) co_return std::nullopt;

    const UserOffer& created = reply->user_offer();
    OfferType createdType{};
    // The new offer is accepted only if the catalog maps it back to the requested type and it is
    // active; otherwise it would be cached under the wrong key or be dropped at the next lookup.
    if (!TryGetTypeFor(created.offer_id(), createdType) || createdType != type ||
        !IsUserOfferActive(&created))
        co_return std::nullopt;
    {
        std::lock_guard lock(_cacheLock);
        _offerCache[type] = created;
    }
    co_return created;
}

Engine::Task<bool> APIServiceOffersHandler::UpdateUserOfferState(int userOfferId, OfferAction action) {
    auto self = shared_from_this();
    Engine::TaskCompletionSource<bool> source;
    const std::string actionName = Name(action);
    // Also called directly when there is no client, so both failures are logged and complete the
    // source with false.
    auto onError = [source, userOfferId, actionName](const std::string& text) mutable {
        Engine::Debug::LogError("[Offers] update-user-offer-state(" + std::to_string(userOfferId) + ", " +
                                actionName + ") failed: " + Engine::EscapeForLog(text));
        source.TrySetResult(false);
    };
    if (auto* client = Client())
        client->UpdateUserOfferState(
            userOfferId, action, [source]() mutable { source.TrySetResult(true); }, onError);
    else
        onError("the game-API client is gone");
    Engine::Task<bool> answered = source.GetTask();
    const bool changed = co_await answered;
    // Dropped after a failure too: the server's view of it is no longer known.
    InvalidateByInstanceId(userOfferId);
    co_return changed;
}

Engine::Task<std::optional<APIServiceOffersHandler::UserOffer>>
APIServiceOffersHandler::TryGetUserOffer(OfferType type) {
    auto self = shared_from_this();
    Engine::Task<> catalog = FetchAndCache_OfferTypes();
    co_await catalog;
    // Tested after the catalog was requested, because before that every type would pass.
    if (!IsTypeAllowed(type)) co_return std::nullopt;

    UserOffer offer;
    if (TryGetActiveCachedOffer(type, offer)) co_return offer;
    // Reached when the cache has no active offer of this type, though it may hold others; forcing
    // keeps those from suppressing the fetch.
    Engine::Task<> fetched = FetchAndCacheOffers(true);
    co_await fetched;
    if (TryGetActiveCachedOffer(type, offer)) co_return offer;

    Engine::Task<std::optional<UserOffer>> created = CreateNewUserOffer(type);
    std::optional<UserOffer> made = co_await created;
    co_return made;
}

Engine::Task<bool> APIServiceOffersHandler::TryConsumeOffer(OfferType type) {
    auto self = shared_from_this();
    // Uses the full lookup, so if the cached offer expired while the ad played, a fetched or newly
    // created one of the same type is consumed in its place.
    Engine::Task<std::optional<UserOffer>> found = TryGetUserOffer(type);
    const std::optional<UserOffer> offer = co_await found;
    if (!offer) {
        TessorinMeta::Log("[Offers] TryConsumeOffer: offer is null for type: " + Name(type), "log");
        co_return false;
    }
    Engine::Task<bool> consumed = UpdateUserOfferState(offer->id(), offers::CONSUME);
    const bool result = co_await consumed;
    co_return result;
}

Engine::Task<bool> APIServiceOffersHandler::TryDismissOffer(OfferType type) {
    auto self = shared_from_this();
    Engine::Task<> catalog = FetchAndCache_OfferTypes();
    co_await catalog;
    if (!IsTypeAllowed(type)) co_return false;

    UserOffer offer;
    // Repeats the first steps of TryGetUserOffer instead of calling it, because that method would
    // go on to create an offer.
    if (!TryGetActiveCachedOffer(type, offer)) {
        Engine::Task<> fetched = FetchAndCacheOffers(true);
        co_await fetched;
        // Dismissing never makes an offer.
        if (!TryGetActiveCachedOffer(type, offer)) co_return false;
    }
    Engine::Task<bool> dismissed = UpdateUserOfferState(offer.id(), offers::DISMISS);
    const bool result = co_await dismissed;
    co_return result;
}

} // namespace TessorinSDK
