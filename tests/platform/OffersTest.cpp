// The user-offers cache and the reward-offer operations against the sandbox's offer book through
// the real client: what each lookup sends, which offers count as active, consume and dismiss,
// failed and unreadable replies, and the wait for the user id.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PlatformTesting.h"
#include "Sandbox/OfferBook.h"
#include "api/APIService.h"
#include "api/APIServiceOffersHandler.h"
#include "api/TNAPI.h"
#include "tessorin/gameapi/MessageCodec.h"
#include "tessorin/gameapi/game-offer.pb.h"

namespace {

namespace offers = tessorin::gameapi::offers;
using Sandbox::OfferDefinition;
using Sandbox::UserOfferRecord;
using TessorinSDK::APIService;
using TessorinSDK::APIServiceOffersHandler;

// These strings are compared for equality with the recorded request path, and also name the path a
// fault applies to, so the leading double slash has to stay.
constexpr const char* kGetOffers = "//android/offers/v2/get-offers";
constexpr const char* kGetUserOffers = "//android/offers/v2/get-user-offers";
constexpr const char* kCreate = "//android/offers/v2/create-user-offer";
constexpr const char* kUpdate = "//android/offers/v2/update-user-offer-state";

// A user offer's offerId holds one of these ids, and its own id is a separate number. Some reply
// bodies below spell out 11 and 13 as literals, so a change here has to be made there too.
constexpr int kRewardedDefinition = 11;
constexpr int kInactivityDefinition = 13;

OfferDefinition Definition(int id, offers::OfferType type) {
    OfferDefinition definition;
    definition.id = id;
    definition.type = type;
    return definition;
}

// The id is left for Seed to fill in. No expiry and no consumed or dismissed time is set, so a
// record made here with positive coins counts as active until a test changes it.
UserOfferRecord MadeFrom(int definition, offers::OfferType type, int coins, std::string placement) {
    UserOfferRecord offer;
    offer.offerId = definition;
    offer.type = type;
    offer.coinsToEarn = coins;
    offer.placementId = std::move(placement);
    return offer;
}

// Reads the system clock directly and not Engine::Clock, so installing a ManualClock does not move
// it.
int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// On the real wall clock: offer expiries are read against the current time.
class OffersTest : public PlatformTesting::ClientTest<> {
protected:
    // The catalogue is in place before any test body runs: one definition for each of the two
    // kinds. A test that needs another catalogue replaces it before its first lookup, because an
    // answered catalogue is kept by the client.
    OffersTest() : ClientTest(PlatformTesting::WallClock::System) {
        server.Offers().SetDefinitions(
            {Definition(kRewardedDefinition, offers::REWARDED_VIDEO),
             Definition(kInactivityDefinition, offers::INACTIVITY_REWARDED_VIDEO)});
    }

    // Started and past the status call; the sandbox's record of requests starts afresh.
    std::string Started() {
        // EXPECT and not ASSERT, because ASSERT macros return without a value and cannot be used
        // in a function that returns one.
        EXPECT_TRUE(StartUpAndWaitForStatus());
        server.ClearRequests();
        return client->UserId();
    }

    // Steps the app until the task completes, so awaited calls run strictly one after another. A
    // test that wants two calls in flight together keeps both tasks first and awaits them
    // afterwards.
    template <class T> T Await(const Engine::Task<T>& task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }

    // Keeps the order of arrival and any repeats, so a retry shows up as a second entry. Requests
    // outside the offers paths are left out, so other client traffic cannot upset an exact
    // comparison.
    std::vector<std::string> OfferPaths() const {
        std::vector<std::string> paths;
        for (const auto& request : server.Requests())
            if (request.Path().find("/offers/") != std::string::npos) paths.push_back(request.Path());
        return paths;
    }

    // Takes the status getter as a member pointer so that the inactivity, mid and end getters all
    // go through the same steps.
    void CheckStatusKind(Engine::Task<APIService::RewardBonusOfferStatus> (APIService::*status)(),
                         int definition, offers::OfferType type);

    // The book assigns the id, and the returned copy carries it for later comparison. The
    // parameter is taken by value, so the caller's record is unchanged and can be seeded a second
    // time under a new id.
    UserOfferRecord Seed(const std::string& userId, UserOfferRecord offer) {
        offer.id = server.Offers().AddUserOffer(userId, offer);
        return offer;
    }
};

// The default amount is for tests that only need an active offer and do not look at the coins.
UserOfferRecord Rewarded(int coins = 40) {
    return MadeFrom(kRewardedDefinition, offers::REWARDED_VIDEO, coins, "rv_bonus");
}

TEST_F(OffersTest, AFirstLookupFillsTheCacheAndLaterLookupsSendNothing) {
    const std::string userId = Started();
    // Seeding needs the user id, so it comes after the start. It must also come before the first
    // lookup, since user offers are fetched once and an offer added later would not be seen.
    const UserOfferRecord seeded = Seed(userId, Rewarded(40));

    const APIService::RewardBonusOfferStatus mid = Await(api->GetMidRewardOfferStatus());
    ASSERT_TRUE(mid.ShouldShow);
    ASSERT_TRUE(mid.RewardedOffer);
    EXPECT_EQ(mid.RewardedOffer->id(), seeded.id);
    EXPECT_EQ(mid.RewardedOffer->coins_to_earn(), 40);
    EXPECT_EQ(mid.RewardedOffer->rewarded_video_offer_configuration().placement_id(), "rv_bonus");
    EXPECT_EQ(OfferPaths(), (std::vector<std::string>{kGetOffers, kGetUserOffers}))
        << "no creation: the player has an active offer, and one without an expiry never expires";

    const auto get = server.RequestsTo(kGetOffers);
    ASSERT_EQ(get.size(), 1u);
    // idfv and idfa are matched with their exact values. The user id is matched up to its opening
    // quote, which shows it is sent as a string, and the others by key alone.
    for (const char* member : {R"("userId":")", R"("idfv":"set-1")", R"("idfa":"ad-1")", R"("packageId":)",
                               R"("gameVersion":)", R"("sdkVersion":)"})
        EXPECT_NE(get[0].body.find(member), std::string::npos) << member << " in " << get[0].body;

    // With the record emptied here, the empty list below shows that the second answer came from
    // the cache.
    server.ClearRequests();
    const auto end = Await(api->GetEndRewardOfferStatus());
    ASSERT_TRUE(end.ShouldShow);
    EXPECT_EQ(end.RewardedOffer->id(), seeded.id) << "mid and end share the rewarded-video offer";
    EXPECT_TRUE(OfferPaths().empty());
}

TEST_F(OffersTest, ALookupWaitsForTheUserIdThatTheStatusCallBrings) {
    // Only starts the client and does not wait for the status call, so the lookup below begins
    // before there is a user id.
    StartUp();
    auto status = api->GetInactivityRewardOfferStatus();
    EXPECT_FALSE(status.IsCompleted());
    const auto answer = Await(status);
    ASSERT_TRUE(answer.ShouldShow) << "created once the id arrived";
    // offer_id() is the definition the offer was made from, while id() is the offer itself.
    // Nothing was seeded, so this offer can only have come from the create call.
    EXPECT_EQ(answer.RewardedOffer->offer_id(), kInactivityDefinition);
    EXPECT_EQ(answer.RewardedOffer->inactivity_rewarded_video_offer_configuration().placement_id(),
              "sandbox_placement");
    EXPECT_EQ(OfferPaths(), (std::vector<std::string>{kGetOffers, kGetUserOffers, kCreate}));
}

TEST_F(OffersTest, ClaimingWithoutAnOfferCreatesOneAndConsumesIt) {
    const std::string userId = Started();
    // The second argument says whether the ad succeeded. With false the claim ends before it even
    // asks for the catalogue, which is why the check below is on all requests and not just the
    // offers paths.
    EXPECT_FALSE(Await(api->ClaimRewardOffer(offers::REWARDED_VIDEO, false)));
    EXPECT_TRUE(server.Requests().empty()) << "a failed ad sends nothing";

    EXPECT_TRUE(Await(api->ClaimRewardOffer(offers::REWARDED_VIDEO, true)));
    // The whole path of a claim on an empty cache: the catalogue gives the definition, the user's
    // offers turn out empty, one is created, and that one is consumed.
    EXPECT_EQ(OfferPaths(), (std::vector<std::string>{kGetOffers, kGetUserOffers, kCreate, kUpdate}));
    const auto book = server.Offers().UserOffers(userId);
    ASSERT_EQ(book.size(), 1u);
    // Read from the sandbox's own book, so the consume is shown to have reached the server and not
    // only to have been reported as done by the client.
    EXPECT_TRUE(book[0].consumedAt.has_value());
    const auto update = server.RequestsTo(kUpdate);
    EXPECT_NE(update[0].body.find("\"offerAction\":\"CONSUME\""), std::string::npos) << update[0].body;
    EXPECT_NE(update[0].body.find("\"offerId\":" + std::to_string(book[0].id)), std::string::npos);

    // The consumed offer left the cache; the one fetch is not repeated, so the next goes to creation.
    server.ClearRequests();
    const auto next = Await(api->GetMidRewardOfferStatus());
    ASSERT_TRUE(next.ShouldShow);
    EXPECT_NE(next.RewardedOffer->id(), book[0].id);
    // The catalogue is not asked for again either: the definition learned during the claim is
    // still held.
    EXPECT_EQ(OfferPaths(), (std::vector<std::string>{kCreate}));
}

TEST_F(OffersTest, DismissSendsTheActionByNameAndNeverCreates) {
    const std::string userId = Started();
    const UserOfferRecord seeded = Seed(userId, Rewarded());
    // This kind is in the catalogue but the player has no offer of it. A claim would create one at
    // this point; a dismissal answers false, and the list below accordingly has no create call.
    EXPECT_FALSE(Await(api->DismissRewardOffer(offers::INACTIVITY_REWARDED_VIDEO)))
        << "no inactivity offer to dismiss";
    EXPECT_TRUE(Await(api->DismissRewardOffer(offers::REWARDED_VIDEO)));
    EXPECT_EQ(OfferPaths(), (std::vector<std::string>{kGetOffers, kGetUserOffers, kUpdate}));
    const auto update = server.RequestsTo(kUpdate);
    ASSERT_EQ(update.size(), 1u);
    EXPECT_NE(update[0].body.find("\"offerAction\":\"DISMISS\""), std::string::npos) << update[0].body;
    EXPECT_NE(update[0].body.find("\"offerId\":" + std::to_string(seeded.id)), std::string::npos);
    EXPECT_TRUE(server.Offers().UserOffers(userId)[0].dismissedAt.has_value());

    server.ClearRequests();
    // The dismissed offer has left the cache and the fetch that answered is not repeated, so the
    // second dismissal is settled without a single request.
    EXPECT_FALSE(Await(api->DismissRewardOffer(offers::REWARDED_VIDEO)));
    EXPECT_TRUE(OfferPaths().empty()) << "the fetch is spent and nothing is cached";

    // Default values are written: an id of 0 and the action 0 both appear.
    bool answered = false;
    // Calls the client directly, past the handler's cache. The sandbox has no offer 0 and refuses
    // the change, so the error callback is the one that ends the wait, and no success callback is
    // needed.
    client->UpdateUserOfferState(0, offers::DISMISS, nullptr, [&](const std::string&) { answered = true; });
    ASSERT_TRUE(StepUntil([&] { return answered; }));
    const auto bare = server.RequestsTo(kUpdate);
    ASSERT_EQ(bare.size(), 1u);
    // One fragment covers both members, so it also fixes their order and that nothing stands
    // between them.
    EXPECT_NE(bare[0].body.find(R"("offerId":0,"offerAction":"DISMISS")"), std::string::npos) << bare[0].body;
}

// With an active offer of its kind the status shows it; once it is claimed and no new one can be
// made, the status shows nothing.
void OffersTest::CheckStatusKind(Engine::Task<APIService::RewardBonusOfferStatus> (APIService::*status)(),
                                 int definition, offers::OfferType type) {
    const std::string userId = Started();
    const UserOfferRecord seeded = Seed(userId, MadeFrom(definition, type, 25, "p"));
    // The raw pointer is needed because ->* is not overloaded by the standard smart pointers. The
    // outer parentheses are needed because a call binds tighter than ->*.
    const auto with = Await((api.get()->*status)());
    ASSERT_TRUE(with.ShouldShow);
    ASSERT_TRUE(with.RewardedOffer);
    EXPECT_EQ(with.RewardedOffer->id(), seeded.id);
    EXPECT_EQ(with.RewardedOffer->coins_to_earn(), 25);

    // Claiming empties the cache for this kind, so the next status has to go to creation.
    EXPECT_TRUE(Await(api->ClaimRewardOffer(type, true)));
    // Added after the claim, although the claim would not use it up: it finds the seeded offer and
    // creates nothing. The fault is therefore still there for the status call below.
    server.AddFault(kCreate, Sandbox::Fault::Status(500));
    const auto without = Await((api.get()->*status)());
    EXPECT_FALSE(without.ShouldShow);
    EXPECT_FALSE(without.RewardedOffer);
}

TEST_F(OffersTest, TheInactivityStatusWithAndWithoutAnActiveOffer) {
    CheckStatusKind(&APIService::GetInactivityRewardOfferStatus, kInactivityDefinition,
                    offers::INACTIVITY_REWARDED_VIDEO);
}

TEST_F(OffersTest, TheMidStatusWithAndWithoutAnActiveOffer) {
    CheckStatusKind(&APIService::GetMidRewardOfferStatus, kRewardedDefinition, offers::REWARDED_VIDEO);
}

TEST_F(OffersTest, TheEndStatusWithAndWithoutAnActiveOffer) {
    CheckStatusKind(&APIService::GetEndRewardOfferStatus, kRewardedDefinition, offers::REWARDED_VIDEO);
}

TEST_F(OffersTest, ACatalogueWithoutTheKindAnswersNoneAndAsksNothingMore) {
    Started();
    // Replaces the two default definitions before the first lookup, so neither rewarded kind can
    // be found.
    server.Offers().SetDefinitions({Definition(99, offers::INTERSTITIAL)});
    EXPECT_FALSE(Await(api->GetInactivityRewardOfferStatus()).ShouldShow);
    EXPECT_FALSE(Await(api->DismissRewardOffer(offers::REWARDED_VIDEO)));
    EXPECT_FALSE(Await(api->ClaimRewardOffer(offers::REWARDED_VIDEO, true)));
    // Three calls, one request: a catalogue that was answered is kept even when it lacks the kind,
    // and without a definition the lookup stops before the user's offers and before creation.
    EXPECT_EQ(OfferPaths(), (std::vector<std::string>{kGetOffers}));
}

TEST_F(OffersTest, InactiveFetchedOffersAreSkippedAndTheLastActiveOfAKindWins) {
    const std::string userId = Started();
    // The times below lie 5 seconds back or an hour ahead, so the seconds a test run takes cannot
    // turn an active offer into an expired one or the reverse.
    const int64_t now = UnixNow();
    auto rewarded = [](int coins) { return Rewarded(coins); };
    UserOfferRecord consumed = rewarded(10), dismissed = rewarded(10), expired = rewarded(10);
    consumed.consumedAt = now - 5;
    dismissed.dismissedAt = now - 5;
    expired.expiresAt = now - 5;
    UserOfferRecord unknownDefinition = rewarded(10);
    // No definition has id 77. The record still carries the rewarded-video type, so it would be
    // taken if the type alone decided.
    unknownDefinition.offerId = 77;
    Seed(userId, rewarded(0));
    Seed(userId, consumed);
    Seed(userId, dismissed);
    Seed(userId, expired);
    // Active, but seeded before another active one of its kind. The lookup has to pass over it in
    // favour of the 30-coin offer that follows.
    const UserOfferRecord first = Seed(userId, rewarded(20));
    UserOfferRecord later = rewarded(30);
    later.expiresAt = now + 3600;
    later = Seed(userId, later);
    // Seeded last on purpose: if it were accepted as a rewarded video it would be the last of its
    // kind and win over the 30-coin offer.
    Seed(userId, unknownDefinition);

    const auto status = Await(api->GetMidRewardOfferStatus());
    ASSERT_TRUE(status.ShouldShow);
    EXPECT_NE(status.RewardedOffer->id(), first.id);
    EXPECT_EQ(status.RewardedOffer->id(), later.id);
    EXPECT_EQ(OfferPaths(), (std::vector<std::string>{kGetOffers, kGetUserOffers}))
        << "the unknown definition asks no second catalogue";

    // Only inactive ones: the lookup goes on to creation.
    api->Initialize();
    // Initialize above makes the client fetch again, as the paths at the end show; otherwise the
    // cached 30-coin offer would still be the answer. The definition set below lets the lookup
    // find the kind and go on to creation.
    server.Offers().Clear();
    server.Offers().SetDefinitions({Definition(kRewardedDefinition, offers::REWARDED_VIDEO)});
    for (const UserOfferRecord& stale : {rewarded(0), consumed, dismissed, expired})
        Seed(userId, stale);
    server.ClearRequests();
    const auto created = Await(api->GetMidRewardOfferStatus());
    ASSERT_TRUE(created.ShouldShow);
    EXPECT_EQ(OfferPaths(), (std::vector<std::string>{kGetOffers, kGetUserOffers, kCreate}));
}

TEST_F(OffersTest, OverlappingLookupsEachAskTheCatalogueButShareTheOneUserOffersFetch) {
    const std::string userId = Started();
    const UserOfferRecord rewarded = Seed(userId, Rewarded());
    const UserOfferRecord inactivity =
        Seed(userId, MadeFrom(kInactivityDefinition, offers::INACTIVITY_REWARDED_VIDEO, 15, "inactive"));
    // Both lookups start before the app is stepped, so neither finds a catalogue and each sends
    // its own get-offers. By the time they need the user's offers, one fetch serves both.
    auto mid = api->GetMidRewardOfferStatus();
    auto idle = api->GetInactivityRewardOfferStatus();
    EXPECT_FALSE(mid.IsCompleted() || idle.IsCompleted());
    // Stepping for this task also moves the other one along. The single user-offers reply has to
    // fill the cache for both kinds, or the second answer would not be the seeded inactivity
    // offer.
    EXPECT_EQ(Await(mid).RewardedOffer->id(), rewarded.id);
    EXPECT_EQ(Await(idle).RewardedOffer->id(), inactivity.id);
    EXPECT_EQ(OfferPaths(), (std::vector<std::string>{kGetOffers, kGetOffers, kGetUserOffers}));
}

TEST_F(OffersTest, OfTwoDefinitionsOfAKindTheLaterIsTheOneOffersAreMadeFrom) {
    Started();
    // Definitions 11 and 12 are both rewarded videos. No offer is seeded, so the lookup must
    // choose one of them to create from.
    server.Offers().SetDefinitions(
        {Definition(kRewardedDefinition, offers::REWARDED_VIDEO), Definition(12, offers::REWARDED_VIDEO)});
    const auto status = Await(api->GetMidRewardOfferStatus());
    ASSERT_TRUE(status.ShouldShow);
    EXPECT_EQ(status.RewardedOffer->offer_id(), 12);
    const auto create = server.RequestsTo(kCreate);
    ASSERT_EQ(create.size(), 1u);
    // Looks at the request as well as the reply, so the choice of 12 is shown to be the client's.
    EXPECT_NE(create[0].body.find("\"offerId\":12"), std::string::npos) << create[0].body;
}

TEST_F(OffersTest, ACachedOfferThatExpiresIsDroppedByTheNextLookup) {
    const std::string userId = Started();
    // Starts at the real present because UnixNow reads the system clock; with another start, the
    // expiry set below would not lie 60 seconds ahead of the clock the client uses.
    auto clock = std::make_shared<Engine::ManualClock>(std::chrono::system_clock::now());
    Engine::Clock::SetCurrent(clock);
    UserOfferRecord expiring = Rewarded();
    expiring.expiresAt = UnixNow() + 60;
    expiring = Seed(userId, expiring);
    EXPECT_EQ(Await(api->GetMidRewardOfferStatus()).RewardedOffer->id(), expiring.id);

    // The expiry is 60 seconds after the start and the clock moves on by 120, which puts the
    // cached offer a minute past its end.
    clock->Advance(std::chrono::seconds{120});
    server.ClearRequests();
    const auto next = Await(api->GetMidRewardOfferStatus());
    ASSERT_TRUE(next.ShouldShow);
    EXPECT_NE(next.RewardedOffer->id(), expiring.id);
    // Dropping an expired offer does not reopen the user-offers fetch; the lookup goes straight to
    // creation.
    EXPECT_EQ(OfferPaths(), (std::vector<std::string>{kCreate}));
}

// Runs without client or sandbox: the rule is a static function, checked on messages parsed from
// JSON while a manual clock stands still at a known second.
TEST(OffersActiveRule, CoinsStateAndExpiryAgainstTheCurrentUtcTime) {
    Engine::Application app;
    const auto start = std::chrono::system_clock::time_point{std::chrono::seconds{1767225600}};
    Engine::Clock::SetCurrent(std::make_shared<Engine::ManualClock>(start));
    struct Case {
        const char* name;
        const char* json;
        bool active;
    };
    // 1767225600 is 2026-01-01T00:00:00Z.
    const Case cases[] = {
        {"coins, nothing else", R"({"coinsToEarn":1})", true},
        {"no coins", R"({})", false},
        {"negative coins", R"({"coinsToEarn":-3})", false},
        {"consumed", R"({"coinsToEarn":5,"consumedAt":"2025-01-01T00:00:00Z"})", false},
        {"dismissed", R"({"coinsToEarn":5,"dismissedAt":"2025-01-01T00:00:00Z"})", false},
        {"expires exactly now", R"({"coinsToEarn":5,"expiresAt":"2026-01-01T00:00:00Z"})", false},
        {"expires a second later", R"({"coinsToEarn":5,"expiresAt":"2026-01-01T00:00:01Z"})", true},
        {"expired", R"({"coinsToEarn":5,"expiresAt":"2025-12-31T23:59:59Z"})", false},
        {"offset: 01:00+02:00 is 23:00 UTC", R"({"coinsToEarn":5,"expiresAt":"2026-01-01T01:00:00+02:00"})",
         false},
        {"offset: 03:00+02:00 is 01:00 UTC", R"({"coinsToEarn":5,"expiresAt":"2026-01-01T03:00:00+02:00"})",
         true},
        {"expires in the year 9999", R"({"coinsToEarn":5,"expiresAt":"9999-12-31T23:59:59Z"})", true},
        {"expires in the year 2300", R"({"coinsToEarn":5,"expiresAt":"2300-01-01T00:00:00Z"})", true},
        {"expired in the year 1", R"({"coinsToEarn":5,"expiresAt":"0001-01-01T00:00:00Z"})", false},
        {"expires half a second later", R"({"coinsToEarn":5,"expiresAt":"2026-01-01T00:00:00.5Z"})", true},
    };
    // An offer is active with more than zero coins, no consumed or dismissed time, and either no
    // expiry or one strictly later than now. The years 1, 2300 and 9999 guard the time conversion:
    // a signed 64-bit count of nanoseconds from 1970 only reaches from 1677 to 2262, so such a
    // count would overflow and could give the opposite answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offers::UserOffer offer;
        ASSERT_TRUE(tessorin::gameapi::ParseJson(c.json, offer));
        EXPECT_EQ(APIServiceOffersHandler::IsUserOfferActive(&offer), c.active);
    }
    // A missing offer counts as inactive, so callers may pass null.
    EXPECT_FALSE(APIServiceOffersHandler::IsUserOfferActive(nullptr));
}

TEST_F(OffersTest, AFailedConsumeStillDropsTheCachedOffer) {
    const std::string userId = Started();
    const UserOfferRecord seeded = Seed(userId, Rewarded());
    server.AddFault(kUpdate, Sandbox::Fault::Status(500));
    EXPECT_FALSE(Await(api->ClaimRewardOffer(offers::REWARDED_VIDEO, true)));
    // The log writes the action as Consume, while the request body has CONSUME; the two spellings
    // are separate.
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "[Offers] update-user-offer-state(" +
                                                           std::to_string(seeded.id) +
                                                           ", Consume) failed: "));
    // On the server the offer is still open. The client nevertheless does not go back to it,
    // because it has left the cache and the user-offers fetch has already been answered.
    EXPECT_FALSE(server.Offers().UserOffers(userId)[0].consumedAt.has_value());

    server.ClearRequests();
    const auto next = Await(api->GetMidRewardOfferStatus());
    ASSERT_TRUE(next.ShouldShow);
    EXPECT_NE(next.RewardedOffer->id(), seeded.id);
    EXPECT_EQ(OfferPaths(), (std::vector<std::string>{kCreate})) << "a new one, not the dropped one";
}

// A failed user-offers fetch is tried again on the next use; one that got a reply is not.
TEST_F(OffersTest, AFailedUserOffersFetchIsRetriedButOneWithAReplyIsNot) {
    const std::string userId = Started();
    const UserOfferRecord seeded = Seed(userId, Rewarded(40));
    server.AddFault(kGetUserOffers, Sandbox::Fault::Status(500));
    // Needed for the retry to be seen: with no user offers to hand the lookup goes on to creation,
    // and a successful create would leave an offer in the cache, so the second lookup would have
    // no reason to fetch.
    server.AddFault(kCreate, Sandbox::Fault::Status(500));
    EXPECT_FALSE(Await(api->GetMidRewardOfferStatus()).ShouldShow);
    // get-user-offers appears once, so a failure is not retried within the same lookup. It waits
    // for the next use.
    EXPECT_EQ(OfferPaths(), (std::vector<std::string>{kGetOffers, kGetUserOffers, kCreate}));

    const auto retried = Await(api->GetMidRewardOfferStatus());
    ASSERT_TRUE(retried.ShouldShow);
    EXPECT_EQ(retried.RewardedOffer->id(), seeded.id);
    EXPECT_EQ(server.RequestsTo(kGetUserOffers).size(), 2u) << "the sandbox was read again";

    // The consumed offer leaves the cache; the fetch that answered is not sent again.
    EXPECT_TRUE(Await(api->ClaimRewardOffer(offers::REWARDED_VIDEO, true)));
    server.ClearRequests();
    EXPECT_TRUE(Await(api->GetMidRewardOfferStatus()).ShouldShow);
    EXPECT_EQ(OfferPaths(), (std::vector<std::string>{kCreate}));
}

// A reply the parser quotes back in its error is the platform's text: the line stays one line.
TEST_F(OffersTest, AnUnreadableReplyIsLoggedOnOneLine) {
    Started();
    // In the raw string \r\n is a JSON escape, so parsing turns it into a real carriage return and
    // line feed inside the value. The body is served twice because the lookup asks for the
    // catalogue again before creation.
    server.AddFault(kGetOffers, Sandbox::Fault::Body(R"({"offers":[{"id":"1\r\n[error] forged"}]})", 2));
    const auto status = Await(api->GetMidRewardOfferStatus());
    EXPECT_FALSE(status.ShouldShow);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "[Offers] get-offers failed: "));
    // The doubled backslashes stand for literal ones: the line breaks must appear in the log as
    // visible escapes.
    EXPECT_TRUE(logs.Contains("invalid value \"1\\r\\n[error] forged"));
    // Goes through all log entries, so a line break let through by another layer that logs the
    // same error is caught as well.
    for (const auto& entry : logs.Entries())
        EXPECT_EQ(entry.message.find_first_of("\r\n"), std::string::npos) << entry.message;
}

TEST_F(OffersTest, FailedCallsAreLoggedAndAnsweredWithNone) {
    const std::string userId = Started();
    // get-offers has two attempts; both fail, then the catalogue is tried again on the next use.
    server.AddFault(kGetOffers, Sandbox::Fault::Status(503, 2));
    server.AddFault(kGetUserOffers, Sandbox::Fault::Status(500));
    server.AddFault(kCreate, Sandbox::Fault::Status(500));
    const auto status = Await(api->GetMidRewardOfferStatus());
    EXPECT_FALSE(status.ShouldShow);
    // The first two get-offers are the attempts of one fetch and use up both 503 replies. The
    // third, made before creation, gets a real catalogue, and that is why a create call follows at
    // all.
    EXPECT_EQ(OfferPaths(),
              (std::vector<std::string>{kGetOffers, kGetOffers, kGetUserOffers, kGetOffers, kCreate}));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "[Offers] get-offers failed: "));
    EXPECT_TRUE(
        logs.Contains(Engine::LogLevel::Warning, "[TessorinSDK]</color>: [Offers] get-user-offers failed: "));
    EXPECT_TRUE(
        logs.Contains(Engine::LogLevel::Warning, "[Offers] create-user-offer(RewardedVideo) failed: "));

    // A claim with nothing to consume says so through the SDK log.
    server.AddFault(kCreate, Sandbox::Fault::Status(500));
    // The earlier create fault was spent by the lookup above, so a new one is added. Without it
    // the claim would create an offer and consume it.
    EXPECT_FALSE(Await(api->ClaimRewardOffer(offers::REWARDED_VIDEO, true)));
    EXPECT_TRUE(logs.Contains(
        Engine::LogLevel::Info,
        "[TessorinSDK]</color>: [Offers] TryConsumeOffer: offer is null for type: RewardedVideo"));
}

TEST_F(OffersTest, ACreatedOfferOfAnotherKindOrNotActiveIsNeitherAnsweredNorKept) {
    Started();
    const char* bodies[] = {
        R"({"userOffer":{"id":501,"offerId":13,"coinsToEarn":5}})", // the inactivity definition
        R"({"userOffer":{"id":502,"offerId":11,"coinsToEarn":0}})", // no coins
        R"({})",                                                    // no offer at all
    };
    // Asked for a rewarded video, the client turns down 501 because definition 13 is the
    // inactivity kind, 502 because it has no coins, and the last because there is no offer in it.
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        server.AddFault(kCreate, Sandbox::Fault::Body(body));
        server.ClearRequests();
        EXPECT_FALSE(Await(api->GetMidRewardOfferStatus()).ShouldShow);
        // One create call per round also shows that the round before left nothing in the cache
        // that could answer this one.
        EXPECT_EQ(server.RequestsTo(kCreate).size(), 1u);
    }
    server.ClearRequests();
    EXPECT_TRUE(Await(api->GetMidRewardOfferStatus()).ShouldShow);
    EXPECT_EQ(OfferPaths(), (std::vector<std::string>{kCreate})) << "nothing was cached before";
}

TEST_F(OffersTest, UnreadableRepliesReachTheErrorCallbackWithTheCallsLabel) {
    Started();
    struct Case {
        const char* path;
        const char* label;
        // The three client calls take success callbacks with different reply types. The wrappers
        // drop the reply, so a single signature fits all of them and the loop can treat them
        // alike.
        std::function<void(std::function<void()> onSuccess, std::function<void(const std::string&)> onError)>
            call;
    };
    const Case cases[] = {
        {kGetOffers, "[GetOffers] Parse error: ",
         [this](auto ok, auto fail) {
             client->GetAvailableOfferTypes([ok](const offers::GetOffersResponse&) { ok(); }, fail);
         }},
        {kGetUserOffers, "[GetUserOffers] Parse error: ",
         [this](auto ok, auto fail) {
             client->GetAvailableUserOffers([ok](const offers::GetUserOffersResponse&) { ok(); }, fail);
         }},
        {kCreate, "[CreateUserOffer] Parse error: ",
         [this](auto ok, auto fail) {
             client->CreateNewUserOffer(
                 kRewardedDefinition, [ok](const offers::CreateUserOfferResponse&) { ok(); }, fail);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The second round adds no fault, so the sandbox's normal reply parses and the failure
        // comes from the callback alone.
        for (bool throwing : {false, true}) {
            // A broken body, or a readable one whose success callback throws.
            if (!throwing) server.AddFault(c.path, Sandbox::Fault::BrokenBody());
            // The callbacks hold references to these two locals, so the round has to wait for the
            // error before it ends.
            int successes = 0;
            std::vector<std::string> errors;
            c.call(
                [&, throwing] {
                    ++successes;
                    if (throwing) throw std::runtime_error("the callback broke");
                },
                [&](const std::string& error) { errors.push_back(error); });
            ASSERT_TRUE(StepUntil([&] { return !errors.empty(); }));
            ASSERT_EQ(errors.size(), 1u);
            // rfind with position 0 matches only at the start of the text, so this is a prefix
            // check.
            EXPECT_EQ(errors[0].rfind(c.label, 0), 0u) << errors[0];
            // A throwing success callback has run once before the error callback is called, so a
            // caller can see both for a single reply.
            EXPECT_EQ(successes, throwing ? 1 : 0);
            if (throwing) {
                EXPECT_NE(errors[0].find("the callback broke"), std::string::npos);
            }
        }
    }
    // One request for each of the two rounds. Contrast the 503 replies further up, where a single
    // fetch made two attempts.
    EXPECT_EQ(server.RequestsTo(kGetOffers).size(), 2u) << "an unreadable reply is not retried";
}

TEST_F(OffersTest, UnknownReplyFieldsAreIgnored) {
    Started();
    // Unknown members are placed on the reply itself and on an entry here, and inside the nested
    // configuration in the next reply, so each level of parsing has to skip them. Definition 5 is
    // what the user offer's offerId refers to.
    server.AddFault(
        kGetOffers,
        Sandbox::Fault::Body(R"({"offers":[{"id":5,"type":"REWARDED_VIDEO","weight":3}],"nextPage":"x"})"));
    server.AddFault(
        kGetUserOffers,
        Sandbox::Fault::Body(R"({"userOffers":[{"id":8,"offerId":5,"coinsToEarn":9,"badge":{"a":1},)"
                             R"("rewardedVideoOfferConfiguration":{"placementId":"p","size":2}}]})"));
    const auto status = Await(api->GetMidRewardOfferStatus());
    ASSERT_TRUE(status.ShouldShow);
    EXPECT_EQ(status.RewardedOffer->id(), 8);
    EXPECT_EQ(status.RewardedOffer->coins_to_earn(), 9);
}

TEST_F(OffersTest, TheSandboxRefusesChangesToClosedOrUnknownOffers) {
    const std::string userId = Started();
    const UserOfferRecord seeded = Seed(userId, Rewarded());
    struct Case {
        const char* name;
        int id;
        offers::OfferAction action;
        const char* error; // empty: applied
    };
    // The first three cases share one offer and depend on their order: the first consumes it, and
    // the next two need it already closed.
    const Case cases[] = {
        {"consume", seeded.id, offers::CONSUME, ""},
        {"consume again", seeded.id, offers::CONSUME, "409"},
        {"dismiss a consumed one", seeded.id, offers::DISMISS, "409"},
        {"unknown", 4242, offers::DISMISS, "404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty optional means no answer yet, while an empty string means success, so the wait can
        // tell the two apart.
        std::optional<std::string> outcome;
        client->UpdateUserOfferState(
            c.id, c.action, [&] { outcome = ""; }, [&](const std::string& error) { outcome = error; });
        ASSERT_TRUE(StepUntil([&] { return outcome.has_value(); }));
        if (*c.error == '\0')
            EXPECT_EQ(*outcome, "");
        else
            EXPECT_NE(outcome->find(c.error), std::string::npos) << *outcome;
    }
}

// A handler whose client never gets a user id: each fetch waits, then gives up.
TEST_F(OffersTest, WithoutAUserIdEachFetchTimesOutAndIsTriedAgainOnTheNextUse) {
    // This component is separate from the fixture's client and is not started, so its user id
    // stays unset until the test sets it at the end.
    auto* bare = Engine::GameObject::Create("bare")->AddComponent<TessorinApi::TNAPI>();
    auto handler = std::make_shared<APIServiceOffersHandler>(bare);
    EXPECT_EQ(APIServiceOffersHandler::kUserIdWaitMs, 10000);
    // The default is checked first and then shortened to 20 ms; otherwise each of the six waits in
    // this test would last ten seconds.
    handler->SetUserIdWaitMs(20);
    auto wait = [&](const auto& task) {
        // Sleeping lets real time pass between frames, and the limit of 5000 rounds ends the loop
        // after roughly five seconds or more if the task hangs.
        for (int i = 0; i < 5000 && !task.IsCompleted(); ++i) {
            app->Step(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return task.IsCompleted();
    };
    auto count = [&](Engine::LogLevel level, const std::string& text) {
        const auto lines = logs.Messages(level);
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    const std::string catalogue = "[Offers] Timeout waiting for UserId in FetchAndCache_OfferTypes";
    // This message goes through the SDK log and carries its tag, while the catalogue message is
    // matched without one.
    const std::string userOffers =
        "[TessorinSDK]</color>: [Offers] Timeout waiting for UserId in FetchAndCache_UserOffers";

    auto first = handler->TryGetUserOffer(offers::REWARDED_VIDEO);
    ASSERT_TRUE(wait(first));
    EXPECT_FALSE(first.Result().has_value());
    // One lookup waits three times: for the catalogue, for the user's offers, and for the
    // catalogue again before creation. With no definition found, it ends there.
    EXPECT_EQ(count(Engine::LogLevel::Warning, catalogue), 2) << "catalogue, then again before creation";
    EXPECT_EQ(count(Engine::LogLevel::Warning, userOffers), 1);

    auto second = handler->TryGetUserOffer(offers::REWARDED_VIDEO);
    ASSERT_TRUE(wait(second));
    EXPECT_FALSE(second.Result().has_value());
    // The counts run on from the first lookup: two more catalogue timeouts make 4, and one more
    // for the user's offers makes 2.
    EXPECT_EQ(count(Engine::LogLevel::Warning, catalogue), 4);
    EXPECT_EQ(count(Engine::LogLevel::Warning, userOffers), 2) << "a fetch without a reply is not kept";
    // The wait comes before sending, so a fetch that gives up has sent nothing.
    EXPECT_TRUE(server.Requests().empty());

    // An id that arrives during the wait ends it with true.
    auto arrives = handler->WaitForUserIdAsync(60000);
    app->Step(kFrame);
    EXPECT_FALSE(arrives.IsCompleted());
    bare->SetUserId("late-id");
    // Checked with no step in between: setting the id completes the waiting task at once, before
    // SetUserId returns.
    ASSERT_TRUE(arrives.IsCompleted());
    EXPECT_TRUE(arrives.Result());
}

} // namespace
