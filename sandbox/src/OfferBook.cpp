#include "Sandbox/OfferBook.h"

#include <algorithm>

namespace Sandbox {

void OfferBook::SetDefinitions(std::vector<OfferDefinition> definitions) {
    std::lock_guard lock(_mutex);
    _definitions = std::move(definitions);
}

std::vector<OfferDefinition> OfferBook::Definitions() const {
    std::lock_guard lock(_mutex);
    return _definitions;
}

int OfferBook::AddUserOffer(const std::string& userId, UserOfferRecord offer) {
    std::lock_guard lock(_mutex);
    if (offer.id == 0) offer.id = _nextId++;
    _nextId = std::max(_nextId, offer.id + 1);
    _userOffers[userId].push_back(offer);
    return offer.id;
}

std::vector<UserOfferRecord> OfferBook::UserOffers(const std::string& userId) const {
    std::lock_guard lock(_mutex);
    auto found = _userOffers.find(userId);
    return found == _userOffers.end() ? std::vector<UserOfferRecord>{} : found->second;
}

std::optional<UserOfferRecord> OfferBook::Create(const std::string& userId, int offerId, int64_t now) {
    std::lock_guard lock(_mutex);
    auto definition = std::find_if(_definitions.begin(), _definitions.end(),
                                   [offerId](const OfferDefinition& d) { return d.id == offerId; });
    if (definition == _definitions.end()) return std::nullopt;
    UserOfferRecord offer;
    offer.id = _nextId++;
    offer.offerId = definition->id;
    offer.type = definition->type;
    offer.coinsToEarn = definition->coinsToEarn;
    if (definition->lifetimeSeconds) offer.expiresAt = now + *definition->lifetimeSeconds;
    offer.placementId = definition->placementId;
    _userOffers[userId].push_back(offer);
    return offer;
}

OfferBook::Outcome OfferBook::Update(const std::string& userId, int userOfferId, Action action, int64_t now,
                                     UserOfferRecord* updated) {
    std::lock_guard lock(_mutex);
    auto user = _userOffers.find(userId);
    if (user == _userOffers.end()) return Outcome::UnknownOffer;
    auto offer = std::find_if(user->second.begin(), user->second.end(),
                              [userOfferId](const UserOfferRecord& o) { return o.id == userOfferId; });
    if (offer == user->second.end()) return Outcome::UnknownOffer;
    if (offer->consumedAt) return Outcome::AlreadyConsumed;
    if (offer->dismissedAt) return Outcome::AlreadyDismissed;
    if (offer->expiresAt && *offer->expiresAt <= now) return Outcome::Expired;
    (action == Action::Consume ? offer->consumedAt : offer->dismissedAt) = now;
    if (updated) *updated = *offer;
    return Outcome::Applied;
}

void OfferBook::AddFault(const std::string& path, OfferFault fault, int count) {
    std::lock_guard lock(_mutex);
    if (count > 0) _faults[path].emplace_back(fault, count);
}

std::optional<OfferFault> OfferBook::TakeFault(const std::string& path) {
    std::lock_guard lock(_mutex);
    auto found = _faults.find(path);
    if (found == _faults.end() || found->second.empty()) return std::nullopt;
    auto& [fault, count] = found->second.front();
    const OfferFault taken = fault;
    if (--count <= 0) found->second.erase(found->second.begin());
    return taken;
}

void OfferBook::Record(OfferRequestRecord record) {
    std::lock_guard lock(_mutex);
    // A bound, so a long run cannot grow the sandbox without end.
    if (_requests.size() >= kRecordLimit) _requests.erase(_requests.begin());
    _requests.push_back(std::move(record));
}

std::vector<OfferRequestRecord> OfferBook::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

void OfferBook::Clear() {
    std::lock_guard lock(_mutex);
    _definitions.clear();
    _userOffers.clear();
    _faults.clear();
    _requests.clear();
}

} // namespace Sandbox
