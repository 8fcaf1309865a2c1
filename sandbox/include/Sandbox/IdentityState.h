#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Sandbox {

// One unified-id token reply; the three times are ISO 8601 date-times.
struct UnifiedIdToken {
    std::string advertisingToken;
    std::string identityExpires;
    std::string refreshExpires;
    std::string refreshFrom;
};

// A token reply whose times are set when it is answered: that many seconds from then.
struct RelativeUnifiedIdToken {
    std::string advertisingToken;
    std::chrono::seconds identityExpiresIn{3600};
    std::chrono::seconds refreshExpiresIn{7200};
    std::chrono::seconds refreshFromIn{0};
};

// The player's e-mail in three digests, as the hashed e-mail reply carries it.
struct EmailHash {
    std::string sha256 = "c80b6f18becb2d8f1003e890dbc18927384dd8d4b78179dde367b2eccacba6da";
    std::string sha1 = "85b00928b26f6d84f5e2426a5d21dbde2ff07113";
    std::string md5 = "c84b2259c63163f216930f8bfbf5857b";
};

struct AdUnitIds {
    std::string banner = "sandbox-banner";
    std::string rewarded = "sandbox-rewarded";
    std::string interstitial = "sandbox-interstitial";
    std::string interstitialHigh = "sandbox-interstitial-high";
    std::string interstitialMedium = "sandbox-interstitial-medium";

    // What the public fallback file holds by default: ids of their own, so a test can tell
    // which source a client took.
    static AdUnitIds Fallback() {
        return {"sandbox-fallback-banner", "sandbox-fallback-rewarded", "sandbox-fallback-interstitial",
                "sandbox-fallback-interstitial-high", "sandbox-fallback-interstitial-medium"};
    }
};

// A kit configuration reply: `parameters` is integers separated by commas.
struct MetaConfiguration {
    std::string configurationId;
    std::string parameters;
};

// One ad-revenue post as it arrived, and whether its token matched the secret.
struct RevenuePost {
    std::string body;
    std::string eventId;
    std::string token;
    bool tokenValid = false;
};

// What the sandbox answers to the identity-token, hashed e-mail, kit configuration, ad-unit (and
// its fallback file), ad-revenue and command calls. Thread-safe: the server thread and the tests share it.
class IdentityState {
public:
    static constexpr const char* kDefaultRevenueSecret = "sandbox-revenue-secret";
    static constexpr const char* kCoinsBoosterPath = "/android/coins-booster-configuration";
    static constexpr const char* kCelebrationPath = "/android/celebration-configuration";

    IdentityState();

    // The answers for every user; a user's own answer (by the "userId" parameter) wins.
    void SetShouldUseUnifiedId(bool use);
    void SetShouldUseUnifiedId(const std::string& userId, bool use);
    bool ShouldUseUnifiedId(const std::string& userId = "") const;
    // A scripted reply for "unifiedid/token" or "unifiedid/refresh"; none gives a fresh token
    // to be refreshed from now, expiring in an hour, refreshable for two.
    void SetTokenReply(std::optional<UnifiedIdToken> token);
    void SetRefreshReply(std::optional<UnifiedIdToken> token);
    // The same with times counted from the moment of the answer; replaces a fixed reply.
    void SetTokenReply(RelativeUnifiedIdToken token);
    void SetRefreshReply(RelativeUnifiedIdToken token);
    UnifiedIdToken NextToken(bool refresh);
    // Tests move the sandbox's clock for the relative replies; none: the system clock.
    void SetClock(std::function<std::chrono::system_clock::time_point()> now);

    void SetShouldUseRampId(bool use);
    void SetShouldUseRampId(const std::string& userId, bool use);
    bool ShouldUseRampId(const std::string& userId = "") const;
    void SetEmailHash(EmailHash hash);
    void SetEmailHash(const std::string& userId, EmailHash hash);
    EmailHash GetEmailHash(const std::string& userId = "") const;

    void SetAdUnitIds(AdUnitIds ids);
    AdUnitIds GetAdUnitIds() const;
    // The public fallback file of ad unit ids, served for any package; none answers 404.
    void SetFallbackAdUnitIds(std::optional<AdUnitIds> ids);
    std::optional<AdUnitIds> GetFallbackAdUnitIds() const;

    // By the path it is served at (kCoinsBoosterPath, kCelebrationPath).
    void SetMetaConfiguration(const std::string& path, MetaConfiguration configuration);
    std::optional<MetaConfiguration> GetMetaConfiguration(const std::string& path) const;
    // With none set the path answers 404.
    void ClearMetaConfiguration(const std::string& path);

    // The secret the revenue token is checked with: SHA-1 of the event id and the secret.
    void SetRevenueSecret(std::string secret);
    std::string RevenueSecret() const;
    void RecordRevenue(RevenuePost post);
    std::vector<RevenuePost> RevenuePosts() const;

    // The JSON body that "commands/<id>" answers for the (decoded) id; unknown ids get 404.
    void SetCommandReply(const std::string& commandId, std::string json);
    std::optional<std::string> CommandReply(const std::string& commandId) const;

private:
    mutable std::mutex _mutex;
    bool _shouldUseUnifiedId = false;
    std::map<std::string, bool> _userUnifiedId;
    std::optional<UnifiedIdToken> _tokenReply;
    std::optional<UnifiedIdToken> _refreshReply;
    std::optional<RelativeUnifiedIdToken> _relativeTokenReply;
    std::optional<RelativeUnifiedIdToken> _relativeRefreshReply;
    std::function<std::chrono::system_clock::time_point()> _now;
    std::map<std::string, bool> _userRampId;
    std::map<std::string, EmailHash> _userEmailHash;
    int _tokensIssued = 0;
    bool _shouldUseRampId = false;
    EmailHash _emailHash;
    AdUnitIds _adUnitIds;
    std::optional<AdUnitIds> _fallbackAdUnitIds = AdUnitIds::Fallback();
    std::map<std::string, MetaConfiguration> _metaConfigurations;
    std::string _revenueSecret = kDefaultRevenueSecret;
    std::vector<RevenuePost> _revenuePosts;
    std::map<std::string, std::string> _commandReplies;
};

} // namespace Sandbox
