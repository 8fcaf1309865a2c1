/*
 * Holds the answers that the identity endpoints give, each with a setter that replaces it and a
 * getter that returns a copy. Methods take the one mutex, so settings can change while requests
 * are being served. Switches and email hashes have a general value and values for single users,
 * while tokens come from a prepared reply or are generated. Nothing is written to disk.
 */
#include "Sandbox/IdentityState.h"

#include <chrono>
#include <ctime>

namespace Sandbox {

namespace {

// Round-trip UTC text of a moment, whole seconds.
std::string IsoUtc(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    // gmtime_r fills the local struct, whereas gmtime shares one buffer between threads. The text
    // is 20 characters, well within the 32.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Kept short: posts are few, and the list must not grow without end in a long local run.
constexpr size_t kRevenuePostLimit = 100;

} // namespace

// Both configuration paths have an answer from the start; ClearMetaConfiguration turns one into a
// 404.
IdentityState::IdentityState() {
    _metaConfigurations[kCoinsBoosterPath] = {"sandbox-coins-booster", "30,600"};
    _metaConfigurations[kCelebrationPath] = {"sandbox-celebration", "100,120,5,10,20,300"};
}

void IdentityState::SetShouldUseUnifiedId(bool use) {
    std::lock_guard lock(_mutex);
    _shouldUseUnifiedId = use;
}
void IdentityState::SetShouldUseUnifiedId(const std::string& userId, bool use) {
    std::lock_guard lock(_mutex);
    _userUnifiedId[userId] = use;
}
bool IdentityState::ShouldUseUnifiedId(const std::string& userId) const {
    std::lock_guard lock(_mutex);
    auto found = _userUnifiedId.find(userId);
    // A value set for the user wins even when it is false; the general one applies when the user
    // has no entry.
    return found != _userUnifiedId.end() ? found->second : _shouldUseUnifiedId;
}
// The fixed and the relative reply replace each other, so at most one is set. Passing no token
// clears both and brings back generated tokens.
void IdentityState::SetTokenReply(std::optional<UnifiedIdToken> token) {
    std::lock_guard lock(_mutex);
    _tokenReply = std::move(token);
    _relativeTokenReply.reset();
}
void IdentityState::SetRefreshReply(std::optional<UnifiedIdToken> token) {
    std::lock_guard lock(_mutex);
    _refreshReply = std::move(token);
    _relativeRefreshReply.reset();
}
void IdentityState::SetTokenReply(RelativeUnifiedIdToken token) {
    std::lock_guard lock(_mutex);
    _relativeTokenReply = std::move(token);
    _tokenReply.reset();
}
void IdentityState::SetRefreshReply(RelativeUnifiedIdToken token) {
    std::lock_guard lock(_mutex);
    _relativeRefreshReply = std::move(token);
    _refreshReply.reset();
}
// An empty function brings back the system clock. NextToken calls the clock with the lock held, so
// it should be quick and not call back into this object.
void IdentityState::SetClock(std::function<std::chrono::system_clock::time_point()> now) {
    std::lock_guard lock(_mutex);
    _now = std::move(now);
}

// Picks the fixed reply first, then the relative one, then a generated token. The refresh flag
// selects which pair of prepared replies is looked at.
UnifiedIdToken IdentityState::NextToken(bool refresh) {
    std::lock_guard lock(_mutex);
    using namespace std::chrono;
    const auto now = _now ? _now() : system_clock::now();
    const auto& scripted = refresh ? _refreshReply : _tokenReply;
    if (scripted) return *scripted;
    if (const auto& relative = refresh ? _relativeRefreshReply : _relativeTokenReply) {
        // The offsets are added to the time of this call, so the same prepared reply gives later
        // times on each request. A negative offset gives a time already past.
        return UnifiedIdToken{relative->advertisingToken, IsoUtc(now + relative->identityExpiresIn),
                              IsoUtc(now + relative->refreshExpiresIn),
                              IsoUtc(now + relative->refreshFromIn)};
    }
    // The token and refresh calls share this counter, so generated tokens differ from one another.
    // Issued at 12:00, a token expires at 13:00, its refresh at 14:00, and it may be refreshed
    // from 12:00 on.
    return UnifiedIdToken{"sandbox-uid-token-" + std::to_string(++_tokensIssued), IsoUtc(now + hours(1)),
                          IsoUtc(now + hours(2)), IsoUtc(now)};
}

void IdentityState::SetShouldUseRampId(bool use) {
    std::lock_guard lock(_mutex);
    _shouldUseRampId = use;
}
void IdentityState::SetShouldUseRampId(const std::string& userId, bool use) {
    std::lock_guard lock(_mutex);
    _userRampId[userId] = use;
}
bool IdentityState::ShouldUseRampId(const std::string& userId) const {
    std::lock_guard lock(_mutex);
    auto found = _userRampId.find(userId);
    return found != _userRampId.end() ? found->second : _shouldUseRampId;
}
void IdentityState::SetEmailHash(EmailHash hash) {
    std::lock_guard lock(_mutex);
    _emailHash = std::move(hash);
}
void IdentityState::SetEmailHash(const std::string& userId, EmailHash hash) {
    std::lock_guard lock(_mutex);
    _userEmailHash[userId] = std::move(hash);
}
// The user's own hash replaces the general one as a whole; empty fields are not filled in from it.
EmailHash IdentityState::GetEmailHash(const std::string& userId) const {
    std::lock_guard lock(_mutex);
    auto found = _userEmailHash.find(userId);
    return found != _userEmailHash.end() ? found->second : _emailHash;
}

void IdentityState::SetAdUnitIds(AdUnitIds ids) {
    std::lock_guard lock(_mutex);
    _adUnitIds = std::move(ids);
}
AdUnitIds IdentityState::GetAdUnitIds() const {
    std::lock_guard lock(_mutex);
    return _adUnitIds;
}
// No value makes the fallback file answer 404, apart from the ids served by the main endpoint.
void IdentityState::SetFallbackAdUnitIds(std::optional<AdUnitIds> ids) {
    std::lock_guard lock(_mutex);
    _fallbackAdUnitIds = std::move(ids);
}
std::optional<AdUnitIds> IdentityState::GetFallbackAdUnitIds() const {
    std::lock_guard lock(_mutex);
    return _fallbackAdUnitIds;
}

// Stores under any path, but requests reach only the two that AddPlainEndpoints routes.
void IdentityState::SetMetaConfiguration(const std::string& path, MetaConfiguration configuration) {
    std::lock_guard lock(_mutex);
    _metaConfigurations[path] = std::move(configuration);
}
void IdentityState::ClearMetaConfiguration(const std::string& path) {
    std::lock_guard lock(_mutex);
    _metaConfigurations.erase(path);
}
std::optional<MetaConfiguration> IdentityState::GetMetaConfiguration(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto it = _metaConfigurations.find(path);
    if (it == _metaConfigurations.end()) return std::nullopt;
    return it->second;
}

void IdentityState::SetRevenueSecret(std::string secret) {
    std::lock_guard lock(_mutex);
    _revenueSecret = std::move(secret);
}
std::string IdentityState::RevenueSecret() const {
    std::lock_guard lock(_mutex);
    return _revenueSecret;
}
void IdentityState::RecordRevenue(RevenuePost post) {
    std::lock_guard lock(_mutex);
    // Makes room before adding: with 100 posts held, the next one drops the oldest. The list stays
    // in order of arrival.
    if (_revenuePosts.size() >= kRevenuePostLimit) _revenuePosts.erase(_revenuePosts.begin());
    _revenuePosts.push_back(std::move(post));
}
std::vector<RevenuePost> IdentityState::RevenuePosts() const {
    std::lock_guard lock(_mutex);
    return _revenuePosts;
}

// The text is sent as the reply body as it stands and is not parsed here, so the caller must pass
// valid JSON.
void IdentityState::SetCommandReply(const std::string& commandId, std::string json) {
    std::lock_guard lock(_mutex);
    _commandReplies[commandId] = std::move(json);
}
std::optional<std::string> IdentityState::CommandReply(const std::string& commandId) const {
    std::lock_guard lock(_mutex);
    auto it = _commandReplies.find(commandId);
    if (it == _commandReplies.end()) return std::nullopt;
    return it->second;
}

} // namespace Sandbox
