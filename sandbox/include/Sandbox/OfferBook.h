#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Sandbox {

// An offer definition of the catalogue; `type` is an OfferType value of the game API.
struct OfferDefinition {
    int id = 0;
    int type = 0;
    // What a user offer made from it pays and how long it lasts (none: it never expires).
    int coinsToEarn = 50;
    std::optional<int64_t> lifetimeSeconds;
    std::string placementId = "sandbox_placement";
};

// A user's instance of an offer; times are Unix seconds (UTC).
struct UserOfferRecord {
    int id = 0;
    int offerId = 0;
    int type = 0;
    int coinsToEarn = 0;
    std::optional<int64_t> expiresAt;
    std::optional<int64_t> consumedAt;
    std::optional<int64_t> dismissedAt;
    std::string placementId;

    bool operator==(const UserOfferRecord&) const = default;
};

// Misbehaviour of the offer paths beyond the server's own faults (an error status, no answer),
// scripted per path for its next requests: the user offers a reply carries have a configuration
// of another type than their own, pay 0 coins, or have expired (an update then answers that the
// offer has expired). Paths that carry no user offer ignore them.
enum class OfferFault { AnotherType, ZeroCoins, Expired };

// An offer request an endpoint handled, as the tests read them.
struct OfferRequestRecord {
    std::string path;
    std::string userId;
    // The definition asked for (create) or the user offer updated; 0 for the other paths.
    int offerId = 0;
    // "consume" or "dismiss" for an update, else empty.
    std::string action;
    int status = 200;
    // What a consume credited to the player's balance.
    int64_t coinsCredited = 0;

    bool operator==(const OfferRequestRecord&) const = default;
};

// The offer catalogue every user sees and each user's offers, by user id. Thread-safe: the
// server thread and the tests share it. In memory only.
class OfferBook {
public:
    enum class Action { Dismiss = 0, Consume = 1 };
    enum class Outcome { Applied, UnknownOffer, AlreadyConsumed, AlreadyDismissed, Expired };
    // How many handled requests Requests() keeps, the newest.
    static constexpr size_t kRecordLimit = 1000;

    void SetDefinitions(std::vector<OfferDefinition> definitions);
    std::vector<OfferDefinition> Definitions() const;

    // A user offer as a test wants it (its id given, or the next one when 0); returns the id.
    int AddUserOffer(const std::string& userId, UserOfferRecord offer);
    std::vector<UserOfferRecord> UserOffers(const std::string& userId) const;

    // A new user offer from the definition `offerId`, or none when there is no such definition.
    std::optional<UserOfferRecord> Create(const std::string& userId, int offerId, int64_t now);
    // Consumes or dismisses the user's offer `userOfferId`; only an open, unexpired offer changes.
    // `updated`, when given, gets the offer as it now stands.
    Outcome Update(const std::string& userId, int userOfferId, Action action, int64_t now,
                   UserOfferRecord* updated = nullptr);

    // Queued per path: each request to the path uses up one of the first fault's `count`.
    void AddFault(const std::string& path, OfferFault fault, int count = 1);
    std::optional<OfferFault> TakeFault(const std::string& path);

    void Record(OfferRequestRecord record);
    // Oldest first.
    std::vector<OfferRequestRecord> Requests() const;

    // Everything, the faults and the record included.
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<OfferDefinition> _definitions;
    std::map<std::string, std::vector<UserOfferRecord>> _userOffers;
    int _nextId = 1000;
    std::map<std::string, std::vector<std::pair<OfferFault, int>>> _faults;
    std::vector<OfferRequestRecord> _requests;
};

} // namespace Sandbox
